// window_scroll.cpp - scrolling a window's scrolling region by one row.
// Only the image moves; the screen follows through one repaint, so cells a
// higher window covers stay untouched.
#include <cstring>

#include "console/console.h"
#include "window/window.h"
#include "window/window_internal.h"

void wn_scroll(int16_t direction, Window* win)
{
    if (!(win->flags & WN_SCROLL) || win->image == nullptr)
        return;
    int n = wn_region_width(win);
    int top = win->scroll_top, bottom = win->scroll_bottom;
    if (top >= bottom || bottom > wn_region_height(win))
        return;  // no sound region to move
    uint8_t fill = vid_mono_attr(static_cast<uint8_t>(win->attr));
    size_t row_bytes = static_cast<size_t>(2 * n);

    int blank_row;
    if (direction == 0) {
        for (int r = top; r < bottom - 1; r++)
            std::memmove(wn_region_row(win, r), wn_region_row(win, r + 1), row_bytes);
        blank_row = bottom - 1;
    } else {
        for (int r = bottom - 2; r >= top; r--)
            std::memmove(wn_region_row(win, r + 1), wn_region_row(win, r), row_bytes);
        blank_row = top;
    }
    uint8_t* cell = wn_region_row(win, blank_row);
    for (int x = 0; x < n; x++) {
        cell[2 * x] = 0x20;
        cell[2 * x + 1] = fill;
    }
    wn_copy(WN_TO_SCREEN, WN_BUF_IMAGE, win);
}
