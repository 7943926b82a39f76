// pc_tick_schedule_test.cpp - the real clock's deadlines on a fake clock:
// steady ticks, the catch-up after a stall and its limit, the re-arm.
#include <gtest/gtest.h>

#include "pc/pc_tick_schedule.h"

namespace {

constexpr int64_t kMs = 1'000'000;
const int64_t kFast = pc_tick_period_ns(13107);  // the viewer's fast tick, about 11 ms

// The thread's loop at one moment: delivers every tick that is due at now_ns
// (the handlers take no time) and returns how many.
int deliver_due(PcTickSchedule& s, int64_t now_ns, int64_t period_ns)
{
    int n = 0;
    while (pc_tick_wait_ns(s, now_ns) == 0 && n < 1000) {
        pc_tick_delivered(s, now_ns, period_ns);
        ++n;
    }
    return n;
}

TEST(PcTickSchedule, PeriodsFollowTheDivisor)
{
    EXPECT_EQ(kFast, 10'984'922) << "13107 / 1,193,181 s";
    EXPECT_EQ(pc_tick_period_ns(0), pc_tick_period_ns(65536)) << "0 counts 65536: about 18.2 a second";
    EXPECT_EQ(pc_tick_period_ns(0), 54'925'447);
    EXPECT_EQ(pc_tick_period_ns(1), 838);
}

TEST(PcTickSchedule, TicksFallDueOnePeriodApartAndNeverEarly)
{
    PcTickSchedule s;
    pc_tick_rearm(s, 1000, kFast);
    EXPECT_EQ(pc_tick_wait_ns(s, 1000), kFast);
    EXPECT_EQ(pc_tick_wait_ns(s, 1000 + kFast - 1), 1) << "not a nanosecond early";
    EXPECT_EQ(deliver_due(s, 1000 + kFast, kFast), 1);
    // A late wake-up does not push the schedule back: the next deadline is
    // counted from the last one, not from when the handler ran.
    EXPECT_EQ(deliver_due(s, 1000 + 2 * kFast + 3 * kMs, kFast), 1);
    EXPECT_EQ(pc_tick_wait_ns(s, 1000 + 2 * kFast + 3 * kMs), kFast - 3 * kMs);
    // Over a simulated minute the count is exact.
    PcTickSchedule m;
    pc_tick_rearm(m, 0, kFast);
    int ticks = 0;
    for (int64_t t = 0; t <= 60'000 * kMs; t += kMs) ticks += deliver_due(m, t, kFast);
    EXPECT_EQ(ticks, 60'000 * kMs / kFast);
}

TEST(PcTickSchedule, AStallIsMadeUpAtOnceUpToAQuarterSecond)
{
    struct Case {
        int64_t stall_ms;
        int delivered;
        const char* what;
    };
    const Case cases[] = {
        {50, 5, "50 ms behind: the tick due and the four after it at once"},
        {240, 22, "just inside the limit: all 22"},
        {300, 1, "beyond it: one tick, then a fresh schedule"},
        {5000, 1, "five seconds masked: still one"},
    };
    for (const Case& c : cases) {
        PcTickSchedule s;
        pc_tick_rearm(s, 0, kFast);
        const int64_t now = kFast + c.stall_ms * kMs;  // the first tick was due at kFast
        EXPECT_EQ(deliver_due(s, now, kFast), c.delivered) << c.what;
        EXPECT_GT(pc_tick_wait_ns(s, now), 0) << c.what << ": caught up";
        EXPECT_LE(pc_tick_wait_ns(s, now), kFast) << c.what;
    }
}

TEST(PcTickSchedule, RearmStartsTheNewRateFromNow)
{
    PcTickSchedule s;
    pc_tick_rearm(s, 0, pc_tick_period_ns(0));  // the BIOS rate, 55 ms
    deliver_due(s, 55 * kMs, pc_tick_period_ns(0));
    // Reprogrammed 20 ms later: the old deadline (110 ms) no longer counts.
    pc_tick_rearm(s, 75 * kMs, kFast);
    EXPECT_EQ(pc_tick_wait_ns(s, 75 * kMs), kFast);
    EXPECT_EQ(deliver_due(s, 75 * kMs + kFast, kFast), 1);
    // Without a re-arm a new divisor takes effect from the next deadline on.
    const int64_t slow = pc_tick_period_ns(0);
    const int64_t due = 75 * kMs + 2 * kFast;
    EXPECT_EQ(deliver_due(s, due, slow), 1);
    EXPECT_EQ(pc_tick_wait_ns(s, due), slow);
}

}  // namespace
