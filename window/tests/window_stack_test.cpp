// window_stack_test.cpp - the window stack on fixed examples: cover counts
// and flags of overlapping windows, output into covered cells, removing,
// raising, rectangle relations, the window at a cell, and moves at the edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/tests/window_test_support.h"
#include "window/window_stack.h"

namespace {

// Tests the window stack on small fixed layouts, checking cover counts, cover flags, links and
// screen cells after each operation. SetUp paints a known pattern and keeps a byte copy of it, so
// any cell can later be compared with the screen from before, with a window's image, or with a
// window's blank. TearDown removes windows from the top until the stack is empty, so a test that
// fails half-way still leaves nothing linked. The helpers pack a cell as character in the low byte
// and attribute in the high byte, which is why blanks appear as values like 0x2E20.
class StackTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        pc_test_fill_pattern();
        // Taken right after the fill and before any window opens, so pattern_cell always gives the
        // screen as it was before the test.
        pattern = pc_test_screen_bytes();
    }
    void TearDown() override
    {
        while (wn_top_window != nullptr) wn_remove(wn_top_window);
        WindowTest::TearDown();
    }
    // A borderless window with its save-under as asked, pushed.
    static void open(Window* w, int16_t l, int16_t t, int16_t r, int16_t b, uint16_t save = 1, uint16_t attr = 0x1F)
    {
        // An ASSERT inside a void helper only returns from open; the calling test goes on, so
        // callers wanting to stop must wrap it.
        ASSERT_EQ(wn_create(l, t, r, b, 0, save, w), 0);
        w->attr = attr;
        wn_push(w);
    }
    static int count_at(const Window& w, int x, int y)
    {
        // The cover array is row-major over the window's own rectangle, one entry per cell; e.g.
        // for a window at (20,5) that is 40 wide, cell (25,7) is entry 2*40+5 = 85. Only cells
        // inside the rectangle are valid.
        return w.cover[(y - w.rect.top) * w.width + (x - w.rect.left)];
    }
    // Every cover count of w: 1 inside [l..r] x [t..b] (screen cells), 0 elsewhere.
    static testing::AssertionResult counts_are(const Window& w, int l, int t, int r, int b)
    {
        for (int y = w.rect.top; y <= w.rect.bottom; y++)
            for (int x = w.rect.left; x <= w.rect.right; x++) {
                // Called with -1 for every bound, the region is the single cell (-1,-1), which no
                // on-screen window holds, so the check means every count is 0.
                int want = (x >= l && x <= r && y >= t && y <= b) ? 1 : 0;
                if (count_at(w, x, y) != want)
                    return testing::AssertionFailure()
                           << "count at " << x << "," << y << " is " << count_at(w, x, y) << ", want " << want;
            }
        return testing::AssertionSuccess();
    }
    // Only the three cover bits are compared, so a border or any other flag does not upset the
    // checks.
    static uint16_t cover_flags(const Window& w) { return w.flags & (WN_COVERED | WN_PARTLY_COVERED | WN_OVERLAPPED); }
    uint16_t pattern_cell(int x, int y) const
    {
        // The copy stores two bytes per cell, character then attribute, in rows of con_columns
        // cells.
        size_t at = 2 * (static_cast<size_t>(y) * con_columns + x);
        // Each byte is cast to uint8_t first so a char above 0x7F does not sign-extend into the
        // high byte.
        return static_cast<uint16_t>(static_cast<uint8_t>(pattern[at]) | static_cast<uint8_t>(pattern[at + 1]) << 8);
    }
    static uint16_t screen_cell(int x, int y)
    {
        return static_cast<uint16_t>(pc_test_char(x, y) | pc_test_attr(x, y) << 8);
    }
    static uint16_t image_cell(const Window& w, int x, int y)
    {
        // img_ch and img_attr take coordinates relative to the window, so the screen coordinates
        // are shifted by the window's top-left corner here.
        return static_cast<uint16_t>(img_ch(w, x - w.rect.left, y - w.rect.top) |
                                     img_attr(w, x - w.rect.left, y - w.rect.top) << 8);
    }
    std::string pattern;
    // Windows live in the fixture so that TearDown can take off whatever a test left on the stack.
    Window win[6] = {};
};

