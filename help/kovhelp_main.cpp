// kovhelp_main.cpp - the help viewer program: command line, console start-up,
// the word at the caller's cursor, the viewer rectangle, and shut-down.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "help/help_cmdline.h"
#include "pc/pc.h"
#include "window/window.h"

// Brings up the virtual PC on the terminal and the console services, in the
// order the viewer relies on. Returns 0, or -1 with a one-line reason (the
// terminal was then not touched).
static int start_up(std::string* why) {
    PcOptions options;
    options.backend = PcBackend::Curses;
    options.clock = PcClockKind::Real;
    options.snapshot = std::getenv("KOVHELP_SCREEN");
    if (pc_start(options, why) != 0) return -1;
    con_init();
    tmr_install(13107);   // about 91 fast ticks a second
    mou_init();
    wn_cursor_hide();
    mou_show();
    return 0;
}

// Undoes start_up in reverse order.
static void shut_down() {
    mou_hide();
    mou_term();
    tmr_remove();
    wn_cursor_restore();
    pc_stop();
}

int main(int argc, char** argv) {
    HelpArgs args;
    hlp_parse_args(argc, argv, &args);
    if (args.usage) hlp_usage();  // before anything touches the terminal

    // Ctrl-C and Ctrl-Break reach the viewer as keys; an interrupt signal
    // must not end it with the caller's screen left behind.
    std::signal(SIGINT, SIG_IGN);

    std::string why;
    if (start_up(&why) != 0) {
        std::fprintf(stderr, "kovhelp: %s\n", why.c_str());
        return 1;
    }

    int auto_follow = hlp_take_screen_word(&args);
    (void)auto_follow;

    int16_t sx = args.sx, sy = args.sy, ex = args.ex, ey = args.ey;
    HlpLayout layout = hlp_window_rect(&sx, &sy, &ex, &ey, con_columns, con_rows);
    (void)layout;

    shut_down();
    return 0;
}
