// window_motion.cpp - moving the cursor by rows and columns (scrolling at
// the region ends), absolute positioning, the scrolling region, backspace.
#include "window/window.h"
#include "window/window_internal.h"

// Counts of zero or below act as one, so each of the row and column moves below always moves at
// least one cell.
static int at_least_one(int16_t count) { return count <= 0 ? 1 : count; }

// The value scroll_bottom is one past the region's last row. When a step reaches it, the cursor
// goes back to the last row and the region scrolls up instead.
void wn_cursor_down(int16_t count, Window* win)
{
    for (int i = at_least_one(count); i > 0; i--) {
        win->cur_y++;
        if (win->cur_y == win->scroll_bottom) {
            win->cur_y--;
            wn_scroll(0, win);
        }
    }
}

// On the region's top row, each remaining step scrolls the region down rather than moving the
// cursor.
void wn_cursor_up(int16_t count, Window* win)
{
    for (int i = at_least_one(count); i > 0; i--) {
        if (win->cur_y > win->scroll_top)
            win->cur_y--;
        else
            wn_scroll(1, win);
    }
}

void wn_cursor_left(int16_t count, Window* win)
{
    int n = at_least_one(count);
    // The cursor stops at column 0. For example, cur_x 5 with count 8 fails 8 < 5 and gives 0.
    win->cur_x = static_cast<int16_t>(n < win->cur_x ? win->cur_x - n : 0);
}

void wn_cursor_right(int16_t count, Window* win)
{
    int n = at_least_one(count);
    int w = wn_inner_width(win);
    // The cursor stops at the last interior column. With width 80, cur_x 73 and count 5 give 78,
    // while cur_x 76 and count 5 give 79.
    win->cur_x = static_cast<int16_t>(win->cur_x < w - n - 1 ? win->cur_x + n : w - 1);
}

// Row and col are 1-based, and values below 1 become 1. A position past the interior leaves the
// cursor where it was, in both axes.
void wn_goto(int16_t row, int16_t col, Window* win)
{
    if (row < 1)
        row = 1;
    if (col < 1)
        col = 1;
    if (row <= wn_inner_height(win) && col <= wn_inner_width(win)) {
        win->cur_y = static_cast<int16_t>(row - 1);
        win->cur_x = static_cast<int16_t>(col - 1);
    }
}

// With top 2 and bottom 5 on interior height 10, scroll_top becomes 1, scroll_bottom becomes 5
// (the exclusive end) and the cursor moves to row 1, column 0. Ranges that are out of bounds or
// reversed change nothing.
void wn_set_region(int16_t top, int16_t bottom, Window* win)
{
    int h = wn_inner_height(win);
    if (top < 1 || top > h || bottom < top || bottom > h)
        return;
    win->scroll_top = static_cast<uint16_t>(top - 1);
    win->scroll_bottom = static_cast<uint16_t>(bottom);
    win->cur_x = 0;
    win->cur_y = static_cast<int16_t>(top - 1);
}

void wn_backspace(int16_t count, Window* win)
{
    // A count of zero or below does nothing here, unlike the moves above. At column 0 the
    // remaining steps are skipped.
    for (int i = 0; i < count; i++) {
        if (win->cur_x <= 0)
            continue;
        win->cur_x--;
        if (win->flags & WN_DESTRUCTIVE_BS) {
            wn_putc(0x20, win);
            // With WN_ADVANCE the blank moved the cursor on: step back onto it.
            if (win->cur_x > 0)
                win->cur_x--;
        }
    }
}
