// window_edit_test.cpp - erasing, cursor motion, the scrolling region, tab
// stops, backspace, and inserting and deleting characters and rows.
#include "window/tests/window_test_support.h"

namespace {

using WindowEdit = WindowTest;

// The framed 10x6 window at (10, 5), interior 8x4, rows holding a, b, c, d.
void make_rows(Window* w)
{
    // This is screen columns 10 to 19 and rows 5 to 10, single-framed with no save-under; painting
    // first puts the frame on the screen.
    ASSERT_EQ(wn_create(10, 5, 19, 10, 1, 0, w), 0);
    wn_paint(w);
    WindowTest::fill_rows(w);
}

// Interior row r of make_rows is screen row 6 + r, columns 11 to 18.
std::string interior_row(int r) { return pc_test_text(6 + r, 11, 18); }

TEST_F(WindowEdit, ErasingKeepsTheCursorAndNeverScrollsPastTheRegion)
{
    struct Case {
        const char* name;
        void (*op)(Window*);
        int16_t x, y;
        const char* rows[4];
    };
    // eol clears from the cursor column to the row's end, and bol clears only the columns before
    // the cursor. eos and bos extend these over the rows below or above. erase_chars clears n
    // cells from the cursor, so 3 at column 3 clears columns 3 to 5.
    const Case cases[] = {
        {"eol", wn_clear_eol, 3, 1, {"aaaaaaaa", "bbb     ", "cccccccc", "dddddddd"}},
        {"eol last row", wn_clear_eol, 3, 3, {"aaaaaaaa", "bbbbbbbb", "cccccccc", "ddd     "}},
        {"line", wn_clear_line, 3, 1, {"aaaaaaaa", "        ", "cccccccc", "dddddddd"}},
        {"bol", wn_clear_bol, 3, 1, {"aaaaaaaa", "   bbbbb", "cccccccc", "dddddddd"}},
        {"bol at 0", wn_clear_bol, 0, 1, {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd"}},
        {"eos", wn_clear_eos, 3, 1, {"aaaaaaaa", "bbb     ", "        ", "        "}},
        {"eos last row", wn_clear_eos, 0, 3, {"aaaaaaaa", "bbbbbbbb", "cccccccc", "        "}},
        {"bos", wn_clear_bos, 3, 1, {"        ", "   bbbbb", "cccccccc", "dddddddd"}},
        {"region", wn_clear_region, 3, 1, {"        ", "        ", "        ", "        "}},
        {"3 chars", [](Window* w) { wn_erase_chars(3, w); }, 3, 1, {"aaaaaaaa", "bbb   bb", "cccccccc", "dddddddd"}},
        {"chars past the end scroll",
         [](Window* w) { wn_erase_chars(20, w); },
         3,
         3,
         {"cccccccc", "ddd     ", "        ", "        "}},
    };
    for (const Case& c : cases) {
        Window w;
        make_rows(&w);
        w.attr = 0x17;
        w.cur_x = c.x;
        w.cur_y = c.y;
        // For 20 cells from column 3 of the last row, 5 are cleared there, then the region scrolls
        // up twice for 8 and 7 more, ending with c, ddd, blank, blank; the cursor still stays at
        // (3, 3).
        c.op(&w);
        for (int r = 0; r < 4; r++) EXPECT_EQ(interior_row(r), c.rows[r]) << c.name << ", row " << r;
        EXPECT_EQ(w.cur_x, c.x) << c.name;
        EXPECT_EQ(w.cur_y, c.y) << c.name;
        // WN_SCROLL still set and the state stack back at 0 show that each operation leaves the
        // flag and the stack as it found them.
        EXPECT_TRUE(w.flags & WN_SCROLL) << c.name;
        EXPECT_EQ(wn_state_stack.top, 0) << c.name;
        wn_destroy(&w);
    }
}

TEST_F(WindowEdit, ClearRegionStaysInTheRegion)
{
    Window w;
    make_rows(&w);
    // Region rows 2 to 3, counted from 1, are interior rows 1 and 2, so rows 0 and 3 stay.
    wn_set_region(2, 3, &w);
    wn_clear_region(&w);
    EXPECT_EQ(interior_row(0), "aaaaaaaa");
    EXPECT_EQ(interior_row(1), "        ");
    EXPECT_EQ(interior_row(2), "        ");
    EXPECT_EQ(interior_row(3), "dddddddd");
    wn_destroy(&w);
}

TEST_F(WindowEdit, GotoAndRegion)
{
    Window w;
    make_rows(&w);  // interior 8 wide, 4 high
    struct Go {
        int16_t row, col;
        int16_t x, y;
    };
    // wn_goto takes row and column counted from 1, so (2, 3) gives cursor (2, 1), and 0 acts as 1.
    // A row past 4 or a column past 8 puts the cursor on the last cell (7, 3) whatever the other
    // value is. Row -4 clamps to the first row, while column 2 still gives x 1.
    const Go gos[] = {{2, 3, 2, 1}, {0, 0, 0, 0}, {4, 8, 7, 3}, {5, 1, 7, 3}, {1, 9, 7, 3}, {-4, 2, 1, 0}};
    for (const Go& g : gos) {
        wn_goto(g.row, g.col, &w);
        EXPECT_EQ(w.cur_x, g.x) << "goto " << g.row << "," << g.col;
        EXPECT_EQ(w.cur_y, g.y) << "goto " << g.row << "," << g.col;
    }

    struct Region {
        int16_t top, bottom;
        bool taken;
    };
    // A region is refused when top exceeds bottom, top is 0, or bottom passes the 4 interior rows;
    // a refused call changes neither the region nor the cursor.
    const Region regions[] = {{3, 2, false}, {0, 3, false}, {2, 5, false}, {2, 4, true}, {4, 4, true}, {1, 4, true}};
    for (const Region& r : regions) {
        w.scroll_top = 9;
        w.scroll_bottom = 9;
        w.cur_x = 5;
        w.cur_y = 2;
        wn_set_region(r.top, r.bottom, &w);
        SCOPED_TRACE(testing::Message() << "region " << r.top << "," << r.bottom);
        if (r.taken) {
            // A region that is taken stores top - 1 and bottom, so scroll_bottom is one past the
            // last row, and the cursor is homed to column 0 of the region's top row.
            EXPECT_EQ(w.scroll_top, r.top - 1);
            EXPECT_EQ(w.scroll_bottom, r.bottom);
            EXPECT_EQ(w.cur_x, 0);
            EXPECT_EQ(w.cur_y, r.top - 1);
        } else {
            EXPECT_EQ(w.scroll_top, 9);
            EXPECT_EQ(w.cur_x, 5);
        }
    }
    wn_destroy(&w);

    Window big;
    ASSERT_EQ(wn_create(0, 0, 79, 24, 1, 0, &big), 0);
    // The same 2 to 5 that the four-row window refused fits the 23-row interior.
    wn_set_region(2, 5, &big);
    EXPECT_EQ(big.scroll_top, 1);
    EXPECT_EQ(big.scroll_bottom, 5);
    EXPECT_EQ(big.cur_x, 0);
    EXPECT_EQ(big.cur_y, 1);
    wn_destroy(&big);
}

TEST_F(WindowEdit, SidewaysMotion)
{
    Window w;
    ASSERT_EQ(wn_create(0, 0, 79, 24, 1, 0, &w), 0);  // interior 78 columns
    struct Case {
        bool right;
        int16_t count, from, to;
    };
    // Moving right stops at the last interior column, 77 (72 + 5, and 0 + 100), and a count of 0
    // or below moves one column, as 10 to 11 shows. Moving left stops at 0 and also treats 0 as 1.
    const Case cases[] = {
        {true, 5, 70, 75}, {true, 5, 72, 77}, {true, 0, 10, 11}, {true, -3, 10, 11}, {true, 100, 0, 77},
        {false, 3, 5, 2},  {false, 3, 3, 0},  {false, 3, 2, 0},  {false, 0, 4, 3},
    };
    for (const Case& c : cases) {
        w.cur_x = c.from;
        if (c.right)
            wn_cursor_right(c.count, &w);
        else
            wn_cursor_left(c.count, &w);
        EXPECT_EQ(w.cur_x, c.to) << (c.right ? "right " : "left ") << c.count << " from " << c.from;
    }
    wn_destroy(&w);
}

TEST_F(WindowEdit, UpAndDownScrollAtTheRegionEnds)
{
    Window w;
    make_rows(&w);
    w.cur_x = 4;
    w.cur_y = 1;
    // Down 2 from row 1 reaches the bottom row, 3, without scrolling.
    wn_cursor_down(2, &w);
    EXPECT_EQ(w.cur_y, 3);
    EXPECT_EQ(interior_row(0), "aaaaaaaa");
    // Moving down at the bottom row scrolls the region up one instead, blanking the last row, and
    // the cursor stays put.
    wn_cursor_down(1, &w);
    EXPECT_EQ(w.cur_y, 3);
    EXPECT_EQ(interior_row(0), "bbbbbbbb");
    EXPECT_EQ(interior_row(3), "        ");
    // Up 3 from row 3 reaches row 0 without scrolling.
    wn_cursor_up(3, &w);
    EXPECT_EQ(w.cur_y, 0);
    EXPECT_EQ(interior_row(0), "bbbbbbbb");
    wn_cursor_up(0, &w);  // counts as 1: scrolls down
    EXPECT_EQ(w.cur_y, 0);
    EXPECT_EQ(interior_row(0), "        ");
    EXPECT_EQ(interior_row(1), "bbbbbbbb");
    // None of the vertical moves here changes the column.
    EXPECT_EQ(w.cur_x, 4);
    wn_destroy(&w);
}

TEST_F(WindowEdit, Backspace)
{
    struct Case {
        uint16_t flags;
        int16_t count, from, to;
        const char* row;
    };
    // With WN_ADVANCE and WN_DESTRUCTIVE_BS, each step moves left and blanks the cell it lands on,
    // stopping at 0, so 3 from column 2 blanks columns 0 and 1. Without the destructive flag only
    // the cursor moves. A count of 0 does nothing, unlike cursor motion. Without WN_ADVANCE the
    // blank still lands left of the cursor, but the cursor ends one further left: 5 goes to 3, and
    // 1 goes to 0.
    const Case cases[] = {
        {WN_ADVANCE | WN_DESTRUCTIVE_BS, 1, 5, 4, "bbbb bbb"},
        {WN_ADVANCE, 1, 5, 4, "bbbbbbbb"},
        {WN_ADVANCE | WN_DESTRUCTIVE_BS, 3, 2, 0, "  bbbbbb"},
        {WN_ADVANCE | WN_DESTRUCTIVE_BS, 1, 0, 0, "bbbbbbbb"},
        {WN_ADVANCE | WN_DESTRUCTIVE_BS, 0, 5, 5, "bbbbbbbb"},
        {WN_DESTRUCTIVE_BS, 1, 5, 3, "bbbb bbb"},
        {WN_DESTRUCTIVE_BS, 1, 1, 0, " bbbbbbb"},
    };
    for (const Case& c : cases) {
        Window w;
        make_rows(&w);
        // Only the two flag bits under test are replaced; the rest of wn_create's flags stay.
        w.flags = static_cast<uint16_t>((w.flags & ~(WN_ADVANCE | WN_DESTRUCTIVE_BS)) | c.flags);
        w.cur_x = c.from;
        w.cur_y = 1;
        wn_backspace(c.count, &w);
        EXPECT_EQ(w.cur_x, c.to) << "flags " << std::hex << c.flags << std::dec << " count " << c.count << " from "
                                 << c.from;
        EXPECT_EQ(interior_row(1), c.row) << "flags " << std::hex << c.flags << std::dec << " from " << c.from;
        wn_destroy(&w);
    }
}

TEST_F(WindowEdit, TabStops)
{
    Window w;
    ASSERT_EQ(wn_create(0, 0, 79, 24, 1, 0, &w), 0);  // interior 78 columns
    // This sets stops every 8 columns from 0 on the 78-column interior: 0, 8, and so on up to 72.
    wn_tabs_every(8, &w);
    struct Case {
        bool forward;
        int16_t count, from, to;
    };
    // Going forward past the last stop goes to the last column (75 to 77) and stays there from 77.
    // Going back before the first stop goes to 0. Back 2 from 17 passes 16 and ends on 8. A count
    // of 0 leaves the cursor where it is.
    const Case every8[] = {
        {true, 1, 0, 8},   {true, 1, 75, 77}, {true, 2, 0, 16},  {true, 1, 8, 16}, {true, 1, 77, 77}, {true, 1, 71, 72},
        {false, 1, 10, 8}, {false, 1, 3, 0},  {false, 2, 17, 8}, {false, 1, 0, 0}, {true, 0, 5, 5},
    };
    for (const Case& c : every8) {
        w.cur_x = c.from;
        if (c.forward)
            wn_tab_forward(c.count, &w);
        else
            wn_tab_back(c.count, &w);
        EXPECT_EQ(w.cur_x, c.to) << (c.forward ? "forward " : "back ") << c.count << " from " << c.from;
    }
    w.cur_x = 5;
    wn_tab_set(&w);
    w.cur_x = 8;
    // Setting a stop at 5 and clearing the one at 8 makes the next forward stops 5 and then 16.
    wn_tab_clear(&w);
    w.cur_x = 0;
    wn_tab_forward(1, &w);
    EXPECT_EQ(w.cur_x, 5);
    wn_tab_forward(1, &w);
    EXPECT_EQ(w.cur_x, 16);
    // With no stops at all, forward runs to the last column and back runs to the first.
    wn_tabs_clear(&w);
    w.cur_x = 0;
    wn_tab_forward(1, &w);
    EXPECT_EQ(w.cur_x, 77);
    wn_tab_back(1, &w);
    EXPECT_EQ(w.cur_x, 0);
    wn_tabs_every(1, &w);  // every column
    w.cur_x = 3;
    // With every column a stop, one tab moves one column.
    wn_tab_forward(1, &w);
    EXPECT_EQ(w.cur_x, 4);

    // A width below 1 is refused: the stops set before it stay, all of them.
    wn_tabs_every(10, &w);
    w.cur_x = 7;
    wn_tab_set(&w);
    // This copies all 78 stops: the ones every 10 columns plus the one at 7.
    const std::vector<uint8_t> before(w.tabs, w.tabs + 78);
    // Widths from 0 down to INT16_MIN each leave the table unchanged byte for byte.
    for (int16_t n : {0, -1, -8, INT16_MIN}) {
        wn_tabs_every(n, &w);
        EXPECT_EQ(std::vector<uint8_t>(w.tabs, w.tabs + 78), before) << "width " << n;
    }
    w.cur_x = 0;
    wn_tab_forward(1, &w);
    EXPECT_EQ(w.cur_x, 7);
    wn_tab_forward(1, &w);
    EXPECT_EQ(w.cur_x, 10);
    wn_destroy(&w);
}

TEST_F(WindowEdit, InsertAndDeleteCharacters)
{
    struct Case {
        int16_t mode;
        uint8_t ch;
        int16_t n, at;
        const char* row;
    };
    // Mode 0 inserts n copies of ch at the cursor and pushes the row's end out, so 3 blanks at 2
    // lose HIJ. Mode 1 deletes n cells and fills the row's end with ch. Inserting 8 at column 2
    // fills the 8 cells left; 9 is more than that, so the row stays as it was; an n of 0 does
    // nothing.
    const Case cases[] = {
        {0, ' ', 3, 2, "AB   CDEFG"}, {1, ' ', 3, 2, "ABFGHIJ   "}, {1, '.', 3, 2, "ABFGHIJ..."},
        {0, '.', 8, 2, "AB........"}, {0, '.', 9, 2, "ABCDEFGHIJ"},  // fewer than n cells left: nothing happens
        {1, '.', 1, 9, "ABCDEFGHI."}, {0, '.', 0, 4, "ABCDEFGHIJ"},
    };
    for (const Case& c : cases) {
        Window w;
        ASSERT_EQ(wn_create(0, 0, 11, 3, 1, 0, &w), 0);  // interior 10x2
        wn_paint(&w);
        w.attr = 0x1E;
        wn_puts("ABCDEFGHIJ", &w);
        w.cur_x = c.at;
        w.cur_y = 0;
        w.attr = 0x70;
        // w.attr is 70h during the shift, yet the checks below find 1Eh on every cell.
        wn_shift_chars(c.mode, c.ch, c.n, &w);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " n " << c.n << " at " << c.at);
        EXPECT_EQ(pc_test_text(1, 1, 10), c.row);
        EXPECT_EQ(img_text(w, 1, 1, 10), c.row);
        for (int x = 1; x <= 10; x++) EXPECT_EQ(pc_test_attr(x, 1), 0x1E) << "filled cells keep the moved attributes";
        // The frame sides at columns 0 and 11 are untouched.
        EXPECT_EQ(pc_test_char(0, 1), 0xB3);
        EXPECT_EQ(pc_test_char(11, 1), 0xB3);
        EXPECT_EQ(w.cur_x, c.at);
        wn_destroy(&w);
    }
}

TEST_F(WindowEdit, InsertAtColumnTenOfAFullRow)
{
    Window w;
    ASSERT_EQ(wn_create(0, 0, 79, 24, 1, 0, &w), 0);
    wn_paint(&w);
    std::string letters;
    for (int i = 0; i < 78; i++) letters += static_cast<char>('A' + i % 26);
    wn_puts(letters.c_str(), &w);
    w.cur_x = 10;
    w.cur_y = 0;
    wn_shift_chars(0, ' ', 3, &w);
    // Inserting 3 at column 10 of a full 78-cell row keeps 10 + 65 letters and drops the last 3.
    EXPECT_EQ(pc_test_text(1, 1, 78), letters.substr(0, 10) + "   " + letters.substr(10, 65));
    wn_destroy(&w);
}

TEST_F(WindowEdit, InsertAndDeleteRows)
{
    struct Case {
        int16_t mode;
        uint8_t ch;
        int16_t n, at;
        const char* rows[4];
    };
    // For rows, mode 1 inserts and mode 0 deletes, the reverse of wn_shift_chars. Inserting at row
    // 0 pushes d out. Deleting 2 at row 1 pulls d up and fills the bottom two rows with ch.
    // Inserting 3 rows at row 2 needs more than the 2 rows left, so nothing changes, while 4 at
    // row 0 fit exactly.
    const Case cases[] = {
        {1, ' ', 1, 0, {"        ", "aaaaaaaa", "bbbbbbbb", "cccccccc"}},
        {1, '-', 2, 1, {"aaaaaaaa", "--------", "--------", "bbbbbbbb"}},
        {0, ' ', 2, 1, {"aaaaaaaa", "dddddddd", "        ", "        "}},
        {0, '=', 1, 3, {"aaaaaaaa", "bbbbbbbb", "cccccccc", "========"}},
        {1, ' ', 3, 2, {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd"}},  // fewer than n rows left
        {1, ' ', 4, 0, {"        ", "        ", "        ", "        "}},
    };
    for (const Case& c : cases) {
        Window w;
        make_rows(&w);
        w.attr = 0x2F;
        w.cur_x = 5;
        w.cur_y = c.at;
        wn_shift_lines(c.mode, c.ch, c.n, &w);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " n " << c.n << " at " << c.at);
        for (int r = 0; r < 4; r++) EXPECT_EQ(interior_row(r), c.rows[r]) << "row " << r;
        // The frame's top, bottom and sides stay, and so does the cursor.
        EXPECT_EQ(pc_test_text(5, 10, 19), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
        EXPECT_EQ(pc_test_char(10, 7), 0xB3);
        EXPECT_EQ(pc_test_char(19, 8), 0xB3);
        EXPECT_EQ(pc_test_text(10, 10, 19), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
        EXPECT_EQ(w.cur_x, 5);
        EXPECT_EQ(w.cur_y, c.at);
        wn_destroy(&w);
    }
}

TEST_F(WindowEdit, InsertedRowsTakeTheMappedAttributeOnMonochrome)
{
    // Setting mode 7 and then calling con_init puts the console on a monochrome screen.
    PcRegs r{.ax = 0x0007};
    pc_int10(r);
    con_init();
    Window w;
    make_rows(&w);
    w.attr = 0x1E;
    wn_shift_lines(1, ' ', 1, &w);
    // On that screen, w.attr 1Eh becomes 0Fh in the inserted row, both in the image at frame cell
    // (1, 1) and on the screen at (11, 6).
    EXPECT_EQ(img_attr(w, 1, 1), 0x0F);
    EXPECT_EQ(pc_test_attr(11, 6), 0x0F);
    wn_destroy(&w);
}

}  // namespace
