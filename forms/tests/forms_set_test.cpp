// forms_set_test.cpp - the item table of a window set: growth in steps of 32,
// insertion, removal, release, group assignment, hit testing, opening and
// closing windows, and running out of memory at every allocation.
#include "forms/tests/forms_test_support.h"
#include "forms/tests/search_dialog.h"

namespace {

using WindowSets = FormsTest;

// Adds n buttons labelled by their number; returns false when one failed.
bool add_numbered(WindowSet* set, int n)
{
    for (int i = 0; i < n; i++) {
        char label[12];
        std::snprintf(label, sizeof label, "%d", i);
        if (ctl_add_button(set, 0, 0, 0, 1, 1, 6, 1, 0, 0x70, 0x74, 0x03, 0x04, 1, 0, label) < 0)
            return false;
    }
    return true;
}
std::string label_of(const WindowSet& s, int i) { return static_cast<ButtonData*>(s.items[i].data)->text; }

TEST_F(WindowSets, TheTableGrowsAndShrinksInStepsOf32)
{
    // Thirty-two buttons fill the first table exactly, so the next add has to grow it.
    ASSERT_TRUE(add_numbered(&set, 32));
    SetItem* first_table = set.items;
    // The 33rd add returns index 32. The pointer comparison on the next line shows that the table
    // was reallocated for the larger size.
    ASSERT_EQ(ctl_add_button(&set, 0, 0, 0, 1, 1, 6, 1, 0, 0, 0, 0, 0, 0, 0, "32"), 32) << "the 33rd item";
    EXPECT_NE(set.items, first_table) << "the table moved to room for 64";
    // Each button's label is its own index, so item i still reading "i" shows that the move copied
    // every item in order.
    for (int i = 0; i < 33; i++) EXPECT_EQ(label_of(set, i), std::to_string(i)) << "item " << i << " kept";

    // Removing index 0 shifts each later item down one. Index 0 then holds "1" and index 31 holds
    // "32".
    EXPECT_EQ(set_remove_item(&set, 0), 1);
    EXPECT_EQ(set.count, 32);
    EXPECT_EQ(label_of(set, 0), "1");
    EXPECT_EQ(label_of(set, 31), "32");
    // With count at 32, index 32 is out of range. It returns 0 and leaves the set unchanged.
    EXPECT_EQ(set_remove_item(&set, 32), 0) << "an index not below count";
    while (set.count > 0) ASSERT_EQ(set_remove_item(&set, static_cast<int16_t>(set.count - 1)), 1);
    // The table pointer becomes null only after the last item is removed from the end.
    EXPECT_EQ(set.items, nullptr) << "the table goes with the last item";
    EXPECT_EQ(set_free(&set), 0) << "an empty set";
}

TEST_F(WindowSets, InsertionShiftsTheItemsBehind)
{
    ASSERT_TRUE(add_numbered(&set, 3));
    // Inserting at 0 among three items puts a zeroed item first. The old items 0..2 move to 1..3.
    EXPECT_EQ(set_add_item(&set, 0), 0);
    EXPECT_EQ(set.items[0].data, nullptr) << "a new item is zeroed";
    EXPECT_EQ(label_of(set, 1), "0");
    EXPECT_EQ(label_of(set, 3), "2");
    // Count is 4 here, so position 4 appends. The insert at 2 then pushes "1" from index 2 to 3.
    EXPECT_EQ(set_add_item(&set, 4), 4) << "position count appends";
    EXPECT_EQ(set_add_item(&set, 2), 2);
    EXPECT_EQ(label_of(set, 3), "1");
    // Only positions 0..count are accepted. Both rejected inserts leave the count at 6.
    EXPECT_EQ(set_add_item(&set, 7), -1) << "beyond count";
    EXPECT_EQ(set_add_item(&set, -2), -1);
    EXPECT_EQ(set.count, 6);
}

// Every allocation failing in turn: adds report -1 or a missing record, the
// set keeps its table and items, and everything still draws and runs.
TEST_F(WindowSets, RunningOutOfMemoryLeavesTheSetUsable)
{
    // Each budget lets that many allocations succeed. SetUp and TearDown are called inside the
    // loop so every pass starts from a fresh PC and an empty set.
    for (int budget = 0; budget < 40; budget++) {
        SCOPED_TRACE(testing::Message() << "allocations allowed: " << budget);
        SetUp();
        ASSERT_TRUE(add_numbered(&set, 32));
        // Failures begin only after the 32 buttons exist. So only the dialog build and the growth
        // to a 33rd slot can meet them.
        wn_alloc_fail_after(budget);
        WindowSet dialog{};
        search_dialog_build(&dialog);
        int16_t extra = ctl_add_button(&set, 0, 0, 0, 1, 1, 6, 1, 0, 0, 0, 0, 0, 0, 0, "32");
        if (extra < 0) {
            EXPECT_EQ(set.count, 32) << "a table that cannot grow keeps its items";
            // A failed growth must leave all 32 items and their labels in place.
            for (int i = 0; i < 32; i++) EXPECT_EQ(label_of(set, i), std::to_string(i));
        }
        // Whatever was built opens (or is refused), runs and closes.
        if (dialog.count > 0 && dialog.items[0].type == ITEM_WINDOW) {
            set_assign_groups(&dialog);
            if (set_open_window(&dialog, 0)) {
                // After the typed keys and text, three Esc presses are queued to end the form. The
                // headless PC aborts if a wait for input outlives the script.
                queue_script(Script{key('f'), key('b'), key(KBD_TAB), key(KBD_ENTER)} + text("ab") +
                             Script{key(KBD_TAB), key(27), key(27), key(27)});
                frm_run(&dialog, 0, 0);
                EXPECT_EQ(set_close_window(&dialog, 0), 1);
            } else {
                EXPECT_EQ(dialog.items[0].data, nullptr) << "a refused open holds nothing";
            }
        }
        // Allocation is restored before set_free and TearDown, so the cleanup itself cannot hit
        // the failure budget.
        wn_alloc_fail_after(-1);
        set_free(&dialog);
        TearDown();
    }
}

TEST_F(WindowSets, GroupsFollowPanelsAndShadows)
{
    ctl_add_window(&set, 0, 0, 0, 60, 20, 0x07, 0x07, 1);                      // 0
    ctl_add_panel(&set, 0, 0, 0, 2, 2, 30, 10, 0x20, 0);                       // 1
    ctl_add_panel(&set, 0, 0, 0, 4, 4, 10, 3, 0x30, 1);                        // 2 inside 1
    ctl_add_check(&set, 0, 0, 0, 4, 4, 10, 2, 0, 0, 0, 0, 1, 4, 0, "[ ] a");   // 3 inside 2
    ctl_add_check(&set, 0, 0, 0, 4, 6, 11, 1, 1, 0, 0, 0, 1, 4, 0, "[ ] b");   // 4 its shadow leaves 2: in 1
    ctl_add_check(&set, 0, 0, 0, 40, 2, 10, 1, 0, 0, 0, 0, 1, 4, 0, "[ ] c");  // 5 in no panel
    ctl_add_check(&set, 0, 0, 0, 4, 6, 11, 1, 0, 0, 0, 0, 1, 4, 0, "[ ] d");   // 6 fits the shadowed panel 2
    ctl_add_window(&set, 0, 0, 0, 10, 10, 0x07, 0x07, 1);                      // 7
    ctl_add_check(&set, 0, 0, 0, 4, 6, 3, 1, 0, 0, 0, 0, 1, 4, 0, "[ ]");      // 8 the new window's
    set_assign_groups(&set);
    // want[i] is the index of the panel or window that item i falls in. Window items are skipped,
    // so want[0] and want[7] are never checked.
    const int16_t want[] = {0, 0, 1, 2, 1, 0, 2, 0, 7};
    for (int i = 1; i < 9; i++)
        if (set.items[i].type != ITEM_WINDOW) {
            EXPECT_EQ(set.items[i].group, want[i]) << "item " << i;
        }
}

TEST_F(WindowSets, HitTestFindsTheLastChildUnderTheCell)
{
    // The window moves to column 5, row 3. Each case below is offset by 5 and 3 to get screen
    // cells.
    ASSERT_EQ(search_dialog_build(&set), 1);
    set_move_window(&set, 0, 5, 3);
    // The window is still closed here, so the hit test returns 0.
    EXPECT_EQ(set_hit_test(&set, 0, 10, 10), 0) << "a closed window has no children to hit";
    ASSERT_EQ(set_open_window(&set, 0), 1);
    struct Case {
        int x, y;
        int16_t item;
    };
    // Each case pairs a window-relative cell with the expected item. An expected 0 means no child
    // was hit, as on the frame or the panel's shadow.
    const Case cases[] = {
        {3, 3, SD_FORWARD},               // the check box lies over its panel
        {16, 3, SD_FORWARD}, {17, 3, 0},  // the panel's shadow is not part of it
        {21, 4, SD_GLOBAL},  {12, 1, SD_FIELD}, {31, 1, SD_FIELD}, {32, 1, 0}, {0, 0, 0},  // the frame
        {3, 8, SD_CANCEL},   {38, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set_hit_test(&set, 0, static_cast<int16_t>(5 + c.x), static_cast<int16_t>(3 + c.y)), c.item)
            << c.x << "," << c.y;
}

TEST_F(WindowSets, OpeningAndClosing)
{
    // The fill pattern gives a known character at (20, 7), where the centred window's corner
    // lands. This lets the test check that closing the window restores the screen.
    pc_test_fill_pattern();
    const uint8_t under = ch_at(20, 7);
    ASSERT_EQ(search_dialog_build(&set), 1);
    EXPECT_EQ(set_open_window(&set, 1), 0) << "not a window item";
    EXPECT_EQ(set_open_window(&set, 12), 0) << "beyond the table";
    EXPECT_EQ(set_close_window(&set, 0), 0) << "not open";
    set_center_window(&set, 0);
    EXPECT_EQ(set.items[0].x, 20);
    EXPECT_EQ(set.items[0].y, 7);
    // Item 4 is not a window, so its x stays at 12.
    set_center_window(&set, 4);
    EXPECT_EQ(set.items[4].x, 12) << "only window items are centred";
    ASSERT_EQ(set_open_window(&set, 0), 1);
    EXPECT_EQ(set_open_window(&set, 0), 0) << "already open";
    auto* win = static_cast<Window*>(set.items[0].data);
    EXPECT_EQ(win->attr, 0x17);
    EXPECT_EQ(win->border_attr, 0x17);
    EXPECT_EQ(win->flags & WN_SCROLL, 0) << "the last row does not scroll";
    EXPECT_NE(win->flags & WN_BORDER, 0) << "child drawing put the frame addressing back";
    // A child redraws only while its window is open: 1 now, 0 once the window is closed.
    EXPECT_EQ(set_redraw_item(&set, 4), 1);
    EXPECT_EQ(set_close_window(&set, 0), 1);
    EXPECT_EQ(set.items[0].data, nullptr);
    EXPECT_EQ(ch_at(20, 7), under) << "the screen under it is back";
    EXPECT_EQ(set_redraw_item(&set, 4), 0) << "its window is closed";
    EXPECT_EQ(set_close_window(&set, 0), 0);
}

}  // namespace
