// pc.h - starting, stopping and idling the virtual PC.
//
// Everything above pc/ runs as if on the PC: it reads and writes video memory,
// calls the INT services and ports, and never sees the terminal. pc_start
// chooses the backend; the headless one with the manual clock makes every
// layer test deterministic.
//
// Only the two start functions can fail, and say so in their result. pc_stop,
// pc_idle and pc_present report nothing and do nothing while no PC is started.
#pragma once
#include <cstdint>
#include <string>

#include "pc/pc_dos.h"
#include "pc/pc_keyboard.h"
#include "pc/pc_memory.h"
#include "pc/pc_mouse.h"
#include "pc/pc_ports.h"
#include "pc/pc_regs.h"
#include "pc/pc_timer.h"
#include "pc/pc_video.h"

enum class PcBackend { Curses, Headless };

struct PcOptions {
    PcBackend backend = PcBackend::Curses;
    PcClockKind clock = PcClockKind::Real;
    int headless_rows = 25;          // rows of the headless screen: 25, 43 or 50
    const char* snapshot = nullptr;  // caller's screen in /dev/vcsa layout (KOVHELP_SCREEN), or null
};

// Puts every module of the virtual PC back to power-on state: memory, video,
// DOS, timer and clock counts, keyboard buffer, mouse driver, the terminal's
// input decoder. The PC's one reset; pc_start begins with it. Call it only
// while the PC is stopped: it stops the real clock's thread.
void pc_reset();

// Resets all virtual hardware to power-on state (pc_reset), opens the backend and lays the
// caller's snapshot into video memory (a snapshot that does not fit the screen
// is ignored). Returns 0, or -1 with a one-line reason in *why (then nothing
// on the terminal was touched and the signals are as they were). A PC already
// started is stopped first.
// On the real terminal (not headless) it also takes the signals until
// pc_stop: SIGINT is ignored (Ctrl-C is a key), and SIGTERM, SIGHUP and
// SIGQUIT give the terminal back as it was (modes, normal screen, cursor,
// mouse reporting off) and then end the program as the signal would.
int pc_start(const PcOptions& options, std::string* why);
// pc_start for a program on the real terminal: the curses backend, the real
// clock and the caller's snapshot (or null). On failure writes one line
// "PROGRAM: reason" on standard error and returns -1.
int pc_start_terminal(const char* program, const char* snapshot = nullptr);

// Presents a last time, stops the timer thread, gives the terminal back and
// then the signals taken by pc_start.
void pc_stop();

// One pass of waiting: presents video memory, then waits for input at most one
// fast tick (real clock) or delivers one timer interrupt (manual clock).
// Every busy loop above pc/ calls it once per pass. As a backstop for a wait
// on input that does not say so (see pc_idle_for_input), the headless
// backend on the manual clock aborts after PC_IDLE_EMPTY_LIMIT passes in a
// row with nothing scripted and no key buffered (some three hours of
// emulated time at the fast tick, a fraction of a second of real time).
void pc_idle();
constexpr long PC_IDLE_EMPTY_LIMIT = 1'000'000;
// One pass of a wait that only input can end (a key read, an event wait):
// pc_idle, after checking that input can still come. On the headless backend
// a script that has run out (nothing queued, no key buffered, no press
// unread) would leave the wait spinning for ever, so the process writes
// "headless PC: the input script ran out while the program waits for input"
// on standard error and aborts. A press the program never reads still counts
// as input for PC_INPUT_GRACE_PASSES passes. Waiting with no PC started
// aborts the same way, with its own message. Every such loop above pc/ calls
// this instead of pc_idle; loops that end on time call pc_idle.
void pc_idle_for_input();
constexpr int PC_INPUT_GRACE_PASSES = 4096;
// Presents video memory now (before a command runs, at exit).
void pc_present();
