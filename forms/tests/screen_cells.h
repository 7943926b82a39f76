// screen_cells.h - one screen row as its cells' glyphs (UTF-8, one string a
// cell), for the forms tests and the end-to-end program.
#pragma once
#include <string>
#include <vector>

#include "pc/pc_testing.h"

// The glyphs of screen row `row`, one per column, as a terminal shows them.
inline std::vector<std::string> screen_row_cells(int row)
{
    const std::string text = pc_test_row_utf8(row);
    std::vector<std::string> cells;
    for (size_t i = 0; i < text.size(); i++) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && !cells.empty())
            cells.back() += text[i];  // a continuation byte belongs to the cell before
        else
            cells.emplace_back(1, text[i]);
    }
    return cells;
}
