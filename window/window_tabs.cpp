// window_tabs.cpp - tab stops: one byte per interior column, 1 = stop.
#include <cstring>

#include "window/window.h"
#include "window/window_internal.h"

// Interior columns that have a tab byte (the buffer holds width + 4 bytes).
static int tab_columns(const Window* win)
{
    int w = wn_inner_width(win);
    return win->tabs == nullptr ? 0 : (w < win->width + 4 ? w : win->width + 4);
}

static bool stop_at(const Window* win, int x) { return x >= 0 && x < tab_columns(win) && win->tabs[x] == 1; }

void wn_tabs_clear(Window* win)
{
    int w = tab_columns(win);
    if (w > 0)
        std::memset(win->tabs, 0, static_cast<size_t>(w));
}

void wn_tabs_every(int16_t n, Window* win)
{
    if (n < 1)
        return;  // no width to count by: the caller's stops stay
    int w = tab_columns(win);
    for (int i = 0; i < w; i++) win->tabs[i] = (i % n == 0) ? 1 : 0;
}

void wn_tab_set(Window* win)
{
    if (win->cur_x >= 0 && win->cur_x < tab_columns(win))
        win->tabs[win->cur_x] = 1;
}

void wn_tab_clear(Window* win)
{
    if (win->cur_x >= 0 && win->cur_x < tab_columns(win))
        win->tabs[win->cur_x] = 0;
}

void wn_tab_forward(int16_t count, Window* win)
{
    int last = wn_inner_width(win) - 1;  // the last column acts as a stop
    for (int i = 0; i < count; i++) {
        if (win->cur_x < last)
            win->cur_x++;
        while (win->cur_x < last && !stop_at(win, win->cur_x)) win->cur_x++;
    }
}

void wn_tab_back(int16_t count, Window* win)
{
    for (int i = 0; i < count; i++) {  // column 0 acts as a stop
        if (win->cur_x > 0)
            win->cur_x--;
        while (win->cur_x > 0 && !stop_at(win, win->cur_x)) win->cur_x--;
    }
}
