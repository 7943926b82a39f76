// pc_tick_schedule.h - when the real clock's thread delivers the next timer
// interrupt: the deadline, the catch-up after a delay and the re-arm, as
// plain arithmetic on nanosecond times so that it can be run on a fake clock.
//
// Deadlines are absolute (start + one period per tick), so the rate does not
// drift with the time the handlers take, and a tick is never delivered
// before its deadline. A thread that falls behind (a loaded machine, a long
// stretch with interrupts disabled) delivers the missed ticks at once, but
// never more than PC_TICK_CATCH_UP_NS worth: beyond that it starts a new
// schedule, as a PC whose interrupts were masked that long would have lost
// them. Not for use outside pc/.
#pragma once
#include <cstdint>

constexpr int64_t PC_TICK_CATCH_UP_NS = 250'000'000;  // a quarter second

struct PcTickSchedule {
    int64_t next_ns = 0;  // when the next tick is due
};

// Starts the schedule afresh at now_ns: the first tick one period later.
// Used at start and when channel 0 is reprogrammed (a mode write followed by
// a count starts the new rate at once, as on the 8254).
void pc_tick_rearm(PcTickSchedule& s, int64_t now_ns, int64_t period_ns);
// Nanoseconds until the next tick is due at now_ns; 0 when it is due.
int64_t pc_tick_wait_ns(const PcTickSchedule& s, int64_t now_ns);
// A tick was delivered and it is now now_ns: the next one is due a period
// after this one's deadline (period_ns, as channel 0 now counts), unless that
// lies more than the catch-up limit in the past; then a period from now.
void pc_tick_delivered(PcTickSchedule& s, int64_t now_ns, int64_t period_ns);
// The period of channel 0 for a divisor (0 = 65536) in nanoseconds.
int64_t pc_tick_period_ns(uint32_t divisor);
