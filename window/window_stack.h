// window_stack.h - the window stack: overlapping windows kept correct on the
// screen without asking their owners to redraw.
//
// Windows are linked from the lowest (wn_bottom) to the highest
// (wn_top_window) through next (upwards) and prev (downwards). Each window
// counts, per cell, the higher windows whose rectangle covers that cell
// (cover); a cell is visible exactly when its count is 0, and output writes
// only visible cells to the screen while always updating the window's image.
// When a window goes away or moves, the cells it uncovers are repainted from
// the images of the windows below. Screen cells that no window on the stack
// covers any more come back only from a removed or moved window's save-under.
//
// A window is on the stack from wn_push to wn_remove; a window painted with
// wn_paint alone is not, and must not be passed to these operations.
//
// wn_push, wn_remove and wn_raise say in their result what they did; the
// other operations cannot fail.
#pragma once
#include <cstdint>

#include "window/window.h"

extern Window* wn_bottom;      // lowest window, null when the stack is empty
extern Window* wn_top_window;  // highest window, null when the stack is empty
extern uint16_t wn_count;      // windows on the stack

// Puts win on top: links it, counts it over the windows below, paints it
// (save-under, clear, frame) and updates every window's cover flags. Returns
// win, or null (nothing changes) when win is already on the stack or has no
// buffers (its wn_create failed).
Window* wn_push(Window* win);
// Takes win off the stack (raising it first when it is not on top), restores
// its save-under, releases its buffers and repaints the rows it covered from
// the windows below. Returns 1, or 0 when win is not on the stack (nothing changes).
int wn_remove(Window* win);
// Brings win to the top. Returns 1 when it had been covered and was
// repainted whole, 0 when it was already on top, nothing covered it, or it
// is not on the stack.
int wn_raise(Window* win);
// The last window following next from first; null for null.
Window* wn_last(Window* first);
// The highest window whose rectangle contains screen cell (x, y); null when none.
Window* wn_window_at(int16_t x, int16_t y);

// ---- Repainting -----------------------------------------------------------------
// Every window containing screen row y (column x) repaints its visible cells
// there from its image, bottom up.
void wn_redraw_screen_row(int16_t y);
void wn_redraw_screen_column(int16_t x);
// wn_redraw_screen_row for every row from r.top to r.bottom.
void wn_redraw_rows(Rect r);
// Copies every window's image to the screen, bottom up.
void wn_redraw_all();

// ---- Moving the top window ---------------------------------------------------------
// Moves win, which must be wn_top_window (otherwise nothing happens), count
// cells; a step that would leave the screen is skipped.
void wn_move_left(int16_t count, Window* win);
void wn_move_right(int16_t count, Window* win);
void wn_move_up(int16_t count, Window* win);
void wn_move_down(int16_t count, Window* win);

// ---- Rectangles --------------------------------------------------------------------
void rect_set(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
// 1 when all four fields are equal, else 0.
int rect_equal(Rect a, Rect b);
// 1 when a lies inside b (edges may coincide), else 0.
int rect_inside(Rect a, Rect b);
// 2 when a lies inside b, else 3 when b lies inside a, else 1 when they share
// at least one cell, else 0.
int rect_relation(Rect a, Rect b);
// Moves left and right by dx, top and bottom by dy.
void rect_offset(Rect* r, int16_t dx, int16_t dy);
// 1 when left <= col <= right and top <= row <= bottom, else 0.
int point_in_rect(int16_t col, int16_t row, int16_t left, int16_t right, int16_t top, int16_t bottom);
