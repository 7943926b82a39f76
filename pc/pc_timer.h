// pc_timer.h - the interval timer, the speaker and the clocks of the virtual PC.
//
// Channel 0's divisor (ports 43h/40h) sets the rate at which the INT 08h vector
// is called: 1,193,181 / divisor per second (divisor 0 = 65536, about 18.2 Hz).
// The BIOS's own INT 08h handler counts the time-of-day ticks that the run-time
// clock (pc_clock) reads. Channel 2 with the gate bits of port 61h sounds a tone.
//
// Two clocks: the real one (a thread delivers INT 08h on time) and the manual
// one (nothing happens until a test, or an idle pass, advances it).
//
// None of these can fail.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t PC_TIMER_HZ = 1193181;

// The BIOS's own INT 08h handler: counts one time-of-day tick and acknowledges
// the interrupt controller. It is the vector 08h at start.
void pc_bios_int08();

// Run-time clock: BIOS time-of-day ticks since the program started (about 18.2 a second).
uint32_t pc_clock();

enum class PcClockKind { Real, Manual };
void pc_clock_use(PcClockKind kind);
PcClockKind pc_clock_kind();
// Manual clock: delivers n timer interrupts (INT 08h) at once.
void pc_clock_advance(uint32_t interrupts);

// Channel 0 divisor now programmed (0 = 65536).
uint16_t pc_timer_divisor();

// Tones as the speaker sounds them, for tests: frequency in Hz and the timer
// interrupts counted from the start of the run to the start and end of the tone
// (end 0 while it still sounds).
struct PcTone {
    uint32_t hz;
    uint64_t start;
    uint64_t end;
};
// A copy of the log as it stands: the timer thread may go on adding to it.
std::vector<PcTone> pc_tones();
void pc_tones_clear();
// Timer interrupts delivered since the run started.
uint64_t pc_timer_interrupts();
// Acknowledgements (port 20h <- 20h) the interrupt controller has received.
uint64_t pc_timer_acks();
