// window_demo.cpp - paints two overlapping framed windows through the window
// layer on the real terminal and waits for a key; used by the end-to-end
// tests. Any key removes the windows again (in reverse order) and ends.
#include <cstdio>

#include "console/console.h"
#include "pc/pc.h"
#include "window/window.h"

int main()
{
    if (pc_start_terminal("window_demo") != 0)
        return 2;
    con_init();
    wn_cursor_hide();

    // A: double frame, yellow on blue, centred title, at columns 2-41, rows 2-12.
    Window a;
    if (wn_create(2, 2, 41, 12, 2, 1, &a) != 0)
        return 3;
    a.attr = 0x1E;
    a.border_attr = 0x1F;
    a.title = " Alpha ";
    wn_paint(&a);
    wn_puts("Lower window text", &a);

    // B: single frame, bright white on red, flush-left title, over A's lower right.
    Window b;
    if (wn_create(30, 8, 70, 18, 1, 1, &b) != 0)
        return 3;
    b.attr = 0x4E;
    b.border_attr = 0x4F;
    b.title = "Beta";
    b.title_col = -2;
    wn_paint(&b);
    wn_puts("Ready", &b);

    PcRegs key{.ax = 0x0000};
    pc_int16(key);  // waits, presenting the screen meanwhile

    wn_destroy(&b);
    wn_destroy(&a);
    wn_cursor_restore();
    pc_stop();
    return 0;
}
