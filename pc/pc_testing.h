// pc_testing.h - one-call start of the virtual PC for layer tests, and readers
// of the screen for assertions.
//
// The readers never fail: a cell outside the text page reads as 0.
#pragma once
#include <cstdint>
#include <string>

// Starts the PC on the headless backend with the manual clock and a screen of
// `rows` rows (25, 43 or 50). Every module is reset; returns pc_start's result.
int pc_test_start(int rows = 25);

// The text memory cell (character in the low byte, attribute in the high byte)
// at column, row of the colour text page (B800h), or of B000h in mode 7.
uint16_t pc_test_cell(int col, int row);
// The characters of one screen row (80 of them) as bytes.
std::string pc_test_row_text(int row);
