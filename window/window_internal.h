// window_internal.h - helpers shared by the window layer's own files.
// Not for use above window/.
#pragma once
#include <cstdint>

#include "window/window.h"

// 1 while WN_BORDER is set: the cursor then counts from the first interior cell.
inline int wn_b(const Window* win) { return (win->flags & WN_BORDER) ? 1 : 0; }
// Interior size as the cursor sees it (with the current state of WN_BORDER).
inline int wn_inner_width(const Window* win) { return win->width - 2 * wn_b(win); }
inline int wn_inner_height(const Window* win) { return win->height - 2 * wn_b(win); }

// Interior geometry of the frame itself (border_style), used by the row
// moves of scrolling and line insert/delete, which work on whole interior
// rows whatever the cursor's addressing is at the moment.
inline int wn_frame_inset(const Window* win) { return win->border_style != 0 ? 1 : 0; }
inline int wn_region_width(const Window* win) { return win->width - 2 * wn_frame_inset(win); }
inline int wn_region_height(const Window* win) { return win->height - 2 * wn_frame_inset(win); }
// First cell of interior row r in the image.
inline uint8_t* wn_region_row(Window* win, int r)
{
    int inset = wn_frame_inset(win);
    return win->image + 2 * ((r + inset) * win->width + inset);
}

// Saving one flag bit on the state stack and putting it back.
inline void wn_push_flag(const Window* win, uint16_t bit) { wn_state_push(win->flags & bit); }
inline void wn_pop_flag(Window* win, uint16_t bit)
{
    win->flags = static_cast<uint16_t>((win->flags & ~bit) | (wn_state_pop() & bit));
}

// Writes one cell at frame-relative (fx, fy): always into the image, and to
// the screen unless a higher window covers it (WN_OVERLAPPED and a count
// other than 0). Cells outside the window or the screen are not written.
void wn_write_cell(Window* win, int fx, int fy, uint8_t ch, uint8_t attr);
// Moves the cursor one cell on, always wrapping to the next row and scrolling
// the region at its end (the output of wn_repeat and wn_putsn).
void wn_wrap_step(Window* win);
// Forgets the cursor position saved by wn_cursor_hide.
void wn_cursor_forget();

// Each module's own part of wn_reset.
// The state stack and the saved cursor.
void wn_state_reset();
// Empties the window stack without touching the screen or the windows.
void wn_stack_reset();
// Puts every shadow and graphics-mode text back to the program-start state,
// releasing the text buffer (con_video goes back to the adapter's buffer when
// it pointed there).
void vid_reset();
