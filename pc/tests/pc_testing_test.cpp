// pc_testing_test.cpp - the screen readers that layer tests assert with.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pc_testing.h"

// pc_test_put ignores cells off the screen. pc_test_cell returns the attribute in the high byte
// and the character in the low, or 0 for any cell outside 80x25.
TEST(PcTesting, ReadersSeeWhatVideoMemoryHolds)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_test_put(0, 0, 'A', 0x1F);
    pc_test_put(79, 24, 0xC9, 0x4E);  // a box corner, CP437
    pc_test_put(80, 0, 'X', 0x70);    // off the screen: ignored
    EXPECT_EQ(pc_test_cell(0, 0), 0x1F41);
    EXPECT_EQ(pc_test_char(79, 24), 0xC9);
    EXPECT_EQ(pc_test_attr(79, 24), 0x4E);
    EXPECT_EQ(pc_test_cell(0, 1), 0x0720) << "the row below is still blank";
    EXPECT_EQ(pc_test_cell(80, 0), 0);
    EXPECT_EQ(pc_test_cell(-1, 0), 0);
    EXPECT_EQ(pc_test_cell(0, 25), 0);

    EXPECT_EQ(pc_test_row_text(0), "A" + std::string(79, ' '));
    EXPECT_EQ(pc_test_text(24, 77, 79), "  \xC9");
    // The UTF-8 reader maps the CP437 box corner C9h to U+2554. The raw text reader keeps the byte
    // itself.
    EXPECT_EQ(pc_test_row_utf8(24), std::string(79, ' ') + "\u2554");
    EXPECT_EQ(pc_test_row_attrs(0).substr(0, 4), "1F07");
    // Each cell is two hex digits of attribute, so 80 cells make 160, and offset 156 starts the
    // last two cells.
    EXPECT_EQ(pc_test_row_attrs(24).substr(156), "074E");

    const std::string text = pc_test_screen_text();
    // Each text row is 80 characters plus a newline, which is 81 per row. An attribute row is 160
    // digits plus one more character, which is 161.
    EXPECT_EQ(text.size(), 25u * 81u);
    EXPECT_EQ(text.substr(0, 2), "A ");
    EXPECT_EQ(text[80], '\n');
    EXPECT_EQ(pc_test_screen_attrs().size(), 25u * 161u);
    const std::string bytes = pc_test_screen_bytes();
    ASSERT_EQ(bytes.size(), 2u * 80u * 25u);
    EXPECT_EQ(bytes.substr(0, 2), "A\x1F");
    EXPECT_EQ(pc_test_screen_utf8().substr(0, 2), "A ");
}

TEST(PcTesting, ReadersFollowTheModeAndRows)
{
    ASSERT_EQ(pc_test_start(50), 0);
    pc_test_put(3, 49, 'z', 0x07);
    EXPECT_EQ(pc_test_char(3, 49), 'z');
    EXPECT_EQ(pc_test_screen_text().size(), 50u * 81u);

    PcRegs r{.ax = 0x0007};  // monochrome text: B000h
    pc_int10(r);
    pc_test_put(1, 0, 'm', 0x70);
    // Mode 7 moves text to segment B000h, so cell 1 sits at offset 2 and holds 70h:6Dh ('m').
    EXPECT_EQ(pc_peek16(PC_SEG_TEXT_MONO, 2), 0x706D);
}

TEST(PcTesting, FillPatternDiffersBetweenNeighbours)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_test_fill_pattern();
    // The loops stop one short of the last row and column, so the neighbours x+1 and y+1 stay on
    // the screen.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 79; ++x) {
            ASSERT_NE(pc_test_cell(x, y), pc_test_cell(x + 1, y)) << x << "," << y;
            ASSERT_NE(pc_test_cell(x, y), pc_test_cell(x, y + 1)) << x << "," << y;
        }
}

TEST(PcTesting, CursorReaderAgreesWithTheBios)
{
    ASSERT_EQ(pc_test_start(), 0);
    // INT 10h function 2 takes the row in DH (0Ch = 12) and the column in DL (22h = 34). Function
    // 1 then sets the shape from CX.
    PcRegs r{.ax = 0x0200, .bx = 0, .dx = 0x0C22};  // row 12, column 34
    pc_int10(r);
    r.ax = 0x0100;
    r.cx = 0x2000;  // hidden
    pc_int10(r);
    PcTestCursor c = pc_test_cursor();
    EXPECT_EQ(c.col, 34);
    EXPECT_EQ(c.row, 12);
    EXPECT_EQ(c.shape, 0x2000);
}

TEST(PcTesting, ReadersCanLookAtAProgramsOwnCellBuffer)
{
    ASSERT_EQ(pc_test_start(), 0);
    uint8_t cells[2 * 4 * 2] = {};
    // Points the readers and pc_test_put at a caller's 4x2 buffer of character and attribute
    // pairs. Cell 3,1 is index 1*4+3 = 7, which is bytes 14 and 15. Text reads 5 bytes per row,
    // including the newline.
    pc_test_read_cells_from(cells, 4, 2);
    pc_test_put(3, 1, 'q', 0x2A);
    pc_test_put(4, 1, 'x', 0x2A);  // outside the 4x2 buffer
    EXPECT_EQ(cells[2 * 7], 'q');
    EXPECT_EQ(cells[2 * 7 + 1], 0x2A);
    EXPECT_EQ(pc_test_screen_text(), std::string("\0\0\0\0\n\0\0\0q\n", 10));
    EXPECT_EQ(pc_test_screen_bytes().size(), 16u);
    EXPECT_EQ(pc_test_char(0, 0), 0) << "the text page is not read";

    // A null buffer with zero size puts the readers back on video memory, where cell 0,0 is again
    // the blank 0720h.
    pc_test_read_cells_from(nullptr, 0, 0);
    EXPECT_EQ(pc_test_cell(0, 0), 0x0720);
}
