// kovhelp_main.cpp - the help viewer program: command line, console start-up,
// the word at the caller's cursor, the viewer rectangle, and shut-down.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "help/help_cmdline.h"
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
    (void)auto_follow;

    int16_t sx = args.sx, sy = args.sy, ex = args.ex, ey = args.ey;
    HlpLayout layout = hlp_window_rect(&sx, &sy, &ex, &ey, con_columns, con_rows);
    (void)layout;

    hlp_stop_services();
    pc_stop();
    return 0;
}
