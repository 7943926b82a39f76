// console_timer.h - the fast timer tick, delays and the speaker.
//
// tmr_install speeds the system timer up (divisor 13107: about 91 ticks a
// second) and hooks INT 08h with tmr_tick_handler, which counts fast ticks,
// ends tones whose time has run out, and still calls the previous handler
// (the BIOS's time-of-day count) about 18.2 times a second. Tones play
// without waiting: snd_tone starts one and the tick handler stops it.
// Tone durations count fast ticks; tmr_delay counts run-time clock ticks
// (pc_clock, about 18.2 a second) whatever the fast rate.
//
// The tick handler runs on the timer's own thread with the real clock, so
// everything it shares with the program is atomic.
//
// None of these can fail; the calls that need the handler installed do
// nothing without it, as stated below.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<uint16_t> tmr_installed;    // the handler is installed
extern std::atomic<uint32_t> tmr_chain_ratio;  // fast ticks per call of the previous handler
extern std::atomic<uint32_t> tmr_chain_count;  // fast ticks since that call
extern std::atomic<uint32_t> tmr_ticks;        // fast ticks since program start; never reset by the program
extern std::atomic<uint16_t> snd_active;       // a tone is sounding
extern std::atomic<uint16_t> snd_countdown;    // fast ticks left for it

// Hooks INT 08h and sets the rate (divisor 0 = the standard 18.2 Hz); does
// nothing when already installed.
void tmr_install(uint16_t divisor);
// Restores the standard rate and the previous INT 08h; does nothing when not installed.
void tmr_remove();
// Reprograms channel 0 and the chaining ratio; does nothing when not installed.
void tmr_set_rate(uint16_t divisor);
// The INT 08h handler.
void tmr_tick_handler();

// Starts a tone of frequency Hz that stops by itself after duration fast
// ticks (0: at the next tick). Ignored when the handler is not installed or
// the frequency is 18 Hz or less (the timer cannot count that slowly).
void snd_tone(uint16_t frequency, uint16_t duration);
// Silences the speaker at once.
void snd_off();
// Waits until `ticks` run-time clock ticks have passed, calling the idle
// hook once per pass; 0 or less returns after one pass.
void tmr_delay(int32_t ticks);
