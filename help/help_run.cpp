// help_run.cpp - kovhelp's flow: command line, usage, start-up, the viewer's
// place, shut-down. The order of start-up and shut-down matters and is kept
// here in one place.
#include "help/help_run.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "help/help_viewer.h"

int hlp_run(int argc, const char* const* argv, const PcOptions& pc, HlpSession* session)
{
    HlpSession s;
    std::memset(&s, 0, sizeof s);
    if (session != nullptr)
        *session = s;

    // 1. The command line. The usage request is answered before anything
    //    touches the terminal.
    hlp_parse_args(argc, argv, &s.args);
    if (s.args.usage)
        return hlp_usage();

    // 2. The virtual PC on its terminal; it also takes over the signals that
    //    must give the terminal back, and gives them back in pc_stop.
    std::string why;
    if (pc_start(pc, &why) != 0) {
        std::fprintf(stderr, "kovhelp: %s\n", why.c_str());
        return 1;
    }

    // 3. The services the viewer runs on: console, fast tick, mouse, cursor.
    hlp_start_services();

    // 4. The word at the caller's cursor, read before anything is drawn over it.
    s.auto_follow = hlp_take_screen_word(&s.args);

    // 5. The viewer, on the requested rectangle (it applies the rectangle
    //    rules itself; they are noted here for the session).
    int16_t sx = s.args.sx, sy = s.args.sy, ex = s.args.ex, ey = s.args.ey;
    s.layout = hlp_window_rect(&sx, &sy, &ex, &ey, con_columns, con_rows);
    if (session != nullptr)
        *session = s;
    hlp_run_viewer(s.args.sx, s.args.sy, s.args.ex, s.args.ey, s.args.filename, s.args.search,
                   static_cast<int16_t>(s.auto_follow));

    // 6. Shut-down in reverse order: the services, then the PC, which gives
    //    the terminal back.
    hlp_stop_services();
    pc_stop();
    return 0;
}
