// pc_timer_clock.h - what the real clock's thread shares with the timer module.
// Not for use outside pc_timer*.cpp.
#pragma once
#include <condition_variable>
#include <mutex>

// The interrupt-flag mutex and the condition pc_sti() signals.
std::mutex& pc_timer_if_mutex();
std::condition_variable& pc_timer_if_cv();
// Whether interrupts are disabled; call with the mutex held.
bool pc_timer_if_disabled_locked();
// Delivers one INT 08h; call with the mutex held and interrupts enabled.
void pc_timer_deliver_locked();
// Channel 0 got a new count right after a mode write: the tick thread starts
// the new rate from now instead of finishing the current period.
void pc_timer_real_rearm();