TEST_F(StackTest, DisjointWindowLeavesOthersUncounted)
{
    Window& a = win[0];
    Window& b = win[1];
    open(&a, 0, 0, 9, 4);
    open(&b, 20, 10, 29, 14);
    // A lies below B but shares no cell with it, so every count of A stays 0.
    EXPECT_TRUE(counts_are(a, -1, -1, -1, -1));
    EXPECT_EQ(cover_flags(a), 0);
    EXPECT_EQ(cover_flags(b), 0);
    EXPECT_EQ(wn_count, 2);
    EXPECT_EQ(wn_bottom, &a);
    EXPECT_EQ(wn_top_window, &b);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.prev, &a);
}

TEST_F(StackTest, OverlappingWindowsCountsFlagsAndCoveredOutput)
{
    Window& a = win[0];
    Window& b = win[1];
    open(&a, 0, 0, 39, 9, 1, 0x1F);
    open(&b, 20, 5, 59, 14, 1, 0x2E);
    EXPECT_TRUE(counts_are(a, 20, 5, 39, 9));
    EXPECT_TRUE(counts_are(b, -1, -1, -1, -1));
    // B covers one corner of A, so A is partly covered and overlapped but not wholly covered.
    EXPECT_EQ(cover_flags(a), WN_PARTLY_COVERED | WN_OVERLAPPED);
    EXPECT_EQ(cover_flags(b), 0);

    // Writing into a covered cell of A changes A's image only.
    a.cur_x = 25;
    a.cur_y = 7;
    const uint16_t under = screen_cell(25, 7);
    // Cell (25,7) lies under B, so only A's image takes the character and the screen keeps showing
    // B.
    wn_putc('Z', &a);
    EXPECT_EQ(img_ch(a, 25, 7), 'Z');
    EXPECT_EQ(screen_cell(25, 7), under);
    // B's image starts as blanks in B's attribute, so 0x2E20 shows there.
    EXPECT_EQ(under, 0x2E20) << "B's blank shows";
    // A visible cell of A reaches the screen.
    a.cur_x = 5;
    a.cur_y = 2;
    wn_putc('Y', &a);
    EXPECT_EQ(screen_cell(5, 2), 0x1F00 | 'Y');
}

TEST_F(StackTest, RemovingRepaintsFromImagesAndSaveUnder)
{
    // Both passes reuse win[0] and win[1]; each pass removes both windows before the next one
    // opens them again.
    for (uint16_t save : {1, 0}) {
        SCOPED_TRACE(save ? "B with save-under" : "B without save-under");
        Window& a = win[0];
        Window& b = win[1];
        open(&a, 0, 0, 39, 9, 1, 0x1F);
        open(&b, 20, 5, 59, 14, save, 0x2E);
        a.cur_x = 25;
        a.cur_y = 7;
        wn_putc('Z', &a);
        // Returns 1 for a window that was on the stack; a window never pushed gives 0.
        EXPECT_EQ(wn_remove(&b), 1);
        EXPECT_EQ(wn_count, 1);
        EXPECT_EQ(wn_top_window, &a);
        EXPECT_EQ(a.next, nullptr);
        EXPECT_EQ(cover_flags(a), 0);
        EXPECT_TRUE(counts_are(a, -1, -1, -1, -1));
        for (int y = 0; y < con_rows; y++)
            for (int x = 0; x < con_columns; x++) {
                uint16_t want;
                if (x <= 39 && y <= 9)
                    want = image_cell(a, x, y);
                else if (x >= 20 && x <= 59 && y >= 5 && y <= 14)
                    want = save ? pattern_cell(x, y) : 0x2E20;
                else
                    want = pattern_cell(x, y);
                ASSERT_EQ(screen_cell(x, y), want) << "cell " << x << "," << y;
            }
        // The character written while A was covered now shows, because A's part of the screen is
        // repainted from A's image.
        EXPECT_EQ(pc_test_char(25, 7), 'Z');
        wn_remove(&a);
        if (save)
            EXPECT_TRUE(pc_test_screen_bytes() == pattern) << "the screen as it was before both windows";
        else
            EXPECT_EQ(screen_cell(50, 12), 0x2E20) << "nothing brings back what B covered alone";
        EXPECT_EQ(wn_count, 0);
        EXPECT_EQ(wn_bottom, nullptr);
        EXPECT_EQ(wn_top_window, nullptr);
    }
}

