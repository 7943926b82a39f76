// kovhelp_main.cpp - the help viewer program: command line, console start-up,
// the word at the caller's cursor, the viewer, and shut-down.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "help/help_cmdline.h"
#include "help/help_viewer.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
    HelpArgs args;
    hlp_parse_args(argc, argv, &args);
    if (args.usage) hlp_usage();  // before anything touches the terminal

    // Ctrl-C and Ctrl-Break reach the viewer as keys; an interrupt signal
    // must not end it with the caller's screen left behind.
    std::signal(SIGINT, SIG_IGN);

    if (pc_start_terminal("kovhelp", std::getenv("KOVHELP_SCREEN")) != 0)
        return 1;
    hlp_start_services();

    int auto_follow = hlp_take_screen_word(&args);
    hlp_run_viewer(args.sx, args.sy, args.ex, args.ey, args.filename, args.search,
                   static_cast<int16_t>(auto_follow));

    hlp_stop_services();
    pc_stop();
    return 0;
}
