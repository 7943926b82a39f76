// forms_scenario_test.cpp - event script in, screen out: sets built with the
// control constructors and opened on the headless terminal, a script of keys
// and mouse reports run through frm_run, then the returned item, the
// character and attribute grids of the part of the screen that matters, and
// the state left in the items.
#include <functional>

#include "forms/tests/forms_test_support.h"
#include "forms/tests/search_dialog.h"

namespace {

// The search dialog, centred on the 80x25 screen: its outer corner is (20, 7).
constexpr int DX = 20, DY = 7;
// Each letter stands for the attribute byte after it; the attrs rows of the dialog scenarios are
// written in these letters.
const char* const kDialogLegend = "a=17 b=30 c=34 d=40 e=10 h=03 i=04";

// Builds the search dialog, centres its window and opens it. An ASSERT in this void helper returns
// only from the helper, so the scenario goes on after a failure here.
void open_dialog(WindowSet* set)
{
    ASSERT_EQ(search_dialog_build(set), 1);
    set_center_window(set, SD_WINDOW);
    ASSERT_EQ(set_open_window(set, SD_WINDOW), 1);
}

// Screen cell of dialog item coordinates.
Ev at(Ev (*kind)(int, int), int x, int y) { return kind(DX + x, DY + y); }
// A click, given as a script, at dialog-relative (x, y).
Script click_item(int x, int y) { return click(DX + x, DY + y); }

bool on(const WindowSet& s, int i) { return s.items[i].flags & IF_ON; }
bool focused(const WindowSet& s, int i) { return s.items[i].flags & IF_FOCUSED; }
// Only for field items: casts the item's data to FieldData and reads its value, so the record must
// exist.
std::string value(const WindowSet& s, int i) { return static_cast<FieldData*>(s.items[i].data)->value; }

// A plain window at (10, 5), 30x8, text 07h, frame 0Fh; its children count
// from its outer corner. Returns the window's index.
int16_t add_plain_window(WindowSet* set) { return ctl_add_window(set, 0, 10, 5, 30, 8, 0x07, 0x0F, 1); }

// A one-row button with the fixed colours every button in these forms shares. The legends below
// read 70h, 03h and 04h off its cells.
int16_t add_button(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int x, int y, int w,
                   const char* label, uint8_t hot_index = 0)
{
    return ctl_add_button(set, hotkey, flags, popup, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(w), 1, 0, 0x70, 0x74, 0x03, 0x04, 0x01, hot_index, label);
}

// A window holding one text field at (2, 2), 12 wide (10 cells shown), hot key E.
std::function<void(WindowSet*)> field_form(uint8_t options, const char* val, const char* templ, const char* pic)
{
    // The builder captures its arguments by value, so a scenario can run it after field_form has
    // returned.
    return [=](WindowSet* set) {
        add_plain_window(set);
        // The field sits at (2, 2), 12 wide, in colours 1Eh and 1Fh. In the window at (10, 5) it
        // starts at column 12, the indicator cell, with its text from column 13.
        ctl_add_field(set, 'E', IF_ENABLED | IF_TABSTOP, 0, 2, 2, 12, 1, 0, 0x1E, 0x1F, options, val, templ, pic);
        set_assign_groups(set);
        ASSERT_EQ(set_open_window(set, 0), 1);
    };
}
// The field's cells: the left indicator at (12, 7), the text from (13, 7).
constexpr int FX = 12, FY = 7;
// f marks 1Fh, the colour of the field that has the focus; t marks 1Eh, a field without it; w
// marks the window's 07h.
const char* const kFieldLegend = "w=07 f=1F t=1E";

// Repeats a glyph given as a string, which a UTF-8 box or shade character needs because it spans
// several bytes.
std::string repeat(const char* glyph, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += glyph;
    return s;
}

// Assigns the groups before opening window 0; the builders below all go through this helper.
void open_first(WindowSet* set)
{
    set_assign_groups(set);
    ASSERT_EQ(set_open_window(set, 0), 1);
}

// A button "Go" (hot key G, ends the form) and a check box, neither a tab stop.
void no_tab_stops(WindowSet* set)
{
    // Neither item has IF_TABSTOP, so nothing takes the focus. The button ends the form only
    // through its hot key or a press.
    add_plain_window(set);
    add_button(set, 'G', IF_ENABLED | IF_EXIT, 0, 2, 2, 8, "Go");
    ctl_add_check(set, 'C', IF_ENABLED, 0, 2, 4, 10, 1, 0, 0x07, 0x0F, 0x0F, 1, 'x', 0, "[ ] Check");
    open_first(set);
}

// A single tab stop, which is also the exit.
void one_tab_stop(WindowSet* set)
{
    add_plain_window(set);
    add_button(set, 'G', IF_ENABLED | IF_TABSTOP | IF_EXIT, 0, 2, 2, 8, "Go");
    open_first(set);
}

// The button has no hot key and no tab stop, so only moving the pointer onto it can end the form.
void hover_exit(WindowSet* set)
{
    add_plain_window(set);
    add_button(set, 0, IF_ENABLED | IF_EXIT_HOVER, 0, 2, 2, 8, "Hover");
    open_first(set);
}

// Two fields (1 and 2) and a button.
void two_fields(WindowSet* set)
{
    // Items 1 and 2 are fields without hot keys on rows 2 and 4, both with FLD_TRIM. Item 3 is the
    // exit button OK.
    add_plain_window(set);
    for (int y : {2, 4})
        ctl_add_field(set, 0, IF_ENABLED | IF_TABSTOP, 0, 2, static_cast<int16_t>(y), 12, 1, 0, 0x1E, 0x1F, FLD_TRIM,
                      "", "__________", "**********");
    add_button(set, 'O', IF_ENABLED | IF_EXIT, 0, 2, 6, 8, "OK");
    open_first(set);
}

// Window 0 with button 1 (opens window 3 as a popup) and button 2; window 3
// with button 4 (IF_EXIT_PARENT) and button 5.
void with_popup(WindowSet* set)
{
    // Button 1's popup argument, 3, is the index of the second window item.
    add_plain_window(set);
    add_button(set, 'A', IF_ENABLED | IF_TABSTOP, 3, 2, 2, 8, "Popup");
    add_button(set, 'X', IF_ENABLED | IF_TABSTOP | IF_EXIT, 0, 2, 4, 8, "Exit");
    // Window 3 sits at (20, 9), 20x6, with text 17h, and holds items 4 and 5.
    ctl_add_window(set, 0, 20, 9, 20, 6, 0x17, 0x1F, 1);
    add_button(set, 'B', IF_ENABLED | IF_TABSTOP | IF_EXIT | IF_EXIT_PARENT, 0, 2, 1, 8, "Both");
    add_button(set, 'C', IF_ENABLED | IF_TABSTOP | IF_EXIT, 0, 2, 3, 8, "Inner");
    open_first(set);
}

// A horizontal bar 78 wide on row 2 of an 80-column window at row 10.
std::function<void(WindowSet*)> scroll_form(int32_t pos, int32_t range)
{
    // The bar sits at (1, 2) of the window at (0, 10): screen row 12, columns 1 to 78. Its arrows
    // are at 1 and 78, with 76 track cells between them. The 10 passed for the third value matches
    // the track press scenario, where the position goes from 5 to 15.
    return [=](WindowSet* set) {
        ctl_add_window(set, 0, 0, 10, 80, 5, 0x07, 0x0F, 1);
        ctl_add_scrollbar(set, IF_ENABLED | IF_EXIT, 0, 1, 2, 78, 1, 0, 0x17, 0x17, 0x1E, "\x11\x10\x1E\x1F\xB1\xDB");
        ctl_set_scroll(set, 1, pos, 10, range);
        open_first(set);
    };
}

// A full-screen window, 31 small labels, and the 33rd item: a button.
void thirty_three_items(WindowSet* set)
{
    // The labels have flags 0, so none is enabled. Label i goes to column 1 + (i % 8) * 9 and row
    // 1 + i / 8; label 31, for example, lands at column 64, row 4.
    ctl_add_window(set, 0, 0, 0, 80, 25, 0x07, 0x0F, 1);
    for (int i = 1; i <= 31; i++) add_button(set, 0, 0, 0, 1 + (i % 8) * 9, 1 + i / 8, 8, "-");
    // With the window and 31 labels, this button is item 32, the 33rd.
    ASSERT_EQ(ctl_add_button(set, 'Z', IF_ENABLED | IF_EXIT, 0, 2, 20, 8, 1, 0, 0x70, 0x74, 0x03, 0x04, 1, 0, "Last"),
              32);
    open_first(set);
}

// The button is added first; the window item is then inserted before it.
void inserted_window(WindowSet* set)
{
    // In an empty set the button gets index 0. set_add_item(set, 0) opens a slot at 0, which moves
    // the button to 1, and the slot is then filled in as the window.
    ASSERT_EQ(add_button(set, 'G', IF_ENABLED | IF_EXIT, 0, 2, 2, 8, "Go"), 0);
    ASSERT_EQ(set_add_item(set, 0), 0);
    ctl_init_item(&set->items[0], ITEM_WINDOW, 0, 0, 0, 10, 5, 30, 8, 1);
    // Window text 07h and frame 0Fh, the same values add_plain_window passes.
    set->items[0].attr = 0x07;
    set->items[0].attr2 = 0x0F;
    open_first(set);
}

// An enabled panel that ends the form, and a button added after it on top of it.
void panel_and_button(WindowSet* set)
{
    // The panel at (1, 2), 10x3, covers columns 11 to 20 of rows 7 to 9. The button at (4, 3), 4
    // wide, covers columns 14 to 17 of row 8. So (15, 8) falls on both items and (12, 8) on the
    // panel alone.
    add_plain_window(set);
    ctl_add_panel(set, 0, IF_ENABLED | IF_EXIT, 0, 1, 2, 10, 3, 0x20, 0);
    add_button(set, 0, IF_ENABLED | IF_EXIT, 0, 4, 3, 4, "B");
    open_first(set);
}

// A close box on the window's top frame row, like the help viewer's.
void close_box(WindowSet* set)
{
    // The check box at (1, 0) sits on the frame row itself, covering columns 11 to 13 of row 5,
    // with hot key 0x112 and IF_EXIT_RELEASE. The scenario below presses and releases on column
    // 12.
    add_plain_window(set);
    ctl_add_check(set, 0x112, IF_ENABLED | IF_TABSTOP | IF_GROUPED | IF_EXIT_RELEASE, 0, 1, 0, 3, 1, 0, 0x0F, 0x0F,
                  0x0F, 1, 254, 0, "[ ]");
    open_first(set);
}

// One row of the table: how to build the form, the run options and events, the expected result,
// the screen grids, and a last check of the items' state.
struct Scenario {
    const char* name;
    std::function<void(WindowSet*)> build;
    uint16_t options;
    Script script;
    int16_t result;
    int left, top;                   // grid corner on the screen
    // The rows are UTF-8; the grid width is counted in characters, not bytes, from the first row.
    std::vector<std::string> chars;  // from (left, top), one string per row
    const char* legend;
    // One letter per cell, each mapped to its attribute byte by legend.
    std::vector<std::string> attrs;               // same cells, letters of the legend
    // May be null, in which case the runner skips it.
    std::function<void(const WindowSet&)> check;  // the items' state afterwards
};

// An entry with an empty chars list skips both grid comparisons, for scenarios that check only the
// result and the items' state.
std::vector<Scenario> scenarios()
{
    // Results in this table are an item's index when that item ends the form. They are -1 after
    // Esc or a press outside the window, and -2 when an exit option ends the form, as with
    // FRM_EXIT_UNMATCHED on a key or a press that hits no item.
    return {
        // The whole dialog as it opens: labels centred (OK 6 columns into its
        // 14, Cancel 4 into its 15), hot letters in their colour except on
        // the focus, marks between the brackets, shadows on the panels and
        // buttons, the field's template.
        {"dialog as drawn",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key(27)},
         -1,
         DX - 1,
         DY,
         {" ┌─────────────────────────────────────┐  ", " │    Search: __________________       │  ",
          " │                                     │  ", " │   [♦] Forward  ▄    [♦] From Csr ▄  │  ",
          " │   [ ] Backward █    [ ] Global   █  │  ", " │   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀  │  ",
          " │         [ ] Case Sensitive       ▄  │  ", " │   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  │  ",
          " │      Cancel     ▄        OK      ▄  │  ", " │   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀  │  ",
          " └─────────────────────────────────────┘  "},
         kDialogLegend,
         {"?aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa??", "?aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa??",
          "?aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa??", "?aaabbbbbcbbbbbbbbeaaabbbbbbcbbbbbbbeaaa??",
          "?aaabbbbbcbbbbbbbbeaaabbbbbcbbbbbbbbeaaa??", "?aaaaeeeeeeeeeeeeeeaaaaeeeeeeeeeeeeeeaaa??",
          "?aaabbbbbbbbbbbbcbbbbbbbbbbbbbbbbbbbeaaa??", "?aaaaeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeaaa??",
          "?aaabbbbcbbbbbbbbbbeaabbbbbbbcbbbbbbeaaa??", "?aaaaeeeeeeeeeeeeeeeaaaeeeeeeeeeeeeeeaaa??",
          "?aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa??"},
         [](const WindowSet& s) { EXPECT_TRUE(focused(s, SD_FIELD)) << "the first tab stop takes the focus"; }},

        {"press outside the window", open_dialog, FRM_EXIT_UNMATCHED, {press(0, 0)}, -1, 0, 0, {}, "", {}, nullptr},
        {"unmatched key", open_dialog, FRM_EXIT_UNMATCHED, {key('z')}, -2, 0, 0, {}, "", {}, nullptr},
        {"unmatched key ignored without the option",
         open_dialog,
         0,
         {key('z'), key(27)},
         -1,
         0,
         0,
         {},
         "",
         {},
         nullptr},
        {"press on an empty cell of the window",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {at(press, 5, 2)},
         -2,
         0,
         0,
         {},
         "",
         {},
         nullptr},

        // Hot keys in either case: the focus moves to the item, which is
        // switched on; the other of its panel goes off.
        {"hot key in lower case",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key('b')},
         SD_BACKWARD,
         DX + 4,
         DY + 3,
         {"[ ] Forward ", "[♦] Backward"},
         kDialogLegend,
         {"bbbbcbbbbbbb", "cccccccccccc"},
         [](const WindowSet& s) {
             // 'b' is Backward's hot key. The run returns SD_BACKWARD, the focus has left the
             // field, and Forward, the other check box of its panel, is off.
             EXPECT_TRUE(on(s, SD_BACKWARD));
             EXPECT_FALSE(on(s, SD_FORWARD));
             EXPECT_TRUE(focused(s, SD_BACKWARD));
             EXPECT_FALSE(focused(s, SD_FIELD));
             EXPECT_TRUE(on(s, SD_FROM_CURSOR)) << "another panel's group is left alone";
         }},
        {"hot key in upper case",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key('G')},
         SD_GLOBAL,
         DX + 22,
         DY + 3,
         {"[ ] From Csr", "[♦] Global  "},
         kDialogLegend,
         {"bbbbbcbbbbbb", "cccccccccccc"},
         [](const WindowSet& s) {
             // 'G' selects Global, so From Csr, its partner, goes off while Forward on the other
             // panel stays on.
             EXPECT_FALSE(on(s, SD_FROM_CURSOR));
             EXPECT_TRUE(on(s, SD_FORWARD));
         }},
        {"Shift-Tab is no command but a hot key",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key(KBD_SHIFT_TAB)},
         -2,
         0,
         0,
         {},
         "",
         {},
         nullptr},

        // A grouped check box that is on stays on when activated by Enter
        // and the form goes on; pressed with the mouse it ends the form.
        {"Enter on a grouped check box that is on",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key(KBD_TAB), key(KBD_ENTER), key(27)},
         -1,
         DX + 4,
         DY + 3,
         {"[♦] Forward "},
         kDialogLegend,
         {"cccccccccccc"},
         [](const WindowSet& s) {
             // Tab moves the focus from the field to Forward, and Enter leaves it on; only Esc
             // ends the run.
             EXPECT_TRUE(on(s, SD_FORWARD));
             EXPECT_TRUE(focused(s, SD_FORWARD));
         }},
        {"press on a grouped check box that is on",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         click_item(5, 3),
         SD_FORWARD,
         DX + 4,
         DY + 3,
         {"[♦] Forward "},
         kDialogLegend,
         {"cccccccccccc"},
         [](const WindowSet& s) { EXPECT_TRUE(on(s, SD_FORWARD)); }},
        {"press on the other check box of a group",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         click_item(5, 4),
         SD_BACKWARD,
         DX + 4,
         DY + 3,
         {"[ ] Forward ", "[♦] Backward"},
         kDialogLegend,
         {"bbbbcbbbbbbb", "cccccccccccc"},
         [](const WindowSet& s) {
             // The mouse globals keep the last report: Backward's column and row, kind 1 for a
             // mouse event, and a click count of 1.
             EXPECT_FALSE(on(s, SD_FORWARD));
             EXPECT_EQ(mou_col, DX + 5);
             EXPECT_EQ(mou_row, DY + 4);
             EXPECT_EQ(kbd_event_kind, 1);
             EXPECT_EQ(mou_clicks, 1);
         }},
        {"a right-button press",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {at(rpress, 5, 4), at(release, 5, 4)},
         SD_BACKWARD,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet&) { EXPECT_EQ(mou_button, 1); }},
        {"an ungrouped check box toggles",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key('a')},
         SD_CASE,
         DX + 10,
         DY + 6,
         {"[♦] Case Sensitive"},
         kDialogLegend,
         {"cccccccccccccccccc"},
         [](const WindowSet& s) { EXPECT_TRUE(on(s, SD_CASE)); }},

        // Focus order: Up from the first tab stop wraps to the last.
        {"Up from the first tab stop wraps to the last",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key(KBD_UP), key(KBD_ENTER)},
         SD_CASE,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) {
             // Up from the field wraps to Case Sensitive, the last tab stop, and Enter then
             // activates it.
             EXPECT_TRUE(focused(s, SD_CASE));
             EXPECT_FALSE(focused(s, SD_FIELD));
         }},
        {"Tab from the last tab stop goes to the first",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key(KBD_UP), key(KBD_TAB), key(27)},
         -1,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_TRUE(focused(s, SD_FIELD)); }},
        {"Right and Down move on like Tab",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {key(KBD_RIGHT), key(KBD_RIGHT), key(KBD_DOWN), key(KBD_ENTER)},
         SD_BACKWARD,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_TRUE(focused(s, SD_BACKWARD)); }},
        {"Tab ends the form under its exit option",
         open_dialog,
         FRM_EXIT_TAB,
         {key(KBD_TAB)},
         -2,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_TRUE(focused(s, SD_FIELD)); }},

        // Hover: the pointer on a tab stop takes the focus without a press.
        {"hover moves the focus",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         {at(move, 22, 8), key(27)},
         -1,
         DX + 21,
         DY + 8,
         {"      OK      "},
         kDialogLegend,
         {"cccccccccccccc"},
         [](const WindowSet& s) {
             // The move to dialog column 22 on OK's row gives OK the focus but does not press it.
             EXPECT_TRUE(focused(s, SD_OK));
             EXPECT_FALSE(focused(s, SD_FIELD));
             EXPECT_FALSE(on(s, SD_OK));
         }},

        // A press on a button while the field is edited: the edit ends with
        // the text stored, and the press goes to the button.
        {"press on a button during an edit",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         Script{key('s')} + text("find") + click_item(22, 8),
         SD_OK,
         DX + 13,
         DY + 1,
         {"find______________"},
         kDialogLegend,
         {"aaaaaaaaaaaaaaaaaa"},
         [](const WindowSet& s) {
             // 's' is the field's hot key and starts the edit. The click on OK ends the edit with
             // "find" stored, then presses OK, which ends the form.
             EXPECT_EQ(value(s, SD_FIELD), "find");
             EXPECT_TRUE(on(s, SD_OK)) << "a button that ended the form stays pressed";
         }},
        {"Esc in a field keeps the old value and the form",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         Script{key(KBD_ENTER)} + text("zz") + Script{key(27), key(27)},
         -1,
         DX + 13,
         DY + 1,
         {"__________________"},
         kDialogLegend,
         {"aaaaaaaaaaaaaaaaaa"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, SD_FIELD), ""); }},
        {"Tab in a field stores the text and moves on",
         open_dialog,
         FRM_EXIT_UNMATCHED,
         Script{key(KBD_ENTER)} + text("ab") + Script{key(KBD_TAB), key(27)},
         -1,
         DX + 13,
         DY + 1,
         {"ab________________"},
         kDialogLegend,
         {"aaaaaaaaaaaaaaaaaa"},
         [](const WindowSet& s) {
             // Enter starts the edit, and Tab stores "ab" and moves the focus to Forward, the next
             // tab stop.
             EXPECT_EQ(value(s, SD_FIELD), "ab");
             EXPECT_TRUE(focused(s, SD_FORWARD));
         }},

        // ---- Forms of their own -------------------------------------------------
        {"no tab stop: Enter and the arrows do nothing, hot keys work",
         no_tab_stops,
         0,
         {key(KBD_ENTER), key(KBD_TAB), key(KBD_DOWN), key('g')},
         1,
         12,
         7,
         {"   Go   "},
         "w=07 b=70 h=03 i=04",
         {"hhhihhhh"},
         [](const WindowSet& s) { EXPECT_FALSE(focused(s, 1)); }},
        {"no tab stop: a press still works", no_tab_stops, 0, {press(13, 7)}, 1, 0, 0, {}, "", {}, nullptr},
        {"no tab stop: Down ends the form under its exit option",
         no_tab_stops,
         FRM_EXIT_DOWN,
         {key(KBD_DOWN)},
         -2,
         0,
         0,
         {},
         "",
         {},
         nullptr},
        {"one tab stop: Tab does not move the focus",
         one_tab_stop,
         0,
         {key(KBD_TAB), key(KBD_UP), key(27)},
         -1,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_TRUE(focused(s, 1)); }},
        {"one tab stop: Up ends the form under its exit option",
         one_tab_stop,
         FRM_EXIT_UP,
         {key(KBD_UP)},
         -2,
         0,
         0,
         {},
         "",
         {},
         nullptr},
        {"Enter ends the form under its exit option",
         one_tab_stop,
         FRM_EXIT_ENTER,
         {key(KBD_ENTER)},
         -2,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_FALSE(on(s, 1)); }},
        {"hover onto an exit-on-hover item ends the form",
         hover_exit,
         0,
         {move(13, 7)},
         1,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet&) {
             // A move report sets kind 1, as a press does, and the pointer's column, but no click.
             EXPECT_EQ(kbd_event_kind, 1);
             EXPECT_EQ(mou_col, 13);
             EXPECT_EQ(mou_clicks, 0);
         }},

        // Automatic editing: the focused field is edited at once, Enter moves
        // to the next field and edits it, Esc in a field cancels the form.
        {"automatic editing",
         two_fields,
         FRM_AUTO_EDIT,
         text("ab") + Script{key(KBD_ENTER)} + text("cd") + Script{key(27)},
         -1,
         13,
         7,
         {"ab________", "          ", "__________"},
         "w=07 f=1F t=1E",
         {"tttttttttt", "wwwwwwwwww", "ffffffffff"},
         [](const WindowSet& s) {
             // The first field is edited at once, and "ab" with Enter stores it and starts the
             // second field. "cd" with Esc then cancels that edit and ends the form with -1.
             EXPECT_EQ(value(s, 1), "ab");
             EXPECT_EQ(value(s, 2), "") << "Esc leaves the value as it was";
             EXPECT_TRUE(focused(s, 2));
         }},
        {"automatic editing: Enter on the last field wraps to the first",
         two_fields,
         FRM_AUTO_EDIT,
         Script{key(KBD_ENTER), key(KBD_ENTER)} + text("x") + Script{key(27)},
         -1,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) {
             // The first Enter stores the first field unchanged, and Enter on the second wraps
             // back to the first. "x" with Esc is then discarded.
             EXPECT_EQ(value(s, 1), "") << "the second edit of the first field was cancelled";
             EXPECT_TRUE(focused(s, 1));
         }},

        // Popups: a nested form in another window of the set.
        {"popup returning an item with IF_EXIT_PARENT ends the outer form",
         with_popup,
         0,
         {key(KBD_ENTER), key(KBD_ENTER)},
         4,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) {
             // Enter on Popup runs a form in window 3 whose focus starts on Both. Enter on Both
             // returns 4, which IF_EXIT_PARENT turns into the outer result as well.
             EXPECT_EQ(s.items[3].data, nullptr) << "the popup window is closed";
             EXPECT_FALSE(on(s, 1)) << "the item that opened the popup is shown off";
         }},
        {"popup returning another item: the outer form goes on",
         with_popup,
         0,
         {key(KBD_ENTER), key(KBD_DOWN), key(KBD_ENTER), key(27)},
         -1,
         20,
         10,
         {"          "},
         "w=07",
         {"wwwwwwwwww"},
         [](const WindowSet& s) {
             // Down moves the popup's focus to Inner, and Enter returns 5 to the outer form, which
             // goes on until Esc. The grid shows the outer window's own cells where the popup was.
             EXPECT_FALSE(on(s, 1));
             EXPECT_TRUE(focused(s, 5)) << "the nested form's focus stays for its next run";
             EXPECT_TRUE(on(s, 5));
         }},
        {"popup cancelled with Esc",
         with_popup,
         0,
         {key(KBD_ENTER), key(27), key(27)},
         -1,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_EQ(s.items[3].data, nullptr); }},

        // The masked field editor inside a form (Enter starts the edit; the
        // field's exit key is handled by the form, Esc then ends it).
        {"date picture: literal positions are skipped",
         field_form(0, "010203", "__/__/__", "## ## ##"),
         0,
         {key(KBD_ENTER), key(KBD_RIGHT), key(KBD_RIGHT), key('9'), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" 01/92/03   "},
         kFieldLegend,
         {"ffffffffffww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "01/92/03"); }},
        {"date picture: a value with its literals shows the same",
         field_form(0, "01/02/03", "__/__/__", "## ## ##"),
         0,
         {key(27)},
         -1,
         FX,
         FY,
         {" 01/02/03   "},
         kFieldLegend,
         {"ffffffffffww"},
         nullptr},
        {"'#' refuses a letter, 'U' upper-cases",
         field_form(FLD_TRIM, "", "____", "#UUU"),
         0,
         Script{key(KBD_ENTER)} + text("x5ab") + Script{key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" 5AB_       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "5AB"); }},
        {"insert mode",
         field_form(0, "abcd", "____", "****"),
         0,
         {key(KBD_ENTER), key(KBD_RIGHT), key(KBD_INS), key('X'), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" aXbc       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "aXbc"); }},
        {"delete",
         field_form(0, "abc", "____", "****"),
         0,
         {key(KBD_ENTER), key(KBD_RIGHT), key(KBD_DEL), key(KBD_RIGHT), key(KBD_RIGHT), key('Z'), key(KBD_TAB),
          key(27)},
         -1,
         FX,
         FY,
         {" acZ_       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "acZ_") << "the cursor stops at the fill extent"; }},
        {"right-justified entry",
         field_form(FLD_RIGHT | FLD_TRIM, "", "_____", "#####"),
         0,
         Script{key(KBD_ENTER)} + text("123") +
             Script{key(KBD_BACKSPACE), key(KBD_LEFT), key(KBD_HOME), key(KBD_INS), key(KBD_END), key(KBD_RIGHT),
                    key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" ___12      "},
         kFieldLegend,
         {"fffffffwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "12"); }},
        {"automatic exit after the last position",
         field_form(FLD_AUTO_EXIT, "", "__", "##"),
         0,
         Script{key(KBD_ENTER)} + text("42") + Script{key(27)},
         -1,
         FX,
         FY,
         {" 42         "},
         kFieldLegend,
         {"ffffwwwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "42"); }},
        {"clear on type",
         field_form(FLD_CLEAR_ON_TYPE, "123", "_____", "#####"),
         0,
         {key(KBD_ENTER), key('9'), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" 9____      "},
         kFieldLegend,
         {"fffffffwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "9____"); }},
        {"clear on type: a command key first keeps the text",
         field_form(FLD_CLEAR_ON_TYPE, "123", "_____", "#####"),
         0,
         {key(KBD_ENTER), key(KBD_END), key('9'), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" 1239_      "},
         kFieldLegend,
         {"fffffffwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "1239_"); }},
        {"Esc discards the edit",
         field_form(FLD_TRIM, "ab", "____", "****"),
         0,
         {key(KBD_ENTER), key('x'), key(27), key(27)},
         -1,
         FX,
         FY,
         {" ab__       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "ab"); }},
        {"Tab stores the edit",
         field_form(FLD_TRIM, "ab", "____", "****"),
         0,
         {key(KBD_ENTER), key('x'), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" xb__       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "xb"); }},
        {"scroll indicators",
         field_form(FLD_TRIM, "abcdefghijkl", "____________________", "********************"),
         0,
         {key(KBD_ENTER), key(KBD_END), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {"◄defghijkl_►"},
         kFieldLegend,
         {"ffffffffffff"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "abcdefghijkl"); }},
        {"a value longer than the cells shows the indicator",
         field_form(0, "abcdefghijkl", "____________________", "********************"),
         0,
         {key(27)},
         -1,
         FX,
         FY,
         {" abcdefghij►"},
         kFieldLegend,
         {"ffffffffffff"},
         nullptr},
        {"a press right of the field ends the edit",
         field_form(0, "ab", "____", "****"),
         0,
         {key(KBD_ENTER), key('x'), press(FX + 5, FY), release(FX + 5, FY), key(27)},
         -1,
         FX,
         FY,
         {" xb__       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "xb__"); }},
        {"a press in the field moves the cursor",
         field_form(0, "abcd", "____", "****"),
         0,
         {key(KBD_ENTER), press(FX + 3, FY), release(FX + 3, FY), wait(4), key('X'), key(KBD_TAB), key(27)},
         -1,
         FX,
         FY,
         {" abXd       "},
         kFieldLegend,
         {"ffffffwwwwww"},
         [](const WindowSet& s) { EXPECT_EQ(value(s, 1), "abXd"); }},

        // Scroll bars: the thumb's cell, the drag, a bar without positions.
        {"thumb of a bar 78 wide at position 99",
         scroll_form(99, 100),
         0,
         {key(27)},
         -1,
         0,
         12,
         {"│◄" + repeat("▒", 75) + "█►│"},
         "f=0F a=17 t=1E",
         {"fa" + std::string(75, 'a') + "taf"},
         nullptr},
        {"dragging the thumb to the last track cell",
         scroll_form(0, 100),
         0,
         {press(2, 12), press(40, 12), press(77, 12), release(77, 12)},
         1,
         0,
         12,
         {"│◄" + repeat("▒", 75) + "█►│"},
         "f=0F a=17 t=1E",
         {"fa" + std::string(75, 'a') + "taf"},
         [](const WindowSet& s) { EXPECT_EQ(static_cast<ScrollData*>(s.items[1].data)->pos, 99); }},
        {"a press on the left arrow at position 0",
         scroll_form(0, 100),
         0,
         {press(1, 12)},
         1,
         0,
         0,
         {},
         "",
         {},
         [](const WindowSet& s) { EXPECT_EQ(static_cast<ScrollData*>(s.items[1].data)->pos, 0); }},
        {"a press on the track right of the thumb",
         scroll_form(5, 100),
         0,
         {press(60, 12)},
         1,
         0,
         12,
         {"│◄▒▒▒▒▒▒▒▒▒▒▒█▒▒▒▒"},
         "f=0F a=17 t=1E",
         {"faaaaaaaaaaaataaaa"},
         [](const WindowSet& s) { EXPECT_EQ(static_cast<ScrollData*>(s.items[1].data)->pos, 15); }},
        {"a bar without positions",
         scroll_form(7, 0),
         0,
         {press(60, 12)},
         1,
         0,
         12,
         {"│◄" + repeat("▒", 76) + "►│"},
         "f=0F a=17",
         {"fa" + std::string(76, 'a') + "af"},
         [](const WindowSet& s) { EXPECT_EQ(static_cast<ScrollData*>(s.items[1].data)->pos, 0); }},

        // The table: the 33rd item, an item inserted before all others, the
        // later of two overlapping items, an item on the frame row.
        {"the 33rd item",
         thirty_three_items,
         0,
         {key('z')},
         32,
         2,
         20,
         {"  Last  "},
         "b=70 c=03 d=04",
         {"ccdccccc"},
         [](const WindowSet& s) { EXPECT_EQ(s.count, 33); }},
        {"an item inserted at position 0",
         inserted_window,
         0,
         {press(13, 7)},
         1,
         12,
         7,
         {"   Go   "},
         "b=70 c=03 d=04",
         {"cccdcccc"},
         [](const WindowSet& s) {
             // The inserted slot took index 0 and the type ITEM_WINDOW; the button, now item 1, is
             // in group 0.
             EXPECT_EQ(s.items[0].type, ITEM_WINDOW);
             EXPECT_EQ(s.items[1].group, 0);
         }},
        {"a press on a button over a panel hits the button",
         panel_and_button,
         0,
         {press(15, 8)},
         2,
         0,
         0,
         {},
         "",
         {},
         nullptr},
        {"a press on the panel beside it hits the panel",
         panel_and_button,
         0,
         {press(12, 8)},
         1,
         0,
         0,
         {},
         "",
         {},
         nullptr},
        {"an item on the frame row",
         close_box,
         0,
         {press(12, 5), release(12, 5)},
         1,
         10,
         5,
         {"┌[■]"},
         "f=0F",
         {"ffff"},
         [](const WindowSet& s) { EXPECT_TRUE(on(s, 1)); }},
    };
}

using Scenarios = FormsTest;

// For each entry: build a fresh set, run it, then compare the result, the event queue, both grids
// and the items' state.
TEST_F(Scenarios, EventScriptInScreenOut)
{
    for (const Scenario& sc : scenarios()) {
        SCOPED_TRACE(sc.name);
        // SetUp and TearDown are called around each entry, inside gtest's own calls around the
        // whole test, so no entry sees another's items.
        SetUp();
        sc.build(&set);
        // Runs window 0 with the entry's options and events.
        int16_t r = run(0, sc.options, sc.script);
        EXPECT_EQ(r, sc.result);
        // Events left over mean the form ended sooner than the entry expects.
        EXPECT_EQ(pc_headless_queue_size(), 0) << "the whole script is used";
        if (!sc.chars.empty()) {
            int width = 0;
            // Counts the first row's characters: every byte except a UTF-8 continuation byte
            // (10xxxxxx) starts one, so "┌─" is 6 bytes but 2 cells.
            for (size_t i = 0, n = 0; i < sc.chars[0].size(); i++)
                n += (sc.chars[0][i] & 0xC0) != 0x80, width = static_cast<int>(n);
            // Both corners are inclusive: a 12-character row from column 20 gives right = 31.
            int right = sc.left + width - 1, bottom = sc.top + static_cast<int>(sc.chars.size()) - 1;
            auto got = chars(sc.left, sc.top, right, bottom);
            // show_grid prints the grid read back from the screen, for comparison on failure.
            EXPECT_EQ(got, sc.chars) << show_grid(got);
            auto got_attrs = attrs(sc.left, sc.top, right, bottom, sc.legend);
            EXPECT_EQ(got_attrs, sc.attrs) << show_grid(got_attrs);
        }
        // Runs before TearDown, while the set still holds the state the run left.
        if (sc.check)
            sc.check(set);
        TearDown();
    }
}

// The form keeps its focus between runs. Three Tabs from the field leave it on Backward, and the
// second run starts there, so Enter alone activates Backward.
TEST_F(Scenarios, ASecondRunResumesWhereTheFocusWasLeft)
{
    open_dialog(&set);
    EXPECT_EQ(run(0, FRM_EXIT_UNMATCHED, {key(KBD_TAB), key(KBD_TAB), key(KBD_TAB), key(27)}), -1);
    EXPECT_TRUE(focused(set, SD_BACKWARD));
    EXPECT_EQ(run(0, FRM_EXIT_UNMATCHED, {key(KBD_ENTER)}), SD_BACKWARD);
    EXPECT_FALSE(focused(set, SD_FIELD));
}

}  // namespace
