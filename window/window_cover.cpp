// window_cover.cpp - cover counts and cover flags of the windows on the stack.
//
// A window's cover count for a cell is the number of higher windows whose
// rectangle contains that cell; the counts wrap at 8 bits as the buffer does.
// Opening and closing a window adjust only the windows it touches; only
// wn_rebuild_cover recounts everything.
#include <algorithm>
#include <cstring>

#include "window/window_stack.h"
#include "window/window_stack_internal.h"

static uint8_t* cover_cell(Window* w, int16_t x, int16_t y)
{
    // x and y are screen coordinates and must lie inside w->rect, or the index falls outside the
    // buffer.
    return w->cover + (y - w->rect.top) * w->width + (x - w->rect.left);
}

void wn_cover_mark(int16_t add, Window* w, const Window* a)
{
    // Only the intersection of the two rectangles is touched; if they do not meet, the loops do
    // not run.
    const int16_t left = std::max(w->rect.left, a->rect.left);
    const int16_t right = std::min(w->rect.right, a->rect.right);
    const int16_t top = std::max(w->rect.top, a->rect.top);
    const int16_t bottom = std::min(w->rect.bottom, a->rect.bottom);
    // Adding 0xFF to an 8-bit count is subtracting one: 3 becomes 2, and 0 wraps to 255.
    const uint8_t delta = add ? 1 : 0xFF;
    for (int16_t y = top; y <= bottom; ++y)
        for (int16_t x = left; x <= right; ++x) {
            uint8_t* c = cover_cell(w, x, y);
            *c = static_cast<uint8_t>(*c + delta);
        }
    // Set even when counts are taken away; only wn_cover_clear and wn_update_cover_flags clear it.
    w->flags |= WN_OVERLAPPED;
}

void wn_cover_clear(Window* w)
{
    // height*width counts, one per cell.
    std::memset(w->cover, 0, static_cast<size_t>(w->height) * w->width);
    w->flags &= static_cast<uint16_t>(~WN_OVERLAPPED);
}

void wn_cover_column(int16_t x, int16_t y1, int16_t y2, int16_t delta, Window* w)
{
    if (x < w->rect.left || x > w->rect.right)
        return;
    // The range y1..y2 is cut to the window's rows; delta is truncated to 8 bits, so -1 takes one
    // away.
    for (int16_t y = std::max(y1, w->rect.top); y <= std::min(y2, w->rect.bottom); ++y) {
        uint8_t* c = cover_cell(w, x, y);
        *c = static_cast<uint8_t>(*c + delta);
    }
}

void wn_cover_row(int16_t y, int16_t x1, int16_t x2, int16_t delta, Window* w)
{
    if (y < w->rect.top || y > w->rect.bottom)
        return;
    for (int16_t x = std::max(x1, w->rect.left); x <= std::min(x2, w->rect.right); ++x) {
        uint8_t* c = cover_cell(w, x, y);
        *c = static_cast<uint8_t>(*c + delta);
    }
}

void wn_update_cover_flags()
{
    constexpr uint16_t cover_flags = WN_COVERED | WN_PARTLY_COVERED | WN_OVERLAPPED;
    // Only windows above w, reached through next, decide its flags.
    for (Window* w = wn_bottom; w != nullptr; w = w->next) {
        w->flags &= static_cast<uint16_t>(~cover_flags);
        for (Window* h = w->next; h != nullptr; h = h->next) {
            int rel = rect_relation(w->rect, h->rect);
            // Relation 1 or 3 marks partly covered, 2 fully covered; any nonzero relation also
            // marks overlapped.
            if (rel == 1 || rel == 3)
                w->flags |= WN_PARTLY_COVERED;
            else if (rel == 2)
                w->flags |= WN_COVERED;
            if (rel != 0)
                w->flags |= WN_OVERLAPPED;
        }
    }
}

void wn_rebuild_cover()
{
    for (Window* w = wn_bottom; w != nullptr; w = w->next) {
        // Each window's counts start from zero and get one mark per higher window whose relation
        // is nonzero.
        wn_cover_clear(w);
        for (Window* h = w->next; h != nullptr; h = h->next)
            if (rect_relation(w->rect, h->rect) != 0)
                wn_cover_mark(1, w, h);
    }
}

static void cover_change(Window* a, int16_t add)
{
    // Every other window on the stack whose relation with a is nonzero gets a's rectangle added or
    // taken away.
    for (Window* w = wn_bottom; w != nullptr; w = w->next)
        if (w != a && rect_relation(w->rect, a->rect) != 0)
            wn_cover_mark(add, w, a);
}

void wn_cover_add(Window* a) { cover_change(a, 1); }

void wn_cover_sub(Window* a) { cover_change(a, 0); }