TEST_F(StackTest, RaisingACoveredWindow)
{
    Window& a = win[0];
    Window& b = win[1];
    open(&a, 0, 0, 39, 9, 1, 0x1F);
    open(&b, 20, 5, 59, 14, 1, 0x2E);
    a.cur_x = 25;
    a.cur_y = 7;
    wn_putc('Z', &a);
    // Returns 1 here because A was covered by B when raised.
    EXPECT_EQ(wn_raise(&a), 1);
    EXPECT_EQ(wn_top_window, &a);
    EXPECT_EQ(wn_bottom, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.prev, &b);
    EXPECT_EQ(b.prev, nullptr);
    EXPECT_EQ(a.next, nullptr);
    for (int y = 0; y <= 9; y++)
        for (int x = 0; x <= 39; x++) ASSERT_EQ(screen_cell(x, y), image_cell(a, x, y)) << x << "," << y;
    EXPECT_TRUE(counts_are(b, 20, 5, 39, 9));
    EXPECT_TRUE(counts_are(a, -1, -1, -1, -1));
    EXPECT_EQ(cover_flags(b), WN_PARTLY_COVERED | WN_OVERLAPPED);
    EXPECT_EQ(cover_flags(a), 0);
    EXPECT_EQ(wn_raise(&a), 0) << "already on top";

    // A window nothing covers is only relinked and its frame redrawn.
    Window& c = win[2];
    open(&c, 70, 20, 79, 24);
    EXPECT_EQ(wn_raise(&b), 1);
    EXPECT_EQ(wn_raise(&a), 1);
    // Before this, raising B over A and then A over B left the order C, B, A. C is covered by
    // nothing, so the call returns 0, yet the walk below shows it was still moved to the top.
    ASSERT_EQ(wn_raise(&c), 0);
    Window* w = wn_bottom;
    for (Window* want : {&b, &a, &c}) {
        ASSERT_EQ(w, want);
        w = w->next;
    }
    EXPECT_EQ(wn_top_window, &c);
}

TEST_F(StackTest, ContainedWindowFlags)
{
    Window& outer = win[0];
    Window& inner = win[1];
    Window& big = win[2];
    open(&outer, 10, 5, 50, 20);
    open(&inner, 20, 8, 30, 12);
    EXPECT_EQ(cover_flags(outer), WN_PARTLY_COVERED | WN_OVERLAPPED) << "a higher window inside it";
    open(&big, 0, 0, 79, 24);
    // The full-screen window covers outer wholly, while inner, which outer contains, still keeps
    // the partly-covered bit set.
    EXPECT_EQ(cover_flags(outer), WN_COVERED | WN_PARTLY_COVERED | WN_OVERLAPPED);
    EXPECT_EQ(cover_flags(inner), WN_COVERED | WN_OVERLAPPED);
    // At (25,10) both inner and big lie above outer; at its corner (10,5) only big does.
    EXPECT_EQ(count_at(outer, 25, 10), 2);
    EXPECT_EQ(count_at(outer, 10, 5), 1);
    wn_remove(&inner);  // raised over big first, then taken away
    EXPECT_EQ(count_at(outer, 25, 10), 1);
    EXPECT_EQ(wn_top_window, &big);
    // Big fills the screen and is on top, so every cell of row 10 shows big's image.
    for (int x = 0; x < con_columns; x++) ASSERT_EQ(screen_cell(x, 10), image_cell(big, x, 10));
}

