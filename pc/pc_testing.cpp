// pc_testing.cpp - the headless start-up and screen readers used by layer tests.
#include "pc/pc_testing.h"

#include "pc/pc.h"

int pc_test_start(int rows)
{
    PcOptions options;
    options.backend = PcBackend::Headless;
    options.clock = PcClockKind::Manual;
    options.headless_rows = rows;
    std::string why;
    return pc_start(options, &why);
}

static uint16_t text_segment() { return pc_vga.mode == 7 ? PC_SEG_TEXT_MONO : PC_SEG_TEXT_COLOR; }

uint16_t pc_test_cell(int col, int row)
{
    const int offset = 2 * (row * pc_vga.columns + col);
    if (col < 0 || row < 0 || offset < 0 || offset >= 0x8000)
        return 0;
    return pc_peek16(text_segment(), static_cast<uint16_t>(offset));
}

std::string pc_test_row_text(int row)
{
    std::string text;
    for (int col = 0; col < pc_vga.columns; ++col)
        text += static_cast<char>(pc_test_cell(col, row) & 0xFF);
    return text;
}
