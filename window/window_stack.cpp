// window_stack.cpp - the stack of overlapping windows: pushing, raising and
// removing windows, finding the window at a cell, and repainting screen rows
// and columns from the windows' images.
#include "window/window_stack.h"
#include "window/window_stack_internal.h"

#include "window/window_internal.h"

Window* wn_bottom = nullptr;
Window* wn_top_window = nullptr;
uint16_t wn_count = 0;

void wn_stack_reset()
{
    wn_bottom = nullptr;
    wn_top_window = nullptr;
    wn_count = 0;
}

// Walks the whole list from the bottom. wn_push, wn_raise and wn_remove use it to reject windows
// that are already on the stack or not on it.
static bool on_stack(const Window* win)
{
    for (const Window* w = wn_bottom; w != nullptr; w = w->next)
        if (w == win)
            return true;
    return false;
}

Window* wn_last(Window* first)
{
    if (first == nullptr)
        return nullptr;
    while (first->next != nullptr) first = first->next;
    return first;
}

// Takes win out of the list, joining its neighbours.
static void unlink(Window* win)
{
    // When win is not the bottom it must have a prev. Clearing next and prev afterwards means a
    // later relink or push starts from a detached window.
    if (win == wn_bottom) {
        wn_bottom = win->next;
        if (wn_bottom != nullptr)
            wn_bottom->prev = nullptr;
    } else {
        win->prev->next = win->next;
        if (win->next != nullptr)
            win->next->prev = win->prev;
    }
    win->next = nullptr;
    win->prev = nullptr;
}

Window* wn_push(Window* win)
{
    // A second push would make the list a loop; a window without buffers has
    // no image or counts to keep.
    if (win == nullptr || win->image == nullptr || win->cover == nullptr || on_stack(win))
        return nullptr;
    ++wn_count;
    win->next = nullptr;
    if (wn_bottom == nullptr) {
        win->prev = nullptr;
        wn_bottom = win;
    } else {
        Window* last = wn_last(wn_bottom);
        last->next = win;
        win->prev = last;
        // Only a window with windows below it is counted over them. The first window has nothing
        // beneath it.
        wn_cover_add(win);
    }
    wn_paint(win);
    wn_top_window = win;
    // Runs after wn_top_window is set, so every window's flags reflect the new top.
    wn_update_cover_flags();
    return win;
}

void wn_relink_top(Window* win)
{
    // Takes the list's end rather than trusting wn_top_window.
    Window* old_top = wn_last(wn_bottom);
    if (old_top == win)
        return;
    unlink(win);
    old_top->next = win;
    win->prev = old_top;
    wn_top_window = win;
}

int wn_raise(Window* win)
{
    // A null next means win is already on top, and the result is 0 before the stack is even
    // searched.
    if (win->next == nullptr || !on_stack(win))
        return 0;
    // Read before relinking, because the cover flags still describe win's old place. An uncovered
    // window needs only its frame redrawn.
    const uint16_t flags_before = win->flags;
    wn_relink_top(win);
    if ((flags_before & (WN_COVERED | WN_PARTLY_COVERED)) == 0) {
        wn_draw_border(win);
        wn_update_cover_flags();
        return 0;
    }
    // Flags first, then the counts are rebuilt, and only then is the whole image copied, so every
    // cell of win shows.
    wn_update_cover_flags();
    wn_rebuild_cover();
    wn_copy(WN_TO_SCREEN, WN_BUF_IMAGE, win);
    return 1;
}

int wn_remove(Window* win)
{
    if (!on_stack(win))
        return 0;
    // Raising first means the window being taken off is always the top one.
    if (win != wn_top_window)
        wn_raise(win);
    --wn_count;
    unlink(win);
    wn_cursor_hide();
    wn_cover_sub(win);
    // Copied before wn_destroy releases the window. Every screen row of the old rectangle is then
    // repainted from the windows left below.
    const Rect was = win->rect;
    wn_destroy(win);
    if (wn_bottom != nullptr) {
        wn_top_window = wn_last(wn_bottom);
        wn_update_cover_flags();
    } else {
        wn_cursor_hide();
        wn_top_window = nullptr;
    }
    wn_redraw_rows(was);
    return 1;
}

Window* wn_window_at(int16_t x, int16_t y)
{
    // Walks downward from the top, so the highest window containing the cell is found first.
    for (Window* w = wn_last(wn_bottom); w != nullptr; w = w->prev)
        if (point_in_rect(x, y, w->rect.left, w->rect.right, w->rect.top, w->rect.bottom))
            return w;
    return nullptr;
}

void wn_redraw_screen_row(int16_t y)
{
    // Bottom up, so higher windows paint last. Subtracting rect.top turns the screen row into the
    // window's own row.
    for (Window* w = wn_bottom; w != nullptr; w = w->next)
        if (y >= w->rect.top && y <= w->rect.bottom)
            wn_redraw_row(static_cast<int16_t>(y - w->rect.top), w);
}

void wn_redraw_screen_column(int16_t x)
{
    for (Window* w = wn_bottom; w != nullptr; w = w->next)
        if (x >= w->rect.left && x <= w->rect.right)
            wn_redraw_column(static_cast<int16_t>(x - w->rect.left), w);
}

void wn_redraw_rows(Rect r)
{
    for (int16_t y = r.top; y <= r.bottom; ++y) wn_redraw_screen_row(y);
}

void wn_redraw_all()
{
    for (Window* w = wn_bottom; w != nullptr; w = w->next) wn_copy(WN_TO_SCREEN, WN_BUF_IMAGE, w);
}