TEST_F(StackTest, RemovingFromTheMiddleRelinks)
{
    Window& a = win[0];
    Window& b = win[1];
    Window& c = win[2];
    open(&a, 0, 0, 5, 5);
    open(&b, 3, 3, 9, 9);
    open(&c, 30, 3, 39, 9);
    EXPECT_EQ(wn_remove(&b), 1);
    EXPECT_EQ(wn_count, 2);
    EXPECT_EQ(wn_bottom, &a);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.prev, &a);
    EXPECT_EQ(wn_top_window, &c);
    // wn_last follows the next links to the end of the list and gives nullptr when started from
    // nullptr.
    EXPECT_EQ(wn_last(&a), &c);
    EXPECT_EQ(wn_last(nullptr), nullptr);
    EXPECT_TRUE(counts_are(a, -1, -1, -1, -1));

    Window& loose = win[3];
    ASSERT_EQ(wn_create(0, 0, 4, 4, 0, 0, &loose), 0);
    // The window was created but never pushed, so remove and raise both return 0 and the count
    // stays the same.
    EXPECT_EQ(wn_remove(&loose), 0) << "not on the stack";
    EXPECT_EQ(wn_raise(&loose), 0);
    EXPECT_EQ(wn_count, 2);
    wn_destroy(&loose);
    // After wn_destroy the window has no buffers, so the push fails; pushing a window already
    // linked also fails, leaving its links alone.
    EXPECT_EQ(wn_push(&loose), nullptr) << "no buffers";
    EXPECT_EQ(wn_push(&c), nullptr) << "already on the stack";
    EXPECT_EQ(wn_count, 2);
    EXPECT_EQ(c.next, nullptr);
}

