// window_copy_test.cpp - screen copies with and without cover counts, row
// and column redraws, scrolling, and the hardware cursor.
#include "window/tests/window_test_support.h"

namespace {

using WindowCopy = WindowTest;

// An unframed 6x3 window at (2, 1) whose image holds 'a'.. and attribute 1Fh.
void make_lettered(Window* w)
{
    // The window spans screen columns 2 to 7 and rows 1 to 3, so its image holds 18 cells.
    ASSERT_EQ(wn_create(2, 1, 7, 3, 0, 0, w), 0);
    // The image holds two bytes per cell, row by row over the six-cell-wide frame, so cell i sits
    // at row i / 6, column i % 6: the rows read abcdef, ghijkl, mnopqr.
    for (int i = 0; i < 18; i++) {
        w->image[2 * i] = static_cast<uint8_t>('a' + i);
        w->image[2 * i + 1] = 0x1F;
    }
}

TEST_F(WindowCopy, ImageToScreenIgnoresCountsWhenNotOverlapped)
{
    Window w;
    make_lettered(&w);
    // Every cover count is 1, but WN_OVERLAPPED is clear, so wn_copy(1, 0) (image to screen)
    // writes all 18 cells regardless.
    std::memset(w.cover, 1, 18);
    wn_copy(1, 0, &w);
    // pc_test_text takes a row and then a first and last column: screen row 1, columns 2 to 7, is
    // frame row 0.
    EXPECT_EQ(pc_test_text(1, 2, 7), "abcdef");
    EXPECT_EQ(pc_test_text(3, 2, 7), "mnopqr");
    EXPECT_EQ(pc_test_attr(7, 3), 0x1F);
    // Column 8 lies just right of the window and stays blank.
    EXPECT_EQ(pc_test_char(8, 1), ' ');
    wn_destroy(&w);
}

TEST_F(WindowCopy, CoveredCellsUntouchedInBothDirections)
{
    pc_test_fill_pattern();
    const std::string before = pc_test_screen_bytes();
    Window w;
    make_lettered(&w);
    w.flags |= WN_OVERLAPPED;
    w.cover[1 * 6 + 2] = 1;  // frame cell (2, 1): screen (4, 2)
    w.cover[2 * 6 + 5] = 3;  // frame cell (5, 2): screen (7, 3)
    wn_copy(1, 0, &w);
    // The snapshot holds two bytes per screen cell over 80 columns, so the character at (x, y) is
    // at 2 * (y * 80 + x); both covered cells keep the pattern.
    EXPECT_EQ(pc_test_char(4, 2), static_cast<uint8_t>(before[2 * (2 * 80 + 4)]));
    EXPECT_EQ(pc_test_char(7, 3), static_cast<uint8_t>(before[2 * (3 * 80 + 7)]));
    // Uncovered neighbours still get the image: on screen row 2, columns 2 and 3 are frame cells
    // (0, 1) and (1, 1), and columns 5 to 7 are (3, 1) to (5, 1).
    EXPECT_EQ(pc_test_text(2, 2, 3), "gh");
    EXPECT_EQ(pc_test_text(2, 5, 7), "jkl");

    // Screen to image: the covered cells keep what the image held.
    pc_test_fill_pattern();
    // The refill gives the same pattern as before, and wn_copy(0, 0) reads the screen into the
    // image.
    wn_copy(0, 0, &w);
    EXPECT_EQ(img_ch(w, 2, 1), 'i');
    EXPECT_EQ(img_ch(w, 5, 2), 'r');
    // Frame cell (0, 0) lies at screen (2, 1) and took the pattern byte found there.
    EXPECT_EQ(img_ch(w, 0, 0), static_cast<uint8_t>(before[2 * (1 * 80 + 2)]));
    // And to the save-under buffer the same way.
    wn_copy(0, 1, &w);
    // The save-under buffer starts zeroed, so the covered cell (2, 1) stays 0 while its neighbour
    // (3, 1) takes the byte at screen (5, 2).
    EXPECT_EQ(w.save_under[2 * (1 * 6 + 2)], 0);
    EXPECT_EQ(w.save_under[2 * (1 * 6 + 3)], static_cast<uint8_t>(before[2 * (2 * 80 + 5)]));
    wn_destroy(&w);
}

TEST_F(WindowCopy, RowAndColumnRedraws)
{
    Window w;
    make_lettered(&w);
    w.flags |= WN_OVERLAPPED;
    w.cover[1 * 6 + 4] = 1;
    // Frame row 1 is screen row 2. Its covered cell at frame column 4 (screen column 6) keeps the
    // blank, and screen row 1 is never drawn.
    wn_redraw_row(1, &w);
    EXPECT_EQ(pc_test_text(1, 2, 7), "      ");
    EXPECT_EQ(pc_test_text(2, 2, 7), "ghij l");
    // Frame column 4 is screen column 6: rows 1 and 3 get 'e' and 'q', the covered row 2 stays
    // blank, and column 5 is untouched.
    wn_redraw_column(4, &w);
    EXPECT_EQ(pc_test_char(6, 1), 'e');
    EXPECT_EQ(pc_test_char(6, 2), ' ') << "covered";
    EXPECT_EQ(pc_test_char(6, 3), 'q');
    EXPECT_EQ(pc_test_char(5, 3), ' ');
    // Rows and columns outside the window are ignored.
    wn_redraw_row(3, &w);
    wn_redraw_column(-1, &w);
    // Row 3 would be screen row 4, just below the three-row window, and that row stays blank.
    EXPECT_EQ(pc_test_char(2, 4), ' ');
    wn_destroy(&w);
}

TEST_F(WindowCopy, CellAddresses)
{
    Window w;
    ASSERT_EQ(wn_create(10, 5, 19, 10, 1, 0, &w), 0);
    w.cur_x = 3;
    w.cur_y = 2;
    uint8_t *s, *i, *c;
    wn_cell_addrs(&w, &s, &i, &c);
    // With a frame, the cursor is offset by one in each direction: screen column 10 + 1 + 3 = 14
    // and row 5 + 1 + 2 = 8. The image and cover use frame cell (4, 3) on a ten-cell row, and the
    // image has two bytes per cell.
    EXPECT_EQ(s, con_video + 2 * (8 * 80 + 14));
    EXPECT_EQ(i, w.image + 2 * (3 * 10 + 4));
    EXPECT_EQ(c, w.cover + 3 * 10 + 4);
    w.flags &= static_cast<uint16_t>(~WN_BORDER);
    // Without WN_BORDER the same cursor maps to screen (13, 7) and frame cell (3, 2).
    EXPECT_EQ(wn_screen_addr(&w), con_video + 2 * (7 * 80 + 13));
    EXPECT_EQ(wn_image_addr(&w), w.image + 2 * (2 * 10 + 3));
    EXPECT_EQ(wn_cover_addr(&w), w.cover + 2 * 10 + 3);
    wn_destroy(&w);
}

TEST_F(WindowCopy, ScrollMovesTheRegionInsideTheFrame)
{
    Window w;
    ASSERT_EQ(wn_create(10, 5, 19, 10, 1, 0, &w), 0);  // 10x6, interior 8x4
    wn_paint(&w);
    fill_rows(&w);
    w.attr = 0x2A;
    // Direction 0 scrolls the interior up: row a leaves, b to d move up, and the new bottom row is
    // blank in the w.attr current at the call (2Ah). The frame rows and sides stay.
    wn_scroll(0, &w);
    EXPECT_EQ(pc_test_text(6, 10, 19),
              "\xB3"
              "bbbbbbbb"
              "\xB3");
    EXPECT_EQ(pc_test_text(7, 11, 18), "cccccccc");
    EXPECT_EQ(pc_test_text(8, 11, 18), "dddddddd");
    EXPECT_EQ(pc_test_text(9, 10, 19), "\xB3        \xB3");
    EXPECT_EQ(pc_test_attr(11, 9), 0x2A);
    EXPECT_EQ(pc_test_text(5, 10, 19), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(pc_test_text(10, 10, 19), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");

    // Direction 1 scrolls down: the top row is blanked, and b and d land one row lower.
    wn_scroll(1, &w);
    EXPECT_EQ(pc_test_text(6, 11, 18), "        ");
    EXPECT_EQ(pc_test_text(7, 11, 18), "bbbbbbbb");
    EXPECT_EQ(pc_test_text(9, 11, 18), "dddddddd");
    wn_destroy(&w);
}

TEST_F(WindowCopy, ScrollHonoursTheRegionAndTheFlag)
{
    Window w;
    ASSERT_EQ(wn_create(0, 0, 7, 5, 0, 0, &w), 0);  // unframed 8x6
    fill_rows(&w);
    wn_copy(1, 0, &w);
    // With WN_SCROLL clear, neither direction moves anything.
    w.flags &= static_cast<uint16_t>(~WN_SCROLL);
    const std::string before = pc_test_screen_bytes();
    wn_scroll(0, &w);
    wn_scroll(1, &w);
    EXPECT_EQ(pc_test_screen_bytes(), before) << "WN_SCROLL clear: nothing moves";

    w.flags |= WN_SCROLL;
    // scroll_bottom is one past the region's last row, so 1 and 4 move rows 1 to 3: b leaves, row
    // 3 is blanked, and rows 0, 4 and 5 stay.
    w.scroll_top = 1;
    w.scroll_bottom = 4;
    wn_scroll(0, &w);
    const char* rows[] = {"aaaaaaaa", "cccccccc", "dddddddd", "        ", "eeeeeeee", "ffffffff"};
    for (int y = 0; y < 6; y++) EXPECT_EQ(pc_test_text(y, 0, 7), rows[y]) << "row " << y;
    wn_destroy(&w);
}

TEST_F(WindowCopy, ScrollLeavesCoveredCellsAlone)
{
    pc_test_fill_pattern();
    Window w;
    ASSERT_EQ(wn_create(0, 0, 7, 3, 0, 0, &w), 0);
    fill_rows(&w);
    const uint8_t covered = pc_test_char(3, 1);
    w.flags |= WN_OVERLAPPED;
    // The cover index is row * 8 + column in this eight-cell-wide window, so this marks cell (3,
    // 1).
    w.cover[1 * 8 + 3] = 1;
    wn_scroll(0, &w);
    // The covered screen cell keeps its pattern, while the image underneath scrolls fully and row
    // 1 takes c; the uncovered neighbour (4, 1) shows it.
    EXPECT_EQ(pc_test_char(3, 1), covered);
    EXPECT_EQ(img_ch(w, 3, 1), 'c');
    EXPECT_EQ(pc_test_char(4, 1), 'c');
    wn_destroy(&w);
}

TEST_F(WindowCopy, CursorHideRestoreAndPlacement)
{
    wn_cursor_set(12, 7);
    int16_t col = -1, row = -1;
    wn_cursor_get(&col, &row);
    EXPECT_EQ(col, 12);
    EXPECT_EQ(row, 7);
    wn_cursor_hide();
    // Hiding parks the cursor at row 50, column 0, and restoring brings back the position set
    // before.
    EXPECT_EQ(pc_vga.cursor_row, 50);
    EXPECT_EQ(pc_vga.cursor_col, 0);
    wn_cursor_restore();
    EXPECT_EQ(pc_vga.cursor_col, 12);
    EXPECT_EQ(pc_vga.cursor_row, 7);

    Window w;
    ASSERT_EQ(wn_create(10, 5, 19, 10, 1, 0, &w), 0);
    w.cur_x = 2;
    w.cur_y = 3;
    wn_cursor_to_window(&w);
    // Framed, cursor (2, 3) lands on screen column 10 + 1 + 2 = 13 and row 5 + 1 + 3 = 9;
    // unframed, it lands on (12, 8).
    EXPECT_EQ(pc_vga.cursor_col, 13);
    EXPECT_EQ(pc_vga.cursor_row, 9);
    w.flags &= static_cast<uint16_t>(~WN_BORDER);
    wn_cursor_to_window(&w);
    EXPECT_EQ(pc_vga.cursor_col, 12);
    EXPECT_EQ(pc_vga.cursor_row, 8);
    wn_destroy(&w);
}

TEST_F(WindowCopy, CursorShapesByScreenKind)
{
    struct Case {
        uint8_t mode;
        int16_t shape;
        uint16_t cx;
    };
    const Case cases[] = {
        {3, 0, 0x0607}, {3, 1, 0x0407}, {3, 2, 0x0107}, {7, 0, 0x090A}, {7, 1, 0x060A}, {7, 2, 0x010A}, {2, 2, 0x010A},
    };
    for (const Case& c : cases) {
        PcRegs r{.ax = c.mode};
        pc_int10(r);
        con_init();
        wn_cursor_shape(c.shape);
        EXPECT_EQ(pc_vga.cursor_shape, c.cx) << "mode " << int(c.mode) << " shape " << c.shape;
    }
    // Shape 3 is not one of 0 to 2, so the mode 2 shape from the last case stays.
    wn_cursor_shape(3);
    EXPECT_EQ(pc_vga.cursor_shape, 0x010A) << "an unknown shape changes nothing";
}

}  // namespace
