// window_move.cpp - moving the top window one cell at a time.
//
// Each step uncovers the column or row the window leaves in the counts of
// the windows below, moves the window (its save-under goes back and is taken
// again at the new place), counts the column or row it enters, and repaints
// the left one from the windows below. After the steps the cover flags are
// brought up to date, so output to a window the move has newly overlapped
// keeps consulting its counts.
#include "console/console.h"
#include "window/window_stack.h"
#include "window/window_stack_internal.h"

enum class Side { Left, Right, Up, Down };

// Applies delta to the counts of every window below the top in screen column
// (vertical = true) or row line, over first..last.
static void cover_below(bool vertical, int16_t line, int16_t first, int16_t last, int16_t delta)
{
    for (Window* w = wn_bottom; w != nullptr && w != wn_top_window; w = w->next) {
        if (vertical)
            wn_cover_column(line, first, last, delta, w);
        else
            wn_cover_row(line, first, last, delta, w);
    }
}

static void move(Side side, int16_t count, Window* win)
{
    if (win == nullptr || win != wn_top_window)
        return;
    for (int16_t i = 0; i < count; ++i) {
        const int16_t l = win->rect.left, r = win->rect.right, t = win->rect.top, b = win->rect.bottom;
        switch (side) {
        case Side::Left:
            if (l == 0)
                continue;
            cover_below(true, r, t, b, -1);
            wn_set_position(static_cast<int16_t>(l - 1), t, win);
            cover_below(true, static_cast<int16_t>(l - 1), t, b, 1);
            wn_redraw_screen_column(r);
            break;
        case Side::Right:
            if (r >= con_columns - 1)
                continue;
            cover_below(true, l, t, b, -1);
            wn_set_position(static_cast<int16_t>(l + 1), t, win);
            cover_below(true, static_cast<int16_t>(r + 1), t, b, 1);
            wn_redraw_screen_column(l);
            break;
        case Side::Up:
            if (t == 0)
                continue;
            cover_below(false, b, l, r, -1);
            wn_set_position(l, static_cast<int16_t>(t - 1), win);
            cover_below(false, static_cast<int16_t>(t - 1), l, r, 1);
            wn_redraw_screen_row(b);
            break;
        case Side::Down:
            if (b >= con_rows - 1)
                continue;
            cover_below(false, t, l, r, -1);
            wn_set_position(l, static_cast<int16_t>(t + 1), win);
            cover_below(false, static_cast<int16_t>(b + 1), l, r, 1);
            wn_redraw_screen_row(t);
            break;
        }
    }
    wn_update_cover_flags();
}

void wn_move_left(int16_t count, Window* win) { move(Side::Left, count, win); }
void wn_move_right(int16_t count, Window* win) { move(Side::Right, count, win); }
void wn_move_up(int16_t count, Window* win) { move(Side::Up, count, win); }
void wn_move_down(int16_t count, Window* win) { move(Side::Down, count, win); }
