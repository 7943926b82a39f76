// window_edit.cpp - inserting and deleting characters in the cursor row and
// rows in the scrolling region, in the image, then repainting.
#include <cstring>

#include "console/console.h"
#include "window/window.h"
#include "window/window_internal.h"

void wn_shift_chars(int16_t mode, uint8_t ch, int16_t n, Window* win)
{
    int w = wn_inner_width(win);
    int b = wn_b(win);
    int x = win->cur_x, y = win->cur_y;
    if (win->image == nullptr || n < 0 || x < 0 || x >= w || y < 0 || y + 2 * b >= win->height)
        return;
    if (w - x < n)
        return;         // fewer than n cells from the cursor to the row end
    int m = w - x - n;  // cells that move
    uint8_t* cursor = win->image + 2 * ((y + b) * win->width + x + b);
    uint8_t* filled;
    if (mode == WN_SHIFT_DELETE_CHARS) {
        std::memmove(cursor, cursor + 2 * n, static_cast<size_t>(2 * m));
        filled = cursor + 2 * m;
    } else {
        std::memmove(cursor + 2 * n, cursor, static_cast<size_t>(2 * m));
        filled = cursor;
    }
    // Only the character bytes: the cells keep the attributes the move left.
    for (int i = 0; i < n; i++) filled[2 * i] = ch;
    wn_redraw_row(static_cast<int16_t>(y + b), win);
}

void wn_shift_lines(int16_t mode, uint8_t ch, int16_t n, Window* win)
{
    int bottom = win->scroll_bottom;
    int y = win->cur_y;
    if (win->image == nullptr || n < 0 || y < 0 || y >= bottom || bottom - y < n)
        return;
    if (bottom > wn_region_height(win))
        return;  // no sound region to move
    wn_state_push(static_cast<uint16_t>(win->cur_x));
    win->cur_x = 0;
    int w = wn_region_width(win);
    size_t row_bytes = static_cast<size_t>(2 * w);
    uint8_t fill = vid_mono_attr(static_cast<uint8_t>(win->attr));

    for (int i = 0; i < n; i++) {
        int blank_row;
        if (mode == WN_SHIFT_INSERT_LINES) {
            for (int r = bottom - 2; r >= y; r--)
                std::memmove(wn_region_row(win, r + 1), wn_region_row(win, r), row_bytes);
            blank_row = y;
        } else {
            for (int r = y; r <= bottom - 2; r++)
                std::memmove(wn_region_row(win, r), wn_region_row(win, r + 1), row_bytes);
            blank_row = bottom - 1;
        }
        uint8_t* cell = wn_region_row(win, blank_row);
        for (int x = 0; x < w; x++) {
            cell[2 * x] = ch;
            cell[2 * x + 1] = fill;
        }
    }
    win->cur_x = static_cast<int16_t>(wn_state_pop());
    wn_copy(WN_TO_SCREEN, WN_BUF_IMAGE, win);
}
