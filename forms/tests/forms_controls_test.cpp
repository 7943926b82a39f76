// forms_controls_test.cpp - controls and the field editor outside the
// scenario table: pictures, scroll bar geometry and clamping, the setters,
// items without their data, long pictures, the editor's hooks and exit keys.
#include <cstring>
#include <string>

#include "forms/tests/forms_test_support.h"

namespace {

using Controls = FormsTest;

// Adds window item 0 with its outer corner at (10, 5), 40x14, text 07h and frame 0Fh. Each test
// here puts its items in this window, and their coordinates count from that corner, so an item at
// (2, 2) lands on screen column 12, row 7.
int16_t add_window(WindowSet* set) { return ctl_add_window(set, 0, 10, 5, 40, 14, 0x07, 0x0F, 1); }

// While off, a picture draws the first page of its width x height cells. Activating it switches it
// on, and from then on its second page is drawn in the on colour.
TEST_F(Controls, PictureShowsItsSecondPageWhileOn)
{
    add_window(&set);
    // Two pages of 3x2; a zero byte ends the first page's second row.
    const char cells[] = "abcd\0fABCDEF";
    // Item 1 sits at (2, 2), 3 wide and 2 high, so its cells are columns 12 to 14 of rows 7 and 8.
    // 1Eh is its off colour and 4Eh its on colour.
    ctl_add_picture(&set, 'P', IF_ENABLED | IF_TABSTOP, 0, 2, 2, 3, 2, 0, 0x1E, 0x4E, 0x0F, cells);
    set_assign_groups(&set);
    ASSERT_EQ(set_open_window(&set, 0), 1);
    // pc_test_text takes a row, then the first and last column, both included.
    EXPECT_EQ(pc_test_text(7, 12, 14), "abc");
    EXPECT_EQ(pc_test_text(8, 12, 14), "d  ") << "the row stops at the zero byte";
    EXPECT_EQ(attr_at(12, 7), 0x1E);
    // The lower-case 'p' still finds the hot key 'P'. The picture switches on and the form goes on
    // until Esc returns -1.
    EXPECT_EQ(run(0, 0, {key('p'), key(27)}), -1) << "a picture without exit flags is a switch";
    EXPECT_TRUE(set.items[1].flags & IF_ON);
    EXPECT_EQ(pc_test_text(7, 12, 14), "ABC");
    EXPECT_EQ(pc_test_text(8, 12, 14), "DEF");
    // The hot key also moved the focus to the picture, so the 4 background of 4Eh is shown with
    // the F foreground of 0Fh.
    EXPECT_EQ(attr_at(12, 7), 0x4F) << "on colour with the focus foreground";
}

TEST_F(Controls, ScrollBarGeometry)
{
    add_window(&set);
    const char* glyphs = "<>^v.#";
    // The glyph string holds, in order, the left and right arrows, the up and down arrows, the
    // track and the thumb, as the expected cells below show. Item 1 is 1 wide and 12 high at (1,
    // 1), so it covers screen column 11, rows 6 to 17.
    ctl_add_scrollbar(&set, 0, 0, 1, 1, 1, 12, 0, 0x17, 0x17, 0x1E, glyphs);  // 1: vertical
    // Item 2 sits at (3, 1) and is 30x1, covering columns 13 to 42 of row 6.
    ctl_add_scrollbar(&set, 0, 0, 3, 1, 30, 1, 0, 0x17, 0x17, 0x1E, glyphs);  // 2: horizontal
    ctl_add_scrollbar(&set, 0, 0, 3, 3, 1, 1, 0, 0x17, 0x17, 0x1E, glyphs);   // 3: 1x1 counts as vertical
    ctl_set_scroll(&set, 1, 99, 10, 100);
    ctl_set_scroll(&set, 2, 0, 10, 0);
    ctl_set_scroll(&set, 4, 5, 5, 5) /* no such item: ignored */;
    set_assign_groups(&set);
    ASSERT_EQ(set_open_window(&set, 0), 1);
    std::string column;
    for (int r = 6; r <= 17; r++) column += static_cast<char>(ch_at(11, r));
    // The 12 rows hold two arrows and 10 track cells. 10 * 99 / 100 truncates to 9, so the thumb
    // takes string index 10: row 16, the last track cell before the down arrow on row 17.
    EXPECT_EQ(column, "^.........#v") << "thumb at 1 + 10 * 99 / 100";
    EXPECT_EQ(pc_test_text(6, 13, 42), "<" + std::string(28, '.') + ">") << "range 0: no thumb";
    EXPECT_EQ(ch_at(13, 8), 'v') << "a 1x1 bar: the down arrow lands on the up arrow";
    EXPECT_NE(ch_at(13, 9), '#') << "and a bar without track cells draws no thumb";

    // ctl_scroll_clamp writes the clamped position back into pos and also returns it.
    ScrollData d{};
    struct Case {
        int32_t pos, range, want;
    };
    // pos is held to 0 .. range - 1, and a range of zero or below gives 0. For example, INT32_MAX
    // in range 100 comes back as 99.
    const Case cases[] = {{-5, 10, 0}, {10, 10, 9}, {3, 10, 3}, {7, 0, 0}, {7, -3, 0}, {INT32_MAX, 100, 99}};
    for (const Case& c : cases) {
        d.pos = c.pos;
        d.range = c.range;
        EXPECT_EQ(ctl_scroll_clamp(&d), c.want) << c.pos << " in " << c.range;
        EXPECT_EQ(d.pos, c.want);
    }
}

// The setters replace an item's strings in place. On a failed allocation they leave the item with
// null strings and size 0.
TEST_F(Controls, SettersReplaceTextsAndStrings)
{
    add_window(&set);
    ctl_add_button(&set, 'A', IF_ENABLED, 0, 2, 2, 10, 1, 0, 0x70, 0x74, 0x03, 0x04, 1, 0, "Abc");
    ctl_add_check(&set, 'B', IF_ENABLED, 0, 2, 4, 10, 1, 0, 0x70, 0x74, 0x0F, 1, 'x', 0, "[ ] B");
    // This value is longer than the field's 6-position picture.
    ctl_add_field(&set, 'C', IF_ENABLED, 0, 2, 6, 12, 1, 0, 0x1E, 0x1F, 0, "too long a value", "______", "******");
    auto* b = static_cast<ButtonData*>(set.items[1].data);
    auto* f = static_cast<FieldData*>(set.items[3].data);
    EXPECT_STREQ(f->value, "too lo") << "a value is cut to its picture";
    // size is the picture length plus the terminator: 6 + 1.
    EXPECT_EQ(f->size, 7);
    // Keeps the block pointer so the next step can tell whether the setter reused it.
    char* block = b->text;
    ctl_set_button_text(&set.items[1], "Xyz");
    EXPECT_EQ(b->text, block) << "a label of the same size keeps its block";
    EXPECT_STREQ(b->text, "Xyz");
    ctl_set_button_text(&set.items[1], "Longer");
    EXPECT_STREQ(b->text, "Longer");
    // Six characters plus the terminator.
    EXPECT_EQ(b->text_size, 7);
    ctl_set_check_text(&set.items[1], "ignored: not a check box");
    EXPECT_STREQ(b->text, "Longer");
    ctl_set_field_strings(&set.items[3], "12", "__/__", "## ##");
    // The new picture has five positions, so size is 5 + 1.
    EXPECT_EQ(f->size, 6);
    EXPECT_STREQ(f->value, "12");
    EXPECT_STREQ(f->templ, "__/__");
    EXPECT_STREQ(f->picture, "## ##");
    ctl_set_field_strings(&set.items[3], "x", "_", "***");
    EXPECT_STREQ(f->templ, "_  ") << "a short template is padded to the picture";

    // From here on every allocation fails until -1 lifts the limit. The setters then drop the old
    // strings rather than keep them.
    wn_alloc_fail_after(0);
    ctl_set_button_text(&set.items[1], "No room for this");
    ctl_set_field_strings(&set.items[3], "1", "____________", "############");
    wn_alloc_fail_after(-1);
    EXPECT_EQ(b->text, nullptr);
    EXPECT_EQ(b->text_size, 0);
    EXPECT_EQ(f->value, nullptr);
    EXPECT_EQ(f->size, 0);
    set_assign_groups(&set);
    ASSERT_EQ(set_open_window(&set, 0), 1) << "items that lost their strings still draw";
    // 'c' starts the field that has no strings and 'a' activates the button. The button has no
    // exit flag, so only Esc ends the form.
    EXPECT_EQ(run(0, 0, {key('c'), key('a'), key(27)}), -1) << "and activate harmlessly";
    EXPECT_TRUE(set.items[1].flags & IF_ON);
}

// A constructor still adds its item and returns its index when its record cannot be allocated; the
// item is simply left with no data. Drawing, running, the setters and removal must all cope with
// such items.
TEST_F(Controls, ItemsWithoutTheirRecordsAreHarmless)
{
    add_window(&set);
    wn_alloc_fail_after(0);
    EXPECT_EQ(ctl_add_button(&set, 'A', IF_ENABLED | IF_TABSTOP | IF_EXIT, 0, 2, 2, 8, 1, 1, 0, 0, 0, 0, 0, 0, "A"), 1);
    EXPECT_EQ(ctl_add_check(&set, 'B', IF_ENABLED | IF_TABSTOP, 0, 2, 3, 8, 1, 0, 0, 0, 0, 0, 0, 0, "B"), 2);
    EXPECT_EQ(ctl_add_field(&set, 'C', IF_ENABLED | IF_TABSTOP, 0, 2, 4, 8, 1, 0, 0, 0, 0, "", "__", "**"), 3);
    // The scroll bar sits at (2, 5) and is 8 wide, covering columns 12 to 19 of row 10, where the
    // press below lands.
    EXPECT_EQ(ctl_add_scrollbar(&set, IF_ENABLED, 0, 2, 5, 8, 1, 0, 0, 0, 0, "<>^v.#"), 4);
    EXPECT_EQ(ctl_add_picture(&set, 'E', IF_ENABLED | IF_TABSTOP, 0, 2, 6, 2, 1, 0, 0, 0, 0, "abcd"), 5);
    wn_alloc_fail_after(-1);
    for (int i = 1; i <= 5; i++) EXPECT_EQ(set.items[i].data, nullptr) << "item " << i;
    set_assign_groups(&set);
    ASSERT_EQ(set_open_window(&set, 0), 1);
    // 'b', 'c' and 'e' activate the check box, the field and the picture; Tab moves the focus; the
    // press hits the scroll bar. Then 'a' ends the form on the exit button, item 1.
    EXPECT_EQ(run(0, FRM_AUTO_EDIT,
                  Script{key('b'), key('c'), key('e'), key(KBD_TAB), press(13, 10), release(13, 10), key('a')}),
              1);
    ctl_set_scroll(&set, 4, 1, 1, 1);
    ctl_set_button_text(&set.items[1], "x");
    // Removing item 3, the field without data, succeeds.
    EXPECT_EQ(set_remove_item(&set, 3), 1);
}

// fld_edit in a plain window: a field at interior (2, 1) of a window at (10, 5).
class Editor : public FormsTest {
protected:
    // The plain window the editor draws in; it is created and painted before each test and
    // destroyed after it.
    Window win{};
    void SetUp() override
    {
        FormsTest::SetUp();
        // wn_create returns 0 on success. The interior starts one cell in from (10, 5), so
        // interior (2, 1) is screen column 13, row 7.
        ASSERT_EQ(wn_create(10, 5, 69, 12, 1, 1, &win), 0);
        win.attr = 0x07;
        wn_paint(&win);
    }
    void TearDown() override
    {
        wn_destroy(&win);
        // Resets the editor after each test. HooksAndValidation installs a hook and does not
        // remove it itself.
        fld_reset();
        FormsTest::TearDown();
    }
    // Queues the events, puts the window cursor at interior (2, 1) and edits there in 1Fh. It
    // returns the key that ended the edit.
    int16_t edit(char* value, const char* templ, const char* pic, uint16_t options, int16_t width, const Script& s)
    {
        queue_script(s);
        win.cur_x = 2;
        win.cur_y = 1;
        return fld_edit(value, templ, pic, 0x1F, options, width, &win);
    }
};

// Each of the seven exit keys ends the edit and comes back as the returned code.
TEST_F(Editor, ExitKeys)
{
    struct Case {
        int key;
        int16_t code;
    };
    const Case cases[] = {{KBD_TAB, 9},      {KBD_ENTER, 13},   {KBD_ESC, 27},    {KBD_UP, 0x148},
                          {KBD_PGUP, 0x149}, {KBD_DOWN, 0x150}, {KBD_PGDN, 0x151}};
    for (const Case& c : cases) {
        char value[8] = "ab";
        // 'x' overwrites the first position, F1 and 0x11F change nothing, and then the exit key
        // ends the edit. For every key but Esc the stored value is the edit merged with the
        // template fill.
        EXPECT_EQ(edit(value, "____", "****", 0, 4, {key('x'), key(KBD_F1), key(0x11F), key(c.key)}), c.code);
        EXPECT_STREQ(value, c.key == KBD_ESC ? "ab" : "xb__") << "function keys are not typed";
        EXPECT_GE(pc_test_cursor().row, con_rows) << "the cursor is hidden after the edit";
    }
}

// The picture, template and value are each 300 long, but the field holds only 255 positions.
TEST_F(Editor, LongestPicture)
{
    std::string pic(300, '*'), templ(300, '.');
    std::string value(300, 'v');
    std::vector<char> buf(value.begin(), value.end());
    buf.push_back('\0');
    // End goes to position 254, where 'e' replaces a 'v'. Ins turns on insert mode, and Home then
    // 'h' insert at 0, shifting positions 1 to 254 right and dropping the 'e'. Del at position 1
    // shifts the rest left, so position 254 takes the template '.'. Tab ends the edit with 9.
    EXPECT_EQ(edit(buf.data(), templ.c_str(), pic.c_str(), FLD_INDICATORS, 40,
                   {key(KBD_END), key('e'), key(KBD_INS), key(KBD_HOME), key('h'), key(KBD_DEL), key(KBD_TAB)}),
              9);
    EXPECT_EQ(std::strlen(buf.data()), 255u) << "the field is 255 positions long";
    EXPECT_EQ(buf[0], 'h');
    EXPECT_EQ(buf[253], 'v') << "the 'e' typed last was pushed out by the insert";
    EXPECT_EQ(buf[254], '.') << "the delete left the last position to the template";
    // With FLD_INDICATORS, columns 12 and 53, just outside the 40 text cells 13 to 52, show
    // whether text lies beyond that side.
    EXPECT_EQ(ch_at(12, 7), ' ') << "Home scrolled back: no indicator on the left";
    EXPECT_EQ(ch_at(53, 7), 0x10) << "more text beyond the 40 cells shown";
}

// The phases the hook saw, in order, so the test can check the first and the last.
std::vector<int> g_phases;
// An editor hook: it is called with a phase and a pointer to the event kind, which it may change.
void record_phase(char*, const char*, const char*, int16_t, int16_t, int16_t phase, uint8_t* kind, Window*)
{
    g_phases.push_back(phase);
    // Only the input phase is touched, and only for kind 1, the kind mouse reports leave in
    // kbd_event_kind.
    if (phase == FLD_PHASE_INPUT && *kind == 1)
        *kind = 0;  // a press reads as the key in kbd_key
}
// A validator gets the buffer and the position d just typed. A nonzero result accepts the
// character, so any digit is refused.
int no_digits(char* buffer, const char*, const char*, int16_t d, int16_t, Window*)
{
    return buffer[d] < '0' || buffer[d] > '9';
}

TEST_F(Editor, HooksAndValidation)
{
    g_phases.clear();
    fld_set_hook(record_phase);
    fld_set_validator(no_digits);
    char value[8] = "";
    // 'a' goes to position 0, '1' is refused and 'b' goes to 1. The click at (40, 10) is outside
    // the field, but the hook turns its kind to 0, so it types 'b' again at 2. Enter then returns
    // 13.
    EXPECT_EQ(edit(value, "_____", "*****", FLD_VALIDATE, 5,
                   Script{key('a'), key('1'), key('b')} + click(40, 10) + Script{wait(8), key(KBD_ENTER)}),
              13);
    EXPECT_STREQ(value, "abb__") << "the validator refused the digit; the hook made the press the last key again";
    ASSERT_GE(g_phases.size(), 3u);
    EXPECT_EQ(g_phases.front(), FLD_PHASE_START);
    EXPECT_EQ(g_phases.back(), FLD_PHASE_END);
    // With no validator and no FLD_VALIDATE, plain typing is stored and Tab returns 9.
    fld_set_validator(nullptr);
    char other[8] = "";
    EXPECT_EQ(edit(other, "_____", "*****", 0, 5, Script{key('a'), key(KBD_TAB)}), 9);
    EXPECT_STREQ(other, "a____");
}

TEST_F(Editor, CapitalizeAndStrip)
{
    char value[16] = "";
    // FLD_CAPITALIZE raises each word's first letter and lowers the rest. FLD_STRIP takes the
    // template fill out of the stored value.
    EXPECT_EQ(edit(value, "__________", "**********", FLD_CAPITALIZE | FLD_STRIP, 10, text("mY nAME") + Script{key(9)}),
              9);
    EXPECT_STREQ(value, "My Name");
    // The screen still shows the template fill after the edit has ended.
    EXPECT_EQ(pc_test_text(7, 13, 22), "My Name___");
    char date[16] = "01/02/03";
    // cur_y keeps its value from the edit above, so only cur_x is set before fld_edit_here, which
    // edits at the window cursor.
    queue_script({key('9'), key(KBD_ENTER)});
    win.cur_x = 2;
    EXPECT_EQ(fld_edit_here(date, "__/__/__", "## ## ##", 0x1F, 1, &win), 13);
    EXPECT_STREQ(date, "910203") << "the template's characters are stripped";
}

}  // namespace
