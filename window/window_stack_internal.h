// window_stack_internal.h - the window stack's own bookkeeping: the cover
// counts and flags, and relinking a window to the top. Only the stack's files
// (window_stack.cpp, window_cover.cpp, window_move.cpp) use these; not for
// use above window/. None of them reports failure: they expect windows that
// are on the stack, and touch only counts of cells inside the windows.
#pragma once
#include <cstdint>

#include "window/window.h"

// List surgery only: unlinks win and links it after the old top; it becomes wn_top_window.
void wn_relink_top(Window* win);

// ---- Cover counts and flags -------------------------------------------------
// Sets WN_COVERED, WN_PARTLY_COVERED and WN_OVERLAPPED of every window from
// the rectangles of the windows above it.
void wn_update_cover_flags();
// Recounts every window's cover counts from scratch.
void wn_rebuild_cover();
// Counts a over (add) or off (sub) every other window on the stack that it touches.
void wn_cover_add(Window* a);
void wn_cover_sub(Window* a);
// Adds 1 (add = 1) or subtracts 1 (add = 0, wrapping) to the counts of w's
// cells that lie inside a's rectangle, and sets WN_OVERLAPPED on w.
void wn_cover_mark(int16_t add, Window* w, const Window* a);
// All of w's counts to 0 and WN_OVERLAPPED cleared.
void wn_cover_clear(Window* w);
// Adds delta (wrapping) to w's counts in screen column x, rows y1..y2
// (screen row y, columns x1..x2), for the cells that lie in w.
void wn_cover_column(int16_t x, int16_t y1, int16_t y2, int16_t delta, Window* w);
void wn_cover_row(int16_t y, int16_t x1, int16_t x2, int16_t delta, Window* w);
