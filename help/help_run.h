// help_run.h - the whole kovhelp program as a library function, so that it
// runs on the real terminal from main and on the headless PC in tests.
#pragma once
#include "help/help_cmdline.h"
#include "pc/pc.h"

// What start-up decided, for the viewer to run on (and for tests to look at).
struct HlpSession {
    HelpArgs args;     // the command line, the search text after the screen word step
    int auto_follow;   // 1: a word was picked up from the caller's screen, follow it at once
    HlpLayout layout;  // the layout for the requested rectangle (HLP_RECT_REJECTED: nothing shown)
};

// Runs kovhelp with argv[0..argc-1] on a PC started with the options pc (the
// real terminal for the program; the headless backend in tests) and returns
// the program's exit status:
//   0  usage text printed on standard output (the PC is not started), or a
//      normal end (also a rejected rectangle);
//   1  the PC could not be started: one line "kovhelp: reason" on standard
//      error, nothing on the screen changed.
// The PC is stopped again before it returns. When session is not null it
// receives what start-up decided (left zeroed when the PC was not started).
int hlp_run(int argc, const char* const* argv, const PcOptions& pc, HlpSession* session = nullptr);
