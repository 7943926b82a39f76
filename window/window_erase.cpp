// window_erase.cpp - blanking parts of a row or of the scrolling region.
// Each operation walks the cursor across the cells with wn_repeat and puts
// back what it changed, so the cursor ends where it was.
#include "window/window.h"
#include "window/window_internal.h"

static void push_cursor(const Window* win)
{
    wn_state_push(static_cast<uint16_t>(win->cur_x));
    wn_state_push(static_cast<uint16_t>(win->cur_y));
}

static void pop_cursor(Window* win)
{
    win->cur_y = static_cast<int16_t>(wn_state_pop());
    win->cur_x = static_cast<int16_t>(wn_state_pop());
}

static void no_scroll(Window* win)
{
    wn_push_flag(win, WN_SCROLL);
    win->flags &= static_cast<uint16_t>(~WN_SCROLL);
}

static int16_t clamp16(long v)
{
    if (v > INT16_MAX)
        return INT16_MAX;
    if (v < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(v);
}

void wn_clear_eol(Window* win)
{
    push_cursor(win);
    no_scroll(win);
    wn_repeat(clamp16(wn_inner_width(win) - win->cur_x), 0x20, win);
    wn_pop_flag(win, WN_SCROLL);
    pop_cursor(win);
}

void wn_clear_line(Window* win)
{
    wn_state_push(static_cast<uint16_t>(win->cur_x));
    win->cur_x = 0;
    wn_clear_eol(win);
    win->cur_x = static_cast<int16_t>(wn_state_pop());
}

void wn_clear_bol(Window* win)
{
    int16_t x = win->cur_x;
    win->cur_x = 0;
    wn_repeat(x, 0x20, win);
    win->cur_x = x;
}

void wn_clear_eos(Window* win)
{
    int w = wn_inner_width(win);
    push_cursor(win);
    no_scroll(win);
    wn_repeat(clamp16(static_cast<long>(w - win->cur_x) + static_cast<long>(w) * (win->scroll_bottom - win->cur_y - 1)),
              0x20, win);
    wn_pop_flag(win, WN_SCROLL);
    pop_cursor(win);
}

void wn_clear_bos(Window* win)
{
    int w = wn_inner_width(win);
    int16_t x = win->cur_x, y = win->cur_y;
    no_scroll(win);
    win->cur_x = 0;
    win->cur_y = static_cast<int16_t>(win->scroll_top);
    wn_repeat(clamp16(x + static_cast<long>(w) * (y - win->scroll_top)), 0x20, win);
    wn_pop_flag(win, WN_SCROLL);
    win->cur_x = x;
    win->cur_y = y;
}

void wn_clear_region(Window* win)
{
    int w = wn_inner_width(win);
    push_cursor(win);
    no_scroll(win);
    win->cur_x = 0;
    win->cur_y = static_cast<int16_t>(win->scroll_top);
    wn_repeat(clamp16(static_cast<long>(w) * (win->scroll_bottom - win->scroll_top)), 0x20, win);
    wn_pop_flag(win, WN_SCROLL);
    pop_cursor(win);
}

void wn_erase_chars(int16_t count, Window* win)
{
    // WN_SCROLL stays in force: a count past the end of the region scrolls.
    push_cursor(win);
    wn_repeat(count, 0x20, win);
    pop_cursor(win);
}
