// window_output_test.cpp - character and string output, cursor advance,
// wrapping and scrolling, covered cells, frames, titles and split lines.
#include "window/tests/window_test_support.h"

namespace {

using WindowOutput = WindowTest;

// A framed 10x6 window at (10, 5): interior 8x4 at screen columns 11-18, rows 6-9.
void make_framed(Window* w, uint16_t style = 1)
{
    // The corners are inclusive, so 10..19 by 5..10 gives a 10x6 window; wn_paint puts the frame
    // and the cleared interior on screen, and the tests below rely on both being there.
    ASSERT_EQ(wn_create(10, 5, 19, 10, style, 0, w), 0);
    wn_paint(w);
}

TEST_F(WindowOutput, PutcWithoutWrapStopsInTheLastColumn)
{
    Window w;
    make_framed(&w);
    w.cur_x = 7;
    w.cur_y = 1;
    // Without WN_WRAP the cursor stops at column 7, the last interior column, so B and then C
    // overwrite A and column 17 stays blank.
    for (char c : {'A', 'B', 'C'}) wn_putc(static_cast<uint8_t>(c), &w);
    EXPECT_EQ(pc_test_text(7, 17, 18), " C");
    // Image coordinates count the frame, so interior cell (7,1) is image cell (8,2).
    EXPECT_EQ(img_ch(w, 8, 2), 'C');
    EXPECT_EQ(pc_test_attr(18, 7), 0x4E);
    EXPECT_EQ(w.cur_x, 7);
    EXPECT_EQ(w.cur_y, 1);
    EXPECT_EQ(pc_test_char(19, 7), 0xB3) << "the frame is not written";
    wn_destroy(&w);
}

TEST_F(WindowOutput, PutcWithWrapScrollsAtTheRegionEnd)
{
    Window w;
    make_framed(&w);
    fill_rows(&w);
    w.flags |= WN_WRAP;
    w.cur_x = 6;
    w.cur_y = 3;
    wn_putc('Y', &w);
    EXPECT_EQ(w.cur_x, 7);
    // At the last column of the last region row, wn_advance scrolls the region up one row and
    // returns the cursor to column 0 of that same row.
    EXPECT_EQ(wn_advance(&w), 1) << "the row changed";
    EXPECT_EQ(w.cur_x, 0);
    EXPECT_EQ(w.cur_y, 3);
    // Row a has scrolled off, the Y row has moved up to screen row 8, and row 9 is blank, while
    // the frame around it stays in place.
    EXPECT_EQ(pc_test_text(6, 11, 18), "bbbbbbbb");
    EXPECT_EQ(pc_test_text(8, 11, 18), "ddddddYd");
    EXPECT_EQ(pc_test_text(9, 11, 18), "        ");
    EXPECT_EQ(pc_test_char(10, 9), 0xB3);
    EXPECT_EQ(pc_test_char(11, 10), 0xC4) << "the bottom frame stays";
    // Without WN_SCROLL the cursor still stays on the last row, nothing moves.
    w.flags &= static_cast<uint16_t>(~WN_SCROLL);
    // Without WN_SCROLL the cursor wraps to column 0 of row 3 in the same way, but the rows are
    // not moved.
    w.cur_x = 7;
    wn_putc('Z', &w);
    EXPECT_EQ(w.cur_x, 0);
    EXPECT_EQ(w.cur_y, 3);
    EXPECT_EQ(pc_test_text(9, 11, 18), "       Z");
    wn_destroy(&w);
}

TEST_F(WindowOutput, StringsAlwaysWrapAndScroll)
{
    Window w;
    make_framed(&w);
    fill_rows(&w);
    ASSERT_FALSE(w.flags & WN_WRAP);
    w.cur_x = 5;
    w.cur_y = 3;
    // The result is the 32000 limit less the ten characters written. 012 fills columns 5-7, the
    // region scrolls, and 3456789 starts the new last row, leaving the cursor at column 7.
    EXPECT_EQ(wn_puts("0123456789", &w), 32000 - 10);
    EXPECT_EQ(pc_test_text(6, 11, 18), "bbbbbbbb");
    EXPECT_EQ(pc_test_text(7, 11, 18), "cccccccc");
    EXPECT_EQ(pc_test_text(8, 11, 18), "ddddd012");
    EXPECT_EQ(pc_test_text(9, 11, 18), "3456789 ");
    EXPECT_EQ(w.cur_x, 7);
    EXPECT_EQ(w.cur_y, 3);
    wn_destroy(&w);
}

TEST_F(WindowOutput, PutsnStopsAtLimitOrNul)
{
    struct Case {
        const char* s;
        int16_t limit;
        int16_t left;
        const char* shown;
    };
    // The result is the limit less the characters written. Examples: abc under 5 leaves 2; abcdef
    // under 3 writes abc and leaves 0; an empty string leaves the whole limit; a limit of 0 writes
    // nothing.
    const Case cases[] = {
        {"abc", 5, 2, "abc     "}, {"abcdef", 3, 0, "abc     "}, {"", 4, 4, "        "}, {"abc", 0, 0, "        "}};
    for (const Case& c : cases) {
        Window w;
        make_framed(&w);
        EXPECT_EQ(wn_putsn(c.s, c.limit, &w), c.left) << c.s << " limit " << c.limit;
        EXPECT_EQ(pc_test_text(6, 11, 18), c.shown) << c.s << " limit " << c.limit;
        wn_destroy(&w);
    }
}

TEST_F(WindowOutput, WithoutAdvanceCharactersGoRightAndTheCursorStays)
{
    Window w;
    make_framed(&w);
    w.flags &= static_cast<uint16_t>(~WN_ADVANCE);
    w.cur_x = 2;
    w.cur_y = 1;
    wn_repeat(3, '*', &w);
    wn_puts("xy", &w);
    // Each run starts at column 2: *** fills columns 2-4, then xy overwrites columns 2-3.
    EXPECT_EQ(pc_test_text(7, 11, 18), "  xy*   ");
    EXPECT_EQ(w.cur_x, 2);
    // Past the window's right edge nothing is written.
    pc_test_put(20, 7, 'B', 0x07);
    pc_test_put(10, 8, 'L', 0x07);
    w.cur_x = 6;
    wn_repeat(30, '#', &w);
    // The 30-character run reaches no further than column 19. Column 20 and the first cell of the
    // next row are untouched, so the run neither passes the window's edge nor wraps.
    EXPECT_EQ(pc_test_text(7, 17, 20), "###B");
    EXPECT_EQ(pc_test_char(10, 8), 'L');
    wn_destroy(&w);
}

TEST_F(WindowOutput, PutsAtAlignment)
{
    struct Case {
        int width;
        int16_t col;
        int start;
    };
    // The interior is width - 2 columns wide. Col -1 centres the text: (30 - 10) / 2 = 10. Col -3
    // right-aligns it: 30 - 10 = 20. Col -2 starts at 0. A text longer than the 9-column interior
    // starts at 0 for every placement, and so does col -7.
    const Case cases[] = {
        {32, -1, 10}, {11, -1, 0}, {32, -2, 0}, {32, -3, 20}, {11, -3, 0}, {32, 5, 5}, {32, -7, 0},
    };
    const char* text = "0123456789";
    for (const Case& c : cases) {
        Window w;
        ASSERT_EQ(wn_create(0, 0, static_cast<int16_t>(c.width - 1), 5, 1, 0, &w), 0);
        wn_paint(&w);
        wn_puts_at(c.col, 2, text, &w);
        // Image row 3 is interior row 2, and image column 1 is the first interior column.
        std::string row = img_text(w, 3, 1, c.width - 2);
        EXPECT_EQ(row.find('0'), static_cast<size_t>(c.start)) << "interior " << c.width - 2 << " col " << c.col;
        wn_destroy(&w);
    }
}

TEST_F(WindowOutput, CoveredCellsGoToTheImageOnly)
{
    pc_test_fill_pattern();
    Window w;
    ASSERT_EQ(wn_create(0, 0, 9, 2, 0, 0, &w), 0);
    // cover holds one count per window cell, row by row across the 10-cell width. With
    // WN_OVERLAPPED set, a cell with a nonzero count is written only to the image.
    for (int x = 0; x < 10; x++) w.cover[1 * 10 + x] = (x % 2) ? 1 : 0;  // odd cells of row 1 covered
    w.cover[1 * 10 + 4] = 0;
    w.flags |= WN_OVERLAPPED;
    const std::string before = pc_test_screen_bytes();
    w.cur_y = 1;
    wn_puts("abcdefghij", &w);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(img_ch(w, x, 1), 'a' + x);
        bool covered = x % 2 == 1;
        // Screen bytes come in character and attribute pairs, 80 cells to a row, so a covered cell
        // keeps the fill pattern's character.
        EXPECT_EQ(pc_test_char(x, 1), covered ? static_cast<uint8_t>(before[2 * (80 + x)]) : 'a' + x) << "column " << x;
    }
    // Without WN_OVERLAPPED the counts are not consulted.
    w.flags &= static_cast<uint16_t>(~WN_OVERLAPPED);
    w.cur_x = 0;
    w.cur_y = 1;
    wn_puts("ABCDEFGHIJ", &w);
    EXPECT_EQ(pc_test_text(1, 0, 9), "ABCDEFGHIJ");
    wn_destroy(&w);
}