TEST_F(StackTest, RectRelations)
{
    struct Case {
        Rect a, b;
        int relation;
    };
    // Rect fields are left, right, top, bottom.
    const Case cases[] = {
        {{0, 9, 0, 4}, {9, 19, 4, 8}, 1},        // touching at one corner cell
        {{0, 9, 0, 4}, {10, 19, 0, 4}, 0},       // side by side, no shared cell
        {{0, 9, 0, 4}, {0, 9, 5, 9}, 0},         // one above the other
        {{0, 9, 0, 4}, {0, 9, 0, 4}, 2},         // itself
        {{2, 5, 1, 3}, {0, 9, 0, 4}, 2},         // inside
        {{0, 9, 0, 4}, {2, 5, 1, 3}, 3},         // contains
        {{0, 39, 0, 9}, {20, 59, 5, 14}, 1},     // overlapping corners
        {{5, 6, 0, 20}, {0, 20, 5, 6}, 1},       // a cross: no corner of either inside the other
        {{20, 30, 10, 20}, {0, 79, 12, 14}, 1},  // a band through it
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect_relation(c.a, c.b), c.relation)
            << "a " << c.a.left << "-" << c.a.right << " x " << c.a.top << "-" << c.a.bottom << ", b " << c.b.left
            << "-" << c.b.right << " x " << c.b.top << "-" << c.b.bottom;

    Rect r;
    // rect_set takes left, top, right, bottom, unlike the brace order of Rect.
    rect_set(&r, 1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    // rect_offset shifts x by -1 and y by 10: left 1 to 0, right 3 to 2, top 2 to 12, bottom 4 to
    // 14.
    rect_offset(&r, -1, 10);
    EXPECT_EQ(rect_equal(r, Rect{0, 2, 12, 14}), 1);
    EXPECT_EQ(rect_equal(r, Rect{0, 2, 12, 15}), 0);
    EXPECT_EQ(rect_inside(Rect{0, 2, 12, 14}, r), 1);

    struct Point {
        int16_t x, y;
        int in;
    };
    for (Point p : {Point{5, 5, 1}, Point{2, 3, 1}, Point{8, 9, 1}, Point{1, 5, 0}, Point{9, 5, 0}, Point{5, 2, 0},
                    Point{5, 10, 0}}) {
        // The arguments are x, y and then left, right, top, bottom; bounds are inclusive, so (8,9)
        // is in and (9,5) is out.
        EXPECT_EQ(point_in_rect(p.x, p.y, 2, 8, 3, 9), p.in) << p.x << "," << p.y;
    }
}

TEST_F(StackTest, WindowAtACell)
{
    EXPECT_EQ(wn_window_at(0, 0), nullptr);
    Window& a = win[0];
    Window& b = win[1];
    open(&a, 0, 0, 39, 9);
    open(&b, 20, 5, 59, 14);
    EXPECT_EQ(wn_window_at(25, 7), &b);
    EXPECT_EQ(wn_window_at(5, 7), &a);
    // The right and bottom edges belong to the window; one column further there is no window.
    EXPECT_EQ(wn_window_at(59, 14), &b);
    EXPECT_EQ(wn_window_at(60, 14), nullptr);
    wn_raise(&a);
    EXPECT_EQ(wn_window_at(25, 7), &a);
}

TEST_F(StackTest, MovesAtTheScreenEdgeDoNothing)
{
    struct Case {
        const char* what;
        void (*move)(int16_t, Window*);
        int16_t l, t, r, b;
    };
    const Case cases[] = {
        {"left at column 0", wn_move_left, 0, 5, 9, 9},
        {"right at the last column", wn_move_right, 70, 5, 79, 9},
        {"up at row 0", wn_move_up, 10, 0, 19, 4},
        {"down at the last row", wn_move_down, 10, 20, 19, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window& w = win[0];
        open(&w, c.l, c.t, c.r, c.b);
        std::string before = pc_test_screen_bytes();
        // Each window already touches the edge it is moved towards, so a move of 3 leaves its
        // position and every screen byte unchanged.
        c.move(3, &w);
        EXPECT_EQ(w.rect.left, c.l);
        EXPECT_EQ(w.rect.top, c.t);
        EXPECT_TRUE(pc_test_screen_bytes() == before);
        wn_remove(&w);
    }
}

TEST_F(StackTest, MoveStopsAtTheEdgeAndRepaintsWhatItUncovers)
{
    Window& a = win[0];
    Window& b = win[1];
    open(&a, 0, 0, 39, 9, 1, 0x1F);
    open(&b, 3, 12, 12, 16, 1, 0x2E);
    // From left 3 the move stops at column 0 after three steps; the width of 10 is kept, so right
    // becomes 9.
    wn_move_left(5, &b);  // three steps, then the edge
    EXPECT_EQ(b.rect.left, 0);
    EXPECT_EQ(b.rect.right, 9);
    // Top 12 minus 4 gives rows 8 to 12, of which rows 8 and 9 lie over A's columns 0 to 9.
    wn_move_up(4, &b);  // now over A: rows 8-12
    EXPECT_EQ(b.rect.top, 8);
    EXPECT_TRUE(counts_are(a, 0, 8, 9, 9));
    EXPECT_EQ(cover_flags(a), WN_PARTLY_COVERED | WN_OVERLAPPED);
    wn_move_right(15, &b);
    EXPECT_TRUE(counts_are(a, 15, 8, 24, 9));
    // Rows 10 to 14 are below A's last row 9, so no count of A stays set.
    wn_move_down(2, &b);  // off A
    EXPECT_TRUE(counts_are(a, -1, -1, -1, -1));
    EXPECT_EQ(cover_flags(a), 0);
    for (int y = 0; y < con_rows; y++)
        for (int x = 0; x < con_columns; x++) {
            // B's image where B now lies, A's image where A lies, and the pattern everywhere else,
            // including the cells B left, which its save-under gave back.
            uint16_t want = (x >= 15 && x <= 24 && y >= 10 && y <= 14) ? image_cell(b, x, y)
                            : (x <= 39 && y <= 9)                      ? image_cell(a, x, y)
                                                                       : pattern_cell(x, y);
            ASSERT_EQ(screen_cell(x, y), want) << "cell " << x << "," << y;
        }
    Window& other = win[2];
    open(&other, 60, 20, 65, 22);
    wn_move_left(1, &b);
    // Another window now sits on top, and B is left where it was.
    EXPECT_EQ(b.rect.left, 15) << "only the top window moves";
}

}  // namespace
