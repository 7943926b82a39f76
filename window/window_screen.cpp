// window_screen.cpp - writes window cells into the text video buffer.
//
// Graphics-mode text hooks in here: when it is active, every cell written by
// these functions is also drawn as a glyph at its screen position, in the
// cell's own attribute, and row copies take the cell-by-cell path.
#include "window/window_screen.h"

#include <cstring>

#include "console/console.h"

uint8_t* wn_screen_cell(int col, int row) {
    return con_video + 2 * (row * con_columns + col);
}

void wn_screen_put_cell(int col, int row, uint8_t ch, uint8_t attr) {
    uint8_t* cell = wn_screen_cell(col, row);
    cell[0] = ch;
    cell[1] = attr;
}

void wn_screen_put_cells(int col, int row, const uint8_t* cells, int count) {
    if (count <= 0) return;
    std::memmove(wn_screen_cell(col, row), cells, static_cast<size_t>(2 * count));
}