TEST_F(WindowOutput, MonochromeScreensMapTheAttribute)
{
    PcRegs r{.ax = 0x0007};
    pc_int10(r);
    con_init();
    Window w;
    ASSERT_EQ(wn_create(0, 0, 9, 2, 0, 0, &w), 0);
    w.attr = 0x1E;
    wn_putc('m', &w);
    // On the monochrome screen the colour attribute 0x1E becomes 0x0F, both in the image and at
    // the monochrome text segment.
    EXPECT_EQ(img_attr(w, 0, 0), 0x0F);
    EXPECT_EQ(con_video, pc_mem(PC_SEG_TEXT_MONO, 0));
    EXPECT_EQ(pc_test_attr(0, 0), 0x0F);
    wn_destroy(&w);
}

TEST_F(WindowOutput, ShadowIsBlackOnTheExistingBackground)
{
    struct Case {
        uint8_t under;
        uint8_t shadow;
    };
    // The shadow keeps the background nibble, blink or bright bit included, and sets the
    // foreground to 0, so 0x9E gives 0x90.
    const Case cases[] = {{0x1E, 0x10}, {0x9E, 0x90}, {0x70, 0x70}, {0x0F, 0x00}};
    for (const Case& c : cases) {
        Window w;
        make_framed(&w);
        w.attr = c.under;
        w.cur_x = 3;
        w.cur_y = 2;
        wn_putc('x', &w);
        w.cur_x = 3;
        wn_put_shadow(0xDF, &w);
        EXPECT_EQ(pc_test_char(14, 8), 0xDF);
        EXPECT_EQ(pc_test_attr(14, 8), c.shadow) << std::hex << int(c.under);
        // wn_put_shadow leaves the cursor where it was and puts back the window's attr and its
        // WN_ADVANCE flag.
        EXPECT_EQ(w.cur_x, 3);
        EXPECT_EQ(w.attr, c.under);
        EXPECT_TRUE(w.flags & WN_ADVANCE);
        wn_destroy(&w);
    }
}

