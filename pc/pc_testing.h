// pc_testing.h - one-call start of the virtual PC for layer tests, and readers
// of the screen for assertions.
//
// The readers look at the text page the adapter shows (B800h, or B000h in
// mode 7), page 0, with the geometry of pc_vga. Text comes back as the bytes
// of video memory, one per cell, so the column is the index: code page 437,
// exactly what the program wrote. The *_utf8 readers turn the same bytes into
// the glyphs a terminal shows, for messages a person reads. Attributes come
// back as two upper-case hex digits per cell ("1F" = bright white on blue).
// Cells outside the screen read as 0; no reader fails.
//
// Graphics-mode text keeps its cells in a buffer of the program's own, not in
// text memory; pc_test_read_cells_from points every reader (and pc_test_put)
// there instead.
#pragma once
#include <cstdint>
#include <string>

// Starts the PC on the headless backend with the manual clock and a screen of
// `rows` rows (25, 43 or 50). Every module is reset; returns pc_start's result.
int pc_test_start(int rows = 25);

// Reads the cells from `cells` (columns x rows, two bytes a cell) from now
// on; null goes back to the text page. pc_test_start goes back too.
void pc_test_read_cells_from(uint8_t* cells, int columns, int rows);

// The text memory cell (character in the low byte, attribute in the high byte)
// at column, row.
uint16_t pc_test_cell(int col, int row);
uint8_t pc_test_char(int col, int row);
uint8_t pc_test_attr(int col, int row);
// Writes one cell; ignored outside the screen.
void pc_test_put(int col, int row, uint8_t ch, uint8_t attr);
// Fills the screen with a pattern that differs cell by cell (letters over
// varied attributes), so that any cell put back from the wrong place shows.
void pc_test_fill_pattern();

// The characters of one screen row (all columns), or of columns x0..x1 inclusive.
std::string pc_test_row_text(int row);
std::string pc_test_text(int row, int x0, int x1);
// The whole screen: every row's characters followed by '\n'.
std::string pc_test_screen_text();
// One row, and the whole screen, as UTF-8 (00h shows as a blank).
std::string pc_test_row_utf8(int row);
std::string pc_test_screen_utf8();
// The attributes of one row, and of the whole screen (rows ending in '\n').
std::string pc_test_row_attrs(int row);
std::string pc_test_screen_attrs();
// Every cell of the screen, character then attribute, as video memory holds them.
std::string pc_test_screen_bytes();

// The hardware cursor: position and shape (CH start line, CL end line; bit 5
// of CH set means hidden), as INT 10h AH=03h reports them.
struct PcTestCursor {
    int col = 0;
    int row = 0;
    uint16_t shape = 0;
};
PcTestCursor pc_test_cursor();
