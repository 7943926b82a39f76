// pc_tick_schedule.cpp - deadlines of the real clock's ticks (see the header).
#include "pc/pc_tick_schedule.h"

#include "pc/pc_timer.h"

void pc_tick_rearm(PcTickSchedule& s, int64_t now_ns, int64_t period_ns) { s.next_ns = now_ns + period_ns; }

int64_t pc_tick_wait_ns(const PcTickSchedule& s, int64_t now_ns)
{
    return now_ns >= s.next_ns ? 0 : s.next_ns - now_ns;
}

void pc_tick_delivered(PcTickSchedule& s, int64_t now_ns, int64_t period_ns)
{
    s.next_ns += period_ns;
    if (now_ns - s.next_ns > PC_TICK_CATCH_UP_NS)
        s.next_ns = now_ns + period_ns;
}

int64_t pc_tick_period_ns(uint32_t divisor)
{
    if (divisor == 0)
        divisor = 65536;
    // 1,193,181 Hz: rounded to the nearest nanosecond.
    return (static_cast<int64_t>(divisor) * 1'000'000'000 + PC_TIMER_HZ / 2) / PC_TIMER_HZ;
}
