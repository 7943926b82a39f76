// window_screen.h - the only way window cells reach the visible screen.
//
// Every write of a visible cell (character output, whole-window copies, row
// and column redraws, save-under restores) goes through these functions.
// Graphics-mode text hooks in here: while it is active, each cell written is
// also drawn as a glyph. Coordinates are screen cells; callers pass only
// cells that lie on the screen.
// None of them can fail.
#pragma once
#include <cstdint>

// Address of screen cell (col, row) in the text buffer (for reading).
uint8_t* wn_screen_cell(int col, int row);
// Writes one cell.
void wn_screen_put_cell(int col, int row, uint8_t ch, uint8_t attr);
// Writes count cells from a cell buffer (character, attribute pairs) to the
// screen row starting at (col, row), in one block move.
void wn_screen_put_cells(int col, int row, const uint8_t* cells, int count);
