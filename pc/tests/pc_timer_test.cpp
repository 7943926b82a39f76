// pc_timer_test.cpp - the interval timer, speaker gate, acknowledge, interrupt
// flag and the two clocks of the virtual PC.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pc/pc.h"
#include "pc/pc_testing.h"
#include "pc/pc_tick_schedule.h"

namespace {

void load_channel(uint16_t data_port, uint8_t mode, uint16_t count)
{
    pc_out(0x43, mode);
    pc_out(data_port, pc_lo(count));
    pc_out(data_port, pc_hi(count));
}

int g_handler_calls = 0;
void counting_handler() { ++g_handler_calls; }

}  // namespace

TEST(PcTimer, ChannelZeroTakesLowThenHighByte)
{
    ASSERT_EQ(pc_test_start(), 0);
    EXPECT_EQ(pc_timer_divisor(), 0) << "power-on: the standard rate";
    pc_out(0x43, 0x36);
    pc_out(0x40, 0x33);
    EXPECT_EQ(pc_timer_divisor(), 0) << "half a count changes nothing";
    pc_out(0x40, 0x33);
    EXPECT_EQ(pc_timer_divisor(), 0x3333);
    EXPECT_EQ(pc_in(0x40), 0x33);
    pc_out(0x43, 0x16);  // low byte only
    pc_out(0x40, 0x10);
    EXPECT_EQ(pc_timer_divisor(), 0x3310);
    load_channel(0x40, 0x36, 0);
    EXPECT_EQ(pc_timer_divisor(), 0);
}

TEST(PcTimer, SpeakerSoundsOnlyWithBothGateBitsAndACount)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_out(0x61, 0x03);
    EXPECT_TRUE(pc_tones().empty()) << "no count loaded yet";
    pc_out(0x43, 0xB6);
    pc_out(0x42, pc_lo(2330));
    EXPECT_TRUE(pc_tones().empty()) << "half a count";
    pc_out(0x42, pc_hi(2330));
    pc_clock_advance(3);
    pc_out(0x61, 0x01);  // speaker data off
    pc_out(0x61, 0x02);  // gate off, data on
    pc_out(0x61, 0x03);
    pc_clock_advance(1);
    pc_out(0x61, 0x00);
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].hz, 512u);
    EXPECT_EQ(t[0].start, 0u);
    EXPECT_EQ(t[0].end, 3u);
    EXPECT_EQ(t[1].start, 3u);
    EXPECT_EQ(t[1].end, 4u);
    EXPECT_EQ(pc_in(0x61), 0x00);
}

TEST(PcTimer, NewCountChangesPitchWithoutBreakAndModeWriteHoldsTheChannel)
{
    ASSERT_EQ(pc_test_start(), 0);
    load_channel(0x42, 0xB6, 2711);  // 440 Hz
    pc_out(0x61, 0x03);
    pc_clock_advance(2);
    pc_out(0x42, pc_lo(1193));
    pc_out(0x42, pc_hi(1193));  // 1000 Hz, same mode
    pc_clock_advance(1);
    pc_out(0x43, 0xB6);  // new mode: silent until a count arrives
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].hz, 440u);
    EXPECT_EQ(t[0].end, 2u);
    EXPECT_EQ(t[1].hz, 1000u);
    EXPECT_EQ(t[1].start, 2u);
    EXPECT_EQ(t[1].end, 3u);
    pc_tones_clear();
    EXPECT_TRUE(pc_tones().empty());
}

TEST(PcTimer, BiosTickCountsTheClockAndAcknowledges)
{
    ASSERT_EQ(pc_test_start(), 0);
    EXPECT_EQ(pc_vector_get(0x08), &pc_bios_int08);
    uint64_t acks = pc_timer_acks();
    pc_clock_advance(7);
    EXPECT_EQ(pc_clock(), 7u);
    EXPECT_EQ(pc_timer_interrupts(), 7u);
    EXPECT_EQ(pc_timer_acks() - acks, 7u);
    pc_out(0x20, 0x0B);  // not an end-of-interrupt command
    EXPECT_EQ(pc_timer_acks() - acks, 7u);
}

TEST(PcTimer, TicksWaitWhileInterruptsAreDisabled)
{
    ASSERT_EQ(pc_test_start(), 0);
    g_handler_calls = 0;
    pc_vector_set(0x08, counting_handler);
    pc_cli();
    pc_clock_advance(3);
    EXPECT_EQ(g_handler_calls, 0);
    pc_sti();
    EXPECT_EQ(g_handler_calls, 3);
    pc_clock_advance(1);
    EXPECT_EQ(g_handler_calls, 4);
}

TEST(PcTimer, ResetStopsTheToneLogAndRestoresTheStandardRate)
{
    ASSERT_EQ(pc_test_start(), 0);
    load_channel(0x40, 0x36, 13107);
    load_channel(0x42, 0xB6, 2330);
    pc_out(0x61, 0x03);
    pc_clock_advance(2);
    ASSERT_EQ(pc_test_start(), 0);
    EXPECT_EQ(pc_timer_divisor(), 0);
    EXPECT_TRUE(pc_tones().empty());
    EXPECT_EQ(pc_clock(), 0u);
    EXPECT_EQ(pc_timer_interrupts(), 0u);
    EXPECT_EQ(pc_in(0x61), 0);
}

// The real clock's thread, briefly: its deadlines are tested on a fake clock
// (pc_tick_schedule_test.cpp); here it must deliver, never ahead of time,
// and hold off while interrupts are disabled.
class PcRealClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        PcOptions o;
        o.backend = PcBackend::Headless;
        o.clock = PcClockKind::Real;
        std::string why;
        ASSERT_EQ(pc_start(o, &why), 0) << why;
    }
    void TearDown() override { pc_stop(); }

    // Waits (polling, with a deadline) until n more interrupts have come.
    static bool wait_interrupts(uint64_t n)
    {
        const uint64_t target = pc_timer_interrupts() + n;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pc_timer_interrupts() < target && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return pc_timer_interrupts() >= target;
    }
};

TEST_F(PcRealClock, TicksArriveAndNeverAheadOfTheirTime)
{
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t before = pc_timer_interrupts();
    load_channel(0x40, 0x36, 1193);  // about 1000 a second, starting now
    ASSERT_TRUE(wait_interrupts(20)) << "the tick thread delivers nothing";
    const auto elapsed = std::chrono::steady_clock::now() - t0;
    const uint64_t ticks = pc_timer_interrupts() - before;
    // Each tick has a deadline a whole period after the one before, counted
    // from the moment of the count: however the thread is scheduled, n ticks
    // cannot come sooner than n periods (one tick of the old rate may have
    // slipped in before the count).
    EXPECT_GE(elapsed, std::chrono::nanoseconds(static_cast<int64_t>(ticks - 1) * pc_tick_period_ns(1193)))
        << ticks << " ticks";
}

TEST_F(PcRealClock, NoTickWhileInterruptsAreDisabled)
{
    load_channel(0x40, 0x36, 1193);  // about 1000 a second
    ASSERT_TRUE(wait_interrupts(2));
    pc_cli();
    const uint64_t held = pc_timer_interrupts();
    // Some 30 periods with interrupts off: none may be delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(pc_timer_interrupts(), held);
    pc_sti();
    EXPECT_TRUE(wait_interrupts(1));
}
