// window_cursor.cpp - the hardware text cursor: position, shape, hiding it
// below the screen and putting it back, and placing it in a window.
// Graphics-mode text replaces these with a software cursor.
#include "console/console.h"
#include "pc/pc.h"
#include "window/window.h"
#include "window/window_internal.h"
#include "window/window_vga.h"

const uint16_t wn_cursor_shapes[6] = {
    0x0607, 0x0407, 0x0107,  // colour: underline, half block, block
    0x090A, 0x060A, 0x010A,  // monochrome and black-and-white
};

static int16_t saved_col = 0, saved_row = 0;

void wn_cursor_forget()
{
    saved_col = 0;
    saved_row = 0;
}

void wn_cursor_get(int16_t* col, int16_t* row)
{
    if (vid_gtext_active) {
        vid_gtext_cursor_get(col, row);
        return;
    }
    PcRegs r;
    r.ax = 0x0300;
    r.bx = 0x0000;
    pc_int10(r);
    *col = pc_lo(r.dx);
    *row = pc_hi(r.dx);
}

void wn_cursor_set(int16_t col, int16_t row)
{
    if (vid_gtext_active) {
        vid_gtext_cursor_set(col, row);
        return;
    }
    PcRegs r;
    r.ax = 0x0200;
    r.bx = 0x0000;
    r.dx = pc_word(static_cast<uint8_t>(row), static_cast<uint8_t>(col));
    pc_int10(r);
}

void wn_cursor_shape(int16_t shape)
{
    if (vid_gtext_active) {
        vid_gtext_cursor_shape(shape);
        return;
    }
    if (shape < 0 || shape > 2)
        return;
    PcRegs r;
    r.ax = 0x0100;
    r.cx = wn_cursor_shapes[(con_mode_kind == 3 ? 0 : 3) + shape];
    pc_int10(r);
}

void wn_cursor_hide()
{
    wn_cursor_get(&saved_col, &saved_row);
    wn_cursor_set(0, static_cast<int16_t>(2 * con_rows));  // a row below the screen
}

void wn_cursor_restore() { wn_cursor_set(saved_col, saved_row); }

void wn_cursor_to_window(const Window* win)
{
    int b = wn_b(win);
    wn_cursor_set(static_cast<int16_t>(win->rect.left + win->cur_x + b),
                  static_cast<int16_t>(win->rect.top + win->cur_y + b));
}
