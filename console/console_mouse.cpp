// console_mouse.cpp - the mouse driver calls (INT 33h) in text cells.
//
// The driver counts 8 units per column and con_cell_height units per row.
#include "console/console.h"
#include "console/console_input.h"
#include "pc/pc.h"

// Status from the driver reset in mou_init; 0 means no driver. Only show, hide, wheel and term
// check it; the other calls go to the driver regardless.
uint16_t mou_present = 0;

static uint16_t mou_row_units()
{
    return con_cell_height != 0 ? con_cell_height : 8;  // never divide by a cleared global
}

// Loads AX with the function and BX, CX and DX with the arguments, then returns every register as
// the driver left it.
static PcRegs mou_call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    PcRegs r;
    r.ax = function;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc_int33(r);
    return r;
}

// Cell to driver units. For example, column 79 at 8 units gives 632, and row 24 at a cell height
// of 8 gives 192.
static uint16_t mou_units(int16_t cells, uint16_t per_cell) { return static_cast<uint16_t>(cells * per_cell); }

void mou_reset(uint16_t* status, uint16_t* buttons)
{
    PcRegs r = mou_call(0x00);
    *status = r.ax;
    *buttons = r.bx;
}

// On an 80x25 screen with 8-unit cells this confines the pointer to x 0..632 and y 0..192.
void mou_init()
{
    uint16_t status = 0, buttons = 0;
    mou_reset(&status, &buttons);
    mou_present = status;
    if (mou_present) {
        mou_set_x_range(0, static_cast<int16_t>(con_columns - 1));
        mou_set_y_range(0, static_cast<int16_t>(con_rows - 1));
    }
}

// Without a driver there is nothing to reset, so mou_present simply stays 0.
void mou_term()
{
    if (!mou_present)
        return;
    uint16_t status = 0, buttons = 0;
    mou_reset(&status, &buttons);
    mou_present = 0;
}

void mou_show()
{
    if (mou_present)
        mou_call(0x01);
}

void mou_hide()
{
    if (mou_present)
        mou_call(0x02);
}

// Units are divided down to cells, truncating: x 637 gives column 79.
void mou_get_state(MouseInfo* info)
{
    PcRegs r = mou_call(0x03);
    info->state = r.bx;
    info->col = static_cast<uint16_t>(r.cx / 8);
    info->row = static_cast<uint16_t>(r.dx / mou_row_units());
}

void mou_set_pos(int16_t col, int16_t row) { mou_call(0x04, 0, mou_units(col, 8), mou_units(row, mou_row_units())); }

// Serves both press (05h) and release (06h) queries. AX is the buttons down, BX the count since
// the last such query, and CX/DX the position of the last one, divided into cells.
static void mou_counter_info(uint16_t function, uint16_t button, MouseInfo* info)
{
    PcRegs r = mou_call(function, button);
    info->state = r.ax;
    info->count = r.bx;
    info->col = static_cast<uint16_t>(r.cx / 8);
    info->row = static_cast<uint16_t>(r.dx / mou_row_units());
}

void mou_press_info(uint16_t button, MouseInfo* info) { mou_counter_info(0x05, button, info); }
void mou_release_info(uint16_t button, MouseInfo* info) { mou_counter_info(0x06, button, info); }

// The result is cleared first so that every early return leaves all zeros. BX and CX are read as
// signed turns, and SI/DI as the position, converted to cells like the other queries.
void mou_wheel_info(MouseWheel* wheel)
{
    *wheel = MouseWheel{};
    if (!mou_present)
        return;
    PcRegs r = mou_call(0x11);
    if (r.ax != 0x574D)  // a driver without the wheel
        return;
    wheel->rows = static_cast<int16_t>(r.bx);
    wheel->cols = static_cast<int16_t>(r.cx);
    wheel->col = static_cast<uint16_t>(r.si / 8);
    wheel->row = static_cast<uint16_t>(r.di / mou_row_units());
}

void mou_set_x_range(int16_t min_col, int16_t max_col)
{
    mou_call(0x07, 0, mou_units(min_col, 8), mou_units(max_col, 8));
}

void mou_set_y_range(int16_t min_row, int16_t max_row)
{
    mou_call(0x08, 0, mou_units(min_row, mou_row_units()), mou_units(max_row, mou_row_units()));
}

// Type and masks go straight into BX, CX and DX with no cell conversion.
void mou_text_cursor(uint16_t type, uint16_t screen_mask, uint16_t cursor_mask)
{
    mou_call(0x0A, type, screen_mask, cursor_mask);
}

// Raw signed counts; no conversion to cells.
void mou_motion(int16_t* horizontal, int16_t* vertical)
{
    PcRegs r = mou_call(0x0B);
    *horizontal = static_cast<int16_t>(r.cx);
    *vertical = static_cast<int16_t>(r.dx);
}

void mou_pen_on() { mou_call(0x0D); }
void mou_pen_off() { mou_call(0x0E); }

// Values are passed to the driver as given, reinterpreted as unsigned register words.
void mou_set_ratio(int16_t horizontal, int16_t vertical)
{
    mou_call(0x0F, 0, static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical));
}
