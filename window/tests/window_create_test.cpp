// window_create_test.cpp - window creation and clamping, allocation failure,
// first paint, clear, destroy and move with the saved screen.
#include "window/tests/window_test_support.h"

namespace {

using WindowCreate = WindowTest;

TEST_F(WindowCreate, ClampsToTheScreen)
{
    struct Case {
        int16_t l, t, r, b;
        uint16_t style;
        Rect rect;
        int inner_w, inner_h, scroll_bottom;
    };
    // The Rect initialisers read left, right, top, bottom. Corners beyond the screen clamp to
    // 0..79 and 0..24. A right or bottom before the left or top gives the smallest window, 1 x 1
    // inside, pulled back to fit: (79, 24) framed becomes 77..79, 22..24, and unframed (10, 5)
    // stays 10..10, 5..5. Style 3 counts as framed, so (-1, 3) becomes 0..2, 3..5.
    const Case cases[] = {
        {-5, -5, 200, 200, 1, {0, 79, 0, 24}, 78, 23, 23}, {79, 24, 10, 10, 1, {77, 79, 22, 24}, 1, 1, 1},
        {10, 5, 5, 3, 0, {10, 10, 5, 5}, 1, 1, 1},         {0, 0, 79, 24, 0, {0, 79, 0, 24}, 80, 25, 25},
        {10, 5, 29, 14, 2, {10, 29, 5, 14}, 18, 8, 8},     {79, 24, 79, 24, 0, {79, 79, 24, 24}, 1, 1, 1},
        {-1, 3, 0, 3, 3, {0, 2, 3, 5}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Window w;
        ASSERT_EQ(wn_create(c.l, c.t, c.r, c.b, c.style, 0, &w), 0);
        SCOPED_TRACE(testing::Message() << "create " << c.l << "," << c.t << "," << c.r << "," << c.b << " style "
                                        << c.style);
        EXPECT_EQ(w.rect.left, c.rect.left);
        EXPECT_EQ(w.rect.right, c.rect.right);
        EXPECT_EQ(w.rect.top, c.rect.top);
        EXPECT_EQ(w.rect.bottom, c.rect.bottom);
        EXPECT_EQ(w.width, c.rect.right - c.rect.left + 1);
        EXPECT_EQ(w.height, c.rect.bottom - c.rect.top + 1);
        // Any nonzero style takes a one-cell frame on every side.
        int b = c.style ? 2 : 0;
        EXPECT_EQ(w.width - b, c.inner_w);
        EXPECT_EQ(w.height - b, c.inner_h);
        EXPECT_EQ(w.scroll_top, 0);
        // scroll_bottom equals the interior height, one past the last row, and with scroll_top at
        // 0 the whole interior scrolls.
        EXPECT_EQ(w.scroll_bottom, c.scroll_bottom);
        wn_destroy(&w);
    }
}

TEST_F(WindowCreate, DefaultsAndFlags)
{
    struct Case {
        uint16_t style, save;
        uint16_t flags;
    };
    const Case cases[] = {
        {1, 1, WN_BORDER | WN_ADVANCE | WN_SCROLL | WN_SAVE_UNDER},
        {0, 1, WN_ADVANCE | WN_SCROLL | WN_SAVE_UNDER},
        {2, 2, WN_BORDER | WN_ADVANCE | WN_SCROLL},  // only exactly 1 asks for the saved screen
        {5, 0, WN_BORDER | WN_ADVANCE | WN_SCROLL},
    };
    for (const Case& c : cases) {
        Window w;
        // Filling the struct with 5Ah first shows that wn_create itself sets every field checked
        // below.
        std::memset(&w, 0x5A, sizeof w);
        ASSERT_EQ(wn_create(2, 2, 30, 10, c.style, c.save, &w), 0);
        // Any nonzero style sets WN_BORDER, only a save of exactly 1 sets WN_SAVE_UNDER, and
        // WN_ADVANCE and WN_SCROLL are set in each case.
        EXPECT_EQ(w.flags, c.flags) << "style " << c.style << " save " << c.save;
        EXPECT_EQ(w.attr, 0x4E);
        EXPECT_EQ(w.border_attr, 0x4F);
        EXPECT_EQ(w.border_style, c.style);
        EXPECT_EQ(w.title_col, -1);
        EXPECT_EQ(w.title, nullptr);
        EXPECT_EQ(w.next, nullptr);
        EXPECT_EQ(w.prev, nullptr);
        EXPECT_EQ(w.cur_x, 0);
        EXPECT_EQ(w.cur_y, 0);
        ASSERT_NE(w.save_under, nullptr) << "taken whether or not it is used";
        size_t cells = static_cast<size_t>(w.width) * w.height;
        // The zeroed areas run past the cells: image and save-under by a further width bytes, the
        // cover by width bytes, and the tab table to width + 4.
        for (size_t i = 0; i < 2 * cells + w.width; i++) ASSERT_EQ(w.image[i] | w.save_under[i], 0);
        for (size_t i = 0; i < cells + w.width; i++) ASSERT_EQ(w.cover[i], 0);
        for (size_t i = 0; i < w.width + 4u; i++) ASSERT_EQ(w.tabs[i], 0);
        wn_destroy(&w);
        // wn_destroy nulls each buffer pointer it releases.
        EXPECT_EQ(w.image, nullptr);
        EXPECT_EQ(w.save_under, nullptr);
        EXPECT_EQ(w.cover, nullptr);
        EXPECT_EQ(w.tabs, nullptr);
    }
}

TEST_F(WindowCreate, AllocationFailureReleasesEverything)
{
    // Four buffers are taken; a failure at any of them leaves nothing held
    // (the sanitizer build reports a leak otherwise).
    for (int ok = 0; ok < 4; ok++) {
        // With ok successful allocations allowed, the next one fails, so ok values 0 to 3 hit each
        // of the four buffers in turn.
        wn_alloc_fail_after(ok);
        Window w;
        EXPECT_EQ(wn_create(0, 0, 20, 10, 1, 1, &w), -1) << "failing allocation " << ok + 1;
        // Even on failure, all four pointers are left null.
        EXPECT_EQ(w.image, nullptr);
        EXPECT_EQ(w.save_under, nullptr);
        EXPECT_EQ(w.cover, nullptr);
        EXPECT_EQ(w.tabs, nullptr);
    }
    // Four allowed allocations is exactly what one create takes, so this create succeeds.
    wn_alloc_fail_after(4);
    Window w;
    EXPECT_EQ(wn_create(0, 0, 20, 10, 1, 1, &w), 0);
    wn_destroy(&w);
    wn_alloc_fail_after(-1);
}

TEST_F(WindowCreate, ClearBlanksInteriorAndKeepsAdvance)
{
    pc_test_fill_pattern();
    Window w;
    ASSERT_EQ(wn_create(10, 5, 19, 10, 1, 0, &w), 0);
    w.attr = 0x1E;
    for (uint16_t advance : {uint16_t(0), WN_ADVANCE}) {
        // The loop runs once with WN_ADVANCE clear and once with it set, replacing only that bit.
        w.flags = static_cast<uint16_t>((w.flags & ~WN_ADVANCE) | advance);
        w.cur_x = 3;
        w.cur_y = 2;
        wn_clear(&w);
        // wn_clear homes the cursor to (0, 0) and leaves WN_ADVANCE as it was.
        EXPECT_EQ(w.cur_x, 0);
        EXPECT_EQ(w.cur_y, 0);
        EXPECT_EQ(w.flags & WN_ADVANCE, advance);
    }
    // The interior is screen columns 11 to 18, rows 6 to 9. It is blanked in w.attr both on the
    // screen and in the image, where it is addressed by frame cell (x - 10, y - 5).
    for (int y = 6; y <= 9; y++)
        for (int x = 11; x <= 18; x++) {
            ASSERT_EQ(pc_test_char(x, y), ' ') << x << "," << y;
            ASSERT_EQ(pc_test_attr(x, y), 0x1E);
            ASSERT_EQ(img_ch(w, x - 10, y - 5), ' ');
        }
    // The frame cells are not part of the clear.
    EXPECT_EQ(pc_test_char(10, 5), 'A' + (10 + 5) % 26);
    EXPECT_EQ(img_ch(w, 0, 0), 0);
    wn_destroy(&w);
}

TEST_F(WindowCreate, PaintAndDestroyInReverseOrderRestoreTheScreen)
{
    pc_test_fill_pattern();
    const std::string before = pc_test_screen_bytes();
    Window a, b;
    ASSERT_EQ(wn_create(5, 3, 40, 15, 1, 1, &a), 0);
    ASSERT_EQ(wn_create(20, 8, 60, 20, 2, 1, &b), 0);
    // Both windows save what they cover, so each wn_destroy puts that back.
    wn_paint(&a);
    const std::string with_a = pc_test_screen_bytes();
    EXPECT_NE(with_a, before);
    wn_paint(&b);
    // Style 2 draws a double frame and style 1 a single one, as the corner characters show.
    EXPECT_EQ(pc_test_char(20, 8), 0xC9);
    EXPECT_EQ(pc_test_char(5, 3), 0xDA);
    wn_destroy(&b);
    // Destroying the upper window first brings back a's painted screen, and destroying a then
    // brings back the pattern.
    EXPECT_EQ(pc_test_screen_bytes(), with_a);
    wn_destroy(&a);
    EXPECT_EQ(pc_test_screen_bytes(), before);
}

TEST_F(WindowCreate, WithoutSaveUnderDestroyLeavesTheWindowShowing)
{
    pc_test_fill_pattern();
    Window w;
    // A save of 2 takes no save-under, so destroy leaves the painted interior showing, blank in
    // the default 4Eh.
    ASSERT_EQ(wn_create(5, 3, 20, 8, 0, 2, &w), 0);
    wn_paint(&w);
    wn_destroy(&w);
    EXPECT_EQ(pc_test_char(6, 4), ' ');
    EXPECT_EQ(pc_test_attr(6, 4), 0x4E);
}

TEST_F(WindowCreate, SetPositionMovesImageAndSavedScreen)
{
    pc_test_fill_pattern();
    const std::string before = pc_test_screen_bytes();
    Window w;
    ASSERT_EQ(wn_create(10, 5, 19, 9, 1, 1, &w), 0);
    wn_paint(&w);
    wn_puts("hi", &w);
    // Moving one cell right and down keeps the 10 x 5 size and carries the image along, putting
    // "hi" from the interior origin at screen (12, 7).
    wn_set_position(11, 6, &w);
    EXPECT_EQ(w.rect.left, 11);
    EXPECT_EQ(w.rect.right, 20);
    EXPECT_EQ(w.rect.top, 6);
    EXPECT_EQ(w.rect.bottom, 10);
    EXPECT_EQ(pc_test_text(7, 12, 13), "hi");
    EXPECT_EQ(pc_test_char(11, 6), 0xDA);
    // The column and row left behind show what was under the window.
    EXPECT_EQ(pc_test_char(10, 5), before[2 * (5 * 80 + 10)]);
    EXPECT_EQ(pc_test_char(15, 5), before[2 * (5 * 80 + 15)]);
    wn_destroy(&w);
    // The saved screen moved with the window, so destroying it now restores the whole pattern.
    EXPECT_EQ(pc_test_screen_bytes(), before);
}

TEST_F(WindowCreate, StateStackPairsAndNeverOverruns)
{
    for (uint16_t v = 1; v <= 3; v++) wn_state_push(v);
    // Pops come back last in, first out.
    EXPECT_EQ(wn_state_pop(), 3);
    EXPECT_EQ(wn_state_pop(), 2);
    EXPECT_EQ(wn_state_pop(), 1);
    // Past 64 entries nothing is stored outside the stack; the pairs still match up.
    for (int i = 0; i < 70; i++) wn_state_push(static_cast<uint16_t>(100 + i));
    // Each of the six pushes past 64 pops as 0 without using up a stored value, so all 64 stored
    // values still come back in order.
    for (int i = 69; i >= 64; i--) EXPECT_EQ(wn_state_pop(), 0) << i;
    for (int i = 63; i >= 0; i--) EXPECT_EQ(wn_state_pop(), 100 + i) << i;
    // Popping an empty stack gives 0 and leaves top at 0 rather than below it.
    EXPECT_EQ(wn_state_pop(), 0) << "an empty stack";
    EXPECT_EQ(wn_state_stack.top, 0);
}

}  // namespace