TEST_F(WindowOutput, CellReadersAndVerticalLine)
{
    Window w;
    make_framed(&w);
    w.cur_x = 2;
    w.cur_y = 0;
    wn_vline(3, '|', &w);
    for (int y = 6; y <= 8; y++) EXPECT_EQ(pc_test_char(13, y), '|');
    EXPECT_EQ(pc_test_char(13, 9), ' ');
    // wn_vline leaves the cursor one column right of the line, on the last row it wrote.
    EXPECT_EQ(w.cur_x, 3);
    EXPECT_EQ(w.cur_y, 2);
    w.cur_x = 2;
    EXPECT_EQ(wn_char_at_cursor(&w), '|');
    EXPECT_EQ(wn_attr_at_cursor(&w), 0x4E);
    wn_destroy(&w);
}

TEST_F(WindowOutput, FramesOfEveryStyle)
{
    for (uint16_t style = 1; style <= 5; style++) {
        Window w;
        make_framed(&w, style);
        // Border table order: left, top, right, bottom, then the top-left, top-right, bottom-left
        // and bottom-right corners.
        const uint8_t* t = wn_border_chars[style];
        SCOPED_TRACE(testing::Message() << "style " << style);
        EXPECT_EQ(pc_test_char(10, 5), t[4]);
        EXPECT_EQ(pc_test_char(19, 5), t[5]);
        EXPECT_EQ(pc_test_char(10, 10), t[6]);
        EXPECT_EQ(pc_test_char(19, 10), t[7]);
        for (int x = 11; x <= 18; x++) {
            EXPECT_EQ(pc_test_char(x, 5), t[1]);
            EXPECT_EQ(pc_test_char(x, 10), t[3]);
        }
        for (int y = 6; y <= 9; y++) {
            EXPECT_EQ(pc_test_char(10, y), t[0]);
            EXPECT_EQ(pc_test_char(19, y), t[2]);
            // Frame cells take attribute 0x4F, while interior text uses the window's 0x4E.
            EXPECT_EQ(pc_test_attr(10, y), 0x4F);
            EXPECT_EQ(img_ch(w, 0, y - 5), t[0]);
        }
        EXPECT_EQ(w.cur_x, 0);
        EXPECT_EQ(w.cur_y, 0);
        EXPECT_EQ(w.attr, 0x4E);
        EXPECT_TRUE(w.flags & WN_BORDER);
        wn_destroy(&w);
    }
}

