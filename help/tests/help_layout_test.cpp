// help_layout_test.cpp - the viewer's window set: the 25 items as built, and
// the wide and narrow layouts fitted to a rectangle, checked on the screen
// through the hit test of the opened window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/forms.h"
#include "help/help_testing.h"
#include "help/help_viewer.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"

namespace {

// SetUp requires hlp_build_layout to return 1 on a 25-row PC. TearDown frees the set first and
// then stops the PC.
class HelpLayout : public ::testing::Test {
protected:
    WindowSet set{};
    void SetUp() override
    {
        ASSERT_EQ(hlp_test_start(25), 0);
        ASSERT_EQ(hlp_build_layout(&set), 1);
    }
    void TearDown() override
    {
        set_free(&set);
        pc_stop();
    }
    // Opens the viewer window at (sx, sy) of width x height and returns the
    // item under screen cell (col, row).
    void open(int16_t sx, int16_t sy, int16_t width, int16_t height, int16_t narrow)
    {
        // All items are placed before the window opens, so the hit test sees their placed
        // positions. A non-zero narrow picks the column layout.
        hlp_place_layout(&set, sx, sy, width, height, narrow);
        ASSERT_EQ(set_open_window(&set, HLP_ITEM_VIEWER), 1);
    }
    // The cell is given in screen coordinates inside the open viewer window. The hit test returns
    // 0 where no item lies.
    int16_t at(int col, int row)
    {
        return set_hit_test(&set, HLP_ITEM_VIEWER, static_cast<int16_t>(col), static_cast<int16_t>(row));
    }
    // Only buttons and check boxes have their text read from their data. Any other item type gives
    // "".
    const char* label(int16_t i)
    {
        const SetItem& it = set.items[i];
        if (it.type == ITEM_BUTTON)
            return static_cast<ButtonData*>(it.data)->text;
        if (it.type == ITEM_CHECK)
            return static_cast<CheckData*>(it.data)->text;
        return "";
    }
};

// The set holds HLP_ITEM_COUNT items, and two of them, dialog and viewer, are windows. The check
// box labels carry their "[ ]" box in the text and are padded to a common width, for example
// "Global  ".
TEST_F(HelpLayout, TwentyFiveItemsInTwoWindows)
{
    ASSERT_EQ(set.count, HLP_ITEM_COUNT);
    EXPECT_EQ(set.items[HLP_ITEM_DIALOG].type, ITEM_WINDOW);
    EXPECT_EQ(set.items[HLP_ITEM_VIEWER].type, ITEM_WINDOW);
    struct Named {
        int16_t item;
        const char* label;
        uint16_t hotkey;
    };
    const Named named[] = {
        {HLP_ITEM_SEARCH_LABEL, "Search:", 0},
        {HLP_ITEM_FORWARD, "[ ] Forward ", 'F'},
        {HLP_ITEM_FROM_CURSOR, "[ ] From Csr", 'R'},
        {HLP_ITEM_BACKWARD, "[ ] Backward", 'B'},
        {HLP_ITEM_GLOBAL, "[ ] Global  ", 'G'},
        {HLP_ITEM_CANCEL, "Cancel", 'C'},
        {HLP_ITEM_OK, "OK", 'K'},
        {HLP_ITEM_CASE, "[ ] Case Sensitive", 'A'},
        {HLP_ITEM_CLOSE, "[\xFE]", 0x112},
        {HLP_ITEM_SEARCH, "Search", 0x11F},
        {HLP_ITEM_REPEAT, "Repeat", 0x113},
        {HLP_ITEM_PREV_KEYWORD, "<<", 0},
        {HLP_ITEM_NEXT_KEYWORD, ">>", '>'},
        {HLP_ITEM_PREV, "Prev", 0x119},
        {HLP_ITEM_INDEX, "Index", 0x117},
        {HLP_ITEM_QUIT, "Quit", 0x110},
    };
    for (const Named& n : named) {
        EXPECT_STREQ(label(n.item), n.label) << "item " << n.item;
        EXPECT_EQ(set.items[n.item].hotkey, n.hotkey) << "item " << n.item;
    }
    EXPECT_EQ(set.items[HLP_ITEM_SEARCH_FIELD].hotkey, 'S');
    EXPECT_EQ(set.items[HLP_ITEM_FILE_FIELD].hotkey, 0x121);
    // Each text field takes 40 characters.
    EXPECT_EQ(static_cast<FieldData*>(set.items[HLP_ITEM_FILE_FIELD].data)->size, 41);
    EXPECT_EQ(static_cast<FieldData*>(set.items[HLP_ITEM_SEARCH_FIELD].data)->size, 41);
}

// Forward and Backward share the direction panel, and From Csr and Global share the origin panel.
// The case box belongs directly to the dialog and lacks IF_GROUPED. After hlp_place_layout, the
// first box of each panel is on and its partner is off.
TEST_F(HelpLayout, DialogBoxesPairUpInTheirPanels)
{
    EXPECT_EQ(set.items[HLP_ITEM_FORWARD].group, HLP_ITEM_DIRECTION_PANEL);
    EXPECT_EQ(set.items[HLP_ITEM_BACKWARD].group, HLP_ITEM_DIRECTION_PANEL);
    EXPECT_EQ(set.items[HLP_ITEM_FROM_CURSOR].group, HLP_ITEM_ORIGIN_PANEL);
    EXPECT_EQ(set.items[HLP_ITEM_GLOBAL].group, HLP_ITEM_ORIGIN_PANEL);
    EXPECT_EQ(set.items[HLP_ITEM_CASE].group, HLP_ITEM_DIALOG);
    EXPECT_EQ(set.items[HLP_ITEM_CASE].flags & IF_GROUPED, 0);
    EXPECT_EQ(set.items[HLP_ITEM_CLOSE].group, HLP_ITEM_VIEWER);

    hlp_place_layout(&set, 0, 0, 80, 25, 0);
    EXPECT_NE(set.items[HLP_ITEM_FORWARD].flags & IF_ON, 0);
    EXPECT_NE(set.items[HLP_ITEM_FROM_CURSOR].flags & IF_ON, 0);
    EXPECT_EQ(set.items[HLP_ITEM_BACKWARD].flags & IF_ON, 0);
    EXPECT_EQ(set.items[HLP_ITEM_GLOBAL].flags & IF_ON, 0);
}

// On 80x25 the text covers columns 1..78 and rows 1..21. The button row is 22, the vertical bar is
// column 79 from row 1 to 23, and the horizontal bar is row 24 from column 1 to 78. Row 0 holds
// the close box and the file field.
TEST_F(HelpLayout, WideLayoutOnTheWholeScreen)
{
    open(0, 0, 80, 25, 0);
    EXPECT_EQ(set.items[HLP_ITEM_TEXT].width, 78);
    EXPECT_EQ(set.items[HLP_ITEM_TEXT].height, 21);
    for (int row : {1, 21}) {
        EXPECT_EQ(at(1, row), HLP_ITEM_TEXT);
        EXPECT_EQ(at(78, row), HLP_ITEM_TEXT);
    }
    EXPECT_EQ(at(2, 22), HLP_ITEM_SEARCH);
    EXPECT_EQ(at(12, 22), HLP_ITEM_REPEAT);
    EXPECT_EQ(at(23, 22), HLP_ITEM_PREV_KEYWORD);
    EXPECT_EQ(at(29, 22), HLP_ITEM_NEXT_KEYWORD);
    EXPECT_EQ(at(36, 22), HLP_ITEM_PREV);
    EXPECT_EQ(at(44, 22), HLP_ITEM_INDEX);
    EXPECT_EQ(at(69, 22), HLP_ITEM_QUIT);
    EXPECT_EQ(at(74, 22), HLP_ITEM_QUIT);
    // Quit covers columns 69..74, and the cell just after it belongs to no item.
    EXPECT_EQ(at(75, 22), 0);
    EXPECT_EQ(at(79, 0), 0) << "the corner is no bar";
    EXPECT_EQ(at(79, 1), HLP_ITEM_VSCROLL);
    EXPECT_EQ(at(79, 23), HLP_ITEM_VSCROLL);
    EXPECT_EQ(set.items[HLP_ITEM_VSCROLL].height, 23);
    // Column 0 of the bottom row lies outside the horizontal bar, which starts at column 1.
    EXPECT_EQ(at(0, 24), 0);
    EXPECT_EQ(at(1, 24), HLP_ITEM_HSCROLL);
    EXPECT_EQ(at(78, 24), HLP_ITEM_HSCROLL);
    EXPECT_EQ(set.items[HLP_ITEM_HSCROLL].width, 78);
    EXPECT_EQ(at(1, 0), HLP_ITEM_CLOSE);
    EXPECT_EQ(at(6, 0), HLP_ITEM_FILE_FIELD);
    // The buttons are drawn where they are hit.
    EXPECT_EQ(pc_test_row_text(22).substr(2, 8), " Search ");
    // Quit's drawn text starts at column 69, the first cell the hit test gives for it.
    EXPECT_EQ(pc_test_row_text(22).substr(69, 6), " Quit ");
    set_close_window(&set, HLP_ITEM_VIEWER);
}

TEST_F(HelpLayout, NarrowLayoutPutsTheButtonsInAColumn)
{
    // At 50x20 narrow, the text shrinks to 37x18 and column 38 is a gap. The buttons move to a
    // column starting at 39, two rows apart, with << and >> sharing row 5. The bars take column 49
    // and row 19.
    open(0, 0, 50, 20, 1);
    EXPECT_EQ(set.items[HLP_ITEM_TEXT].width, 37);
    EXPECT_EQ(set.items[HLP_ITEM_TEXT].height, 18);
    EXPECT_EQ(at(37, 18), HLP_ITEM_TEXT);
    EXPECT_EQ(at(38, 1), 0);
    EXPECT_EQ(at(39, 1), HLP_ITEM_SEARCH);
    EXPECT_EQ(at(39, 3), HLP_ITEM_REPEAT);
    EXPECT_EQ(at(39, 5), HLP_ITEM_PREV_KEYWORD);
    EXPECT_EQ(at(44, 5), HLP_ITEM_NEXT_KEYWORD);
    EXPECT_EQ(at(39, 7), HLP_ITEM_PREV);
    EXPECT_EQ(at(39, 9), HLP_ITEM_INDEX);
    EXPECT_EQ(at(39, 11), HLP_ITEM_QUIT);
    EXPECT_EQ(at(49, 1), HLP_ITEM_VSCROLL);
    EXPECT_EQ(at(49, 18), HLP_ITEM_VSCROLL);
    EXPECT_EQ(at(1, 19), HLP_ITEM_HSCROLL);
    EXPECT_EQ(at(48, 19), HLP_ITEM_HSCROLL);
    set_close_window(&set, HLP_ITEM_VIEWER);
}

TEST_F(HelpLayout, RectangleAwayFromTheCorner)
{
    // 64 columns is already wide.
    open(10, 3, 64, 10, 0);
    // Positions here are those of the wide layout shifted by the origin (10, 3). Buttons sit on
    // row height - 3 (7 of 10, 22 of 25), and Quit starts 11 cells before the right edge (53 of
    // 64, 69 of 80). The bars take the last column and the last row.
    EXPECT_EQ(at(10 + 2, 3 + 7), HLP_ITEM_SEARCH);
    EXPECT_EQ(at(10 + 64 - 11, 3 + 7), HLP_ITEM_QUIT);
    EXPECT_EQ(at(10 + 63, 3 + 1), HLP_ITEM_VSCROLL);
    EXPECT_EQ(at(10 + 1, 3 + 9), HLP_ITEM_HSCROLL);
    // In the wide layout the text height is height - 4, so 25 gives 21 and 10 gives 6. The narrow
    // layout has no button row and uses height - 2 (20 gives 18).
    EXPECT_EQ(set.items[HLP_ITEM_TEXT].height, 6);
    set_close_window(&set, HLP_ITEM_VIEWER);
}

}  // namespace
