// window_screen.cpp - writes window cells into the text video buffer.
//
// Graphics-mode text hooks in here: when it is active, every cell written by
// these functions is also drawn as a glyph at its screen position, in the
// cell's own attribute, and row copies take the cell-by-cell path.
#include "window/window_screen.h"

#include <cstring>

#include "console/console.h"
#include "window/window_vga.h"

uint8_t* wn_screen_cell(int col, int row) { return con_video + 2 * (row * con_columns + col); }

void wn_screen_put_cell(int col, int row, uint8_t ch, uint8_t attr)
{
    if (vid_gtext_active) {
        // Drawn before the cell is stored: the glyph drawer compares with what the cell shows.
        vid_gtext_set_attr(attr);
        vid_gtext_glyph(static_cast<int16_t>(col), static_cast<int16_t>(row), ch);
    }
    uint8_t* cell = wn_screen_cell(col, row);
    cell[0] = ch;
    cell[1] = attr;
}

void wn_screen_put_cells(int col, int row, const uint8_t* cells, int count)
{
    if (count <= 0)
        return;
    if (vid_gtext_active) {
        // Cell by cell, each drawn as a glyph; backwards when the source lies
        // before an overlapping destination, as the block move would copy.
        const uint8_t* dest = wn_screen_cell(col, row);
        bool backwards = cells < dest && cells + 2 * count > dest;
        for (int k = 0; k < count; ++k) {
            int i = backwards ? count - 1 - k : k;
            wn_screen_put_cell(col + i, row, cells[2 * i], cells[2 * i + 1]);
        }
        return;
    }
    std::memmove(wn_screen_cell(col, row), cells, static_cast<size_t>(2 * count));
}