TEST_F(WindowOutput, DoubleFrameOnATenByFourWindow)
{
    Window w;
    ASSERT_EQ(wn_create(0, 0, 9, 3, 2, 0, &w), 0);
    wn_paint(&w);
    EXPECT_EQ(pc_test_text(0, 0, 9), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(pc_test_text(1, 0, 9), "\xBA        \xBA");
    EXPECT_EQ(pc_test_text(2, 0, 9), "\xBA        \xBA");
    EXPECT_EQ(pc_test_text(3, 0, 9), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    wn_destroy(&w);
}

TEST_F(WindowOutput, TitlesAtEveryPlacement)
{
    struct Case {
        int16_t col;
        const char* title;
        const char* top;
    };
    // There are 8 top cells between the corners of this 10-column window. A title that fits at -1
    // is centred, (8 - 2) / 2 = 3 dashes in. Col -2, and also -9, puts the title at column 0 over
    // the corner. Col -3 ends it over the right corner. A positive col counts from the window's
    // left edge.
    const Case cases[] = {
        {-1, "AB",
         "\xDA\xC4\xC4\xC4"
         "AB"
         "\xC4\xC4\xC4\xBF"},
        {-2, "AB", "AB\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
        {-3, "AB",
         "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
         "AB"},
        {3, "AB",
         "\xDA\xC4\xC4"
         "AB"
         "\xC4\xC4\xC4\xC4\xBF"},
        {-9, "AB", "AB\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
        {-1, "12345678",
         "\xDA"
         "12345678"
         "\xBF"},
        {-1, "123456789", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},  // longer than W - 2: left out
        {-1, "", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
    };
    for (const Case& c : cases) {
        Window w;
        ASSERT_EQ(wn_create(0, 0, 9, 3, 1, 0, &w), 0);
        w.title = c.title;
        w.title_col = c.col;
        w.border_attr = 0x3F;
        wn_paint(&w);
        EXPECT_EQ(pc_test_text(0, 0, 9), c.top) << "title \"" << c.title << "\" at " << c.col;
        // Column 4 holds title or frame in every case, and either way it takes border_attr.
        EXPECT_EQ(pc_test_attr(4, 0), 0x3F);
        wn_destroy(&w);
    }
}

TEST_F(WindowOutput, SplitLinesJoinTheFrameAndEachOther)
{
    Window w;
    make_framed(&w, 2);  // double frame, interior rows 0-3, columns 0-7
    w.cur_x = 5;
    w.cur_y = 3;
    w.attr = 0x1E;
    // Interior column 3 is frame column 4, screen column 14. The line gets join characters where
    // it meets the top and bottom frame.
    wn_vsplit(3, 1, &w);  // single vertical line at frame column 4
    EXPECT_EQ(pc_test_char(14, 5), 0xD1);
    EXPECT_EQ(pc_test_char(14, 7), 0xB3);
    EXPECT_EQ(pc_test_char(14, 10), 0xCF);
    wn_hsplit(1, 1, &w);  // single horizontal line at frame row 2
    // Where the horizontal line crosses the vertical one at column 14, a crossing character is
    // drawn, and the ends join the double frame.
    EXPECT_EQ(pc_test_text(7, 10, 19), "\xC7\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xB6");
    // Split lines use the frame attribute rather than w.attr, and they leave the cursor, attr and
    // flags as they were.
    EXPECT_EQ(pc_test_attr(12, 7), 0x4F);
    EXPECT_EQ(w.cur_x, 5);
    EXPECT_EQ(w.cur_y, 3);
    EXPECT_EQ(w.attr, 0x1E);
    EXPECT_TRUE(w.flags & WN_BORDER);
    wn_destroy(&w);

    make_framed(&w, 1);
    wn_hsplit(2, 2, &w);  // double across a single frame
    // A double line drawn across a single frame gets its own end joins, and the later vertical
    // line crosses it at row 8.
    EXPECT_EQ(pc_test_text(8, 10, 19), "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5");
    wn_vsplit(0, 2, &w);
    EXPECT_EQ(pc_test_char(11, 5), 0xD2);
    EXPECT_EQ(pc_test_char(11, 8), 0xCE);
    EXPECT_EQ(pc_test_char(11, 6), 0xBA);
    EXPECT_EQ(pc_test_char(11, 10), 0xD0);
    wn_destroy(&w);
}

TEST_F(WindowOutput, SplitInTheLastRegionRowNeverScrolls)
{
    Window w;
    make_framed(&w, 1);
    fill_rows(&w);
    w.flags |= WN_WRAP;
    wn_hsplit(3, 1, &w);
    // Drawing a split on the last region row does not scroll, even with WN_WRAP set: row a stays
    // at the top.
    EXPECT_EQ(pc_test_text(6, 11, 18), "aaaaaaaa");
    EXPECT_EQ(pc_test_text(9, 10, 19), "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4");
    wn_destroy(&w);
}

}  // namespace
