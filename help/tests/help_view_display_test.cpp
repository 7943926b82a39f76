// help_view_display_test.cpp - the viewer screen on the headless PC: the
// frame, status and buttons, keyword highlighting and selection, what a
// cursor move redraws, the status numbers, the scroll bars of a one-page
// document, SOUND on page moves, and the narrow layout's clip.
#include <string>

#include "console/console_input.h"
#include "forms/forms.h"
#include "help/help_viewer.h"
#include "pc/pc_testing.h"
#include "viewer_scenario.h"

namespace {

// Line 1 shows "See Beta and Other here": Beta at text column 4, Other at 13.
std::string display_doc_a()
{
    std::string s =
        "Start of A\n"
        "See `KEYWORD(Beta,BETA TOPIC); and `KEYWORD(Other,[B.HLP]B TARGET); here\n";
    for (int i = 2; i < 30; i++) s += "filler line " + std::to_string(i) + "\n";
    s += "BETA TOPIC is here\n";
    for (int i = 31; i < 60; i++) s += "more filler " + std::to_string(i) + "\n";
    return s;
}

constexpr uint8_t SELECTED = 0x71, KEYWORD = 0x1E, FIRST_CHAR = 0x1B, TEXT = 0x17;

using HelpViewDisplay = ViewerScenario;

// attr and pc_test_* take screen cells: text starts at column 1, row 1 inside the frame, so Beta's
// B at text column 4 is cell (5, 2). The top frame row holds the file name and status, and the
// buttons sit on row 22.
TEST_F(HelpViewDisplay, OpensFramedWithTextStatusAndButtons)
{
    write_file("A.HLP", display_doc_a());
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 10), "Start of A");
        EXPECT_EQ(text_row(1).substr(0, 23), "See Beta and Other here");
        EXPECT_EQ(pc_test_text(0, 61, 78), "Line:   1 Col:   1");
        EXPECT_EQ(pc_test_text(0, 7, 18), "A.HLP_______");
        EXPECT_EQ(pc_test_text(22, 2, 9), " Search ");
        EXPECT_EQ(pc_test_text(22, 69, 74), " Quit ");
        EXPECT_EQ(pc_test_char(0, 0), 0xDA) << "single frame";
        EXPECT_EQ(pc_test_char(79, 1), 0x1E) << "up arrow of the vertical bar";
        EXPECT_EQ(pc_test_char(1, 24), 0x11) << "left arrow of the horizontal bar";
        EXPECT_EQ(attr(1, 1), TEXT);
        EXPECT_EQ(attr(5, 2), FIRST_CHAR) << "B of Beta";
        EXPECT_EQ(attr(6, 2), KEYWORD);
        EXPECT_EQ(cursor_col(), 1);
        EXPECT_EQ(cursor_row(), 1);
    });
    run("A.HLP");
}

TEST_F(HelpViewDisplay, KeywordSelectedFromSecondCharacterToTheBlankAfterIt)
{
    write_file("A.HLP", display_doc_a());
    step([] { keys({KBD_DOWN, KBD_RIGHT, KBD_RIGHT, KBD_RIGHT, KBD_RIGHT, KBD_RIGHT}); });
    step([] {
        EXPECT_EQ(status_col(), 6) << "on the e of Beta";
        for (int c = 5; c <= 8; c++) EXPECT_EQ(attr(c, 2), SELECTED) << c;
        keys({KBD_RIGHT, KBD_RIGHT, KBD_RIGHT});
    });
    step([] {
        EXPECT_EQ(status_col(), 9) << "the blank after Beta";
        for (int c = 5; c <= 8; c++) EXPECT_EQ(attr(c, 2), SELECTED) << c;
        keys({KBD_RIGHT});
    });
    step([] {
        EXPECT_EQ(attr(5, 2), FIRST_CHAR) << "two columns after it: not selected";
        EXPECT_EQ(attr(6, 2), KEYWORD);
        keys({KBD_LEFT, KBD_LEFT, KBD_ENTER});
    });
    step([] {
        EXPECT_EQ(status_line(), 31) << "Enter followed Beta";
        EXPECT_EQ(text_row(0).substr(0, 18), "BETA TOPIC is here");
    });
    run("A.HLP");
}

TEST_F(HelpViewDisplay, CursorMoveRedrawsOnlyHighlightingAndStatus)
{
    write_file("A.HLP", display_doc_a());
    step([] {
        pc_test_put(40, 10, 'Z', 0x4F);  // a mark the page drawing would overwrite
        keys({KBD_RIGHT, KBD_DOWN, KBD_CTRL_END, KBD_CTRL_HOME});
    });
    step([] {
        EXPECT_EQ(pc_test_char(40, 10), 'Z') << "page not drawn again";
        EXPECT_EQ(status_col(), 2);
        EXPECT_EQ(status_line(), 1);
        keys({KBD_PGDN});
    });
    step([] {
        EXPECT_NE(pc_test_char(40, 10), 'Z') << "a page move draws the page";
        EXPECT_EQ(status_line(), 22);
    });
    run("A.HLP");
}

// The Line field is four characters wide: on the last page the cursor's line is 10000 or more and
// the field keeps its old "   1"; Page Up moves 21 lines to 9990, which is written again.
TEST_F(HelpViewDisplay, StatusNumbersStopAtTenThousand)
{
    std::string big;
    for (int i = 0; i < 10010; i++) big += "line " + std::to_string(i + 1) + "\n";
    write_file("BIG.HLP", big);
    step([] {
        EXPECT_EQ(pc_test_text(0, 66, 69), "   1");
        EXPECT_EQ(pc_test_text(0, 75, 78), "   1");
        keys({KBD_CTRL_PGDN});
    });
    step([] {
        EXPECT_EQ(text_row(19).substr(0, 10), "line 10010");
        EXPECT_EQ(pc_test_text(0, 66, 69), "   1") << "a line of 10000 or more leaves the field as it was";
        keys({KBD_PGUP});
    });
    step([] { EXPECT_EQ(status_line(), 9990); });
    run("BIG.HLP");
}

// Three lines are filled out to a 21-line page, giving the bar a range of 20 and a page of 1; its
// down arrow then cannot move the view, and the cursor stays on the last row.
TEST_F(HelpViewDisplay, OnePageDocumentScrollsWithinItsLines)
{
    write_file("ONE.HLP", "one\ntwo\nthree\n");
    step([] {
        const ScrollData* bar = static_cast<const ScrollData*>(viewer_set.items[HLP_ITEM_VSCROLL].data);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->range, 20) << "21 lines after the page fill";
        EXPECT_EQ(bar->page, 1);
        keys({KBD_CTRL_END});
    });
    step([] {
        EXPECT_EQ(status_line(), 21);
        click(79, 23);  // the bar's down arrow
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 3), "one") << "a one-page document cannot move";
        EXPECT_EQ(cursor_row(), 21) << "the cursor stays on the last row";
        EXPECT_EQ(status_line(), 21);
    });
    run("ONE.HLP");
}

// Held for 80 ticks, past the first pause, the arrow must have repeated the status line beyond 3
// yet stopped below 41 at the release; a line above 1 after Ctrl-Home shows the view kept its
// place and took the key.
TEST_F(HelpViewDisplay, HeldScrollArrowRepeatsUntilReleased)
{
    write_file("A.HLP", display_doc_a());
    step([] {
        press_and_hold(79, 23);  // the vertical bar's down arrow
        wait_ticks(80);          // past the first pause (about 50 ticks)
        release(79, 23);
    });
    step([] {
        int top = status_line();
        EXPECT_GT(top, 3) << "repeated after the first pause";
        EXPECT_LT(top, 41) << "stopped at the release, before the end";
        keys({KBD_CTRL_HOME});
    });
    step([] { EXPECT_GT(status_line(), 1) << "the view still takes keys"; });
    run("A.HLP");
}

// The SOUND line plays only when a page move draws it: not on opening, cursor moves or while off
// the page, but on Page Up back to it and again on Ctrl-PgUp, though the top line stays 1.
TEST_F(HelpViewDisplay, SoundPlaysOnlyWhenThePageIsDrawnAnew)
{
    std::string s = "`SOUND(440,2);tone line\n";
    for (int i = 1; i < 50; i++) s += "line " + std::to_string(i) + "\n";
    write_file("SND.HLP", s);
    step([] {
        EXPECT_EQ(tone_count(), 0) << "opening draws without playing";
        keys({KBD_RIGHT, KBD_LEFT, KBD_DOWN, KBD_UP});
    });
    step([] {
        EXPECT_EQ(tone_count(), 0) << "cursor moves play nothing";
        keys({KBD_PGDN});
    });
    step([] {
        EXPECT_EQ(tone_count(), 0) << "the tone line is off the page";
        keys({KBD_PGUP});
    });
    step([] {
        EXPECT_EQ(tone_count(), 1);
        keys({KBD_RIGHT});
    });
    step([] {
        EXPECT_EQ(tone_count(), 1);
        keys({KBD_CTRL_PGUP});
    });
    step([] { EXPECT_EQ(tone_count(), 2); });
    run("SND.HLP");
}

TEST_F(HelpViewDisplay, NarrowLayoutStopsTextBeforeTheButtons)
{
    std::string s = "`KEYWORD(Beta,B);" + std::string(60, 'x') + "\n";
    for (int i = 0; i < 60; i++) s += std::string(50, static_cast<char>('a' + i % 26)) + "\n";
    write_file("N.HLP", s);
    step([] {
        EXPECT_EQ(pc_test_text(1, 1, 37), "Beta" + std::string(33, 'x'));
        EXPECT_EQ(pc_test_char(38, 1), ' ') << "cleared up to the button column";
        EXPECT_EQ(pc_test_text(1, 39, 46), " Search ");
        EXPECT_EQ(pc_test_text(2, 1, 37), std::string(37, 'a'));
        EXPECT_EQ(pc_test_text(5, 39, 42), " << ");
        EXPECT_EQ(pc_test_text(5, 44, 47), " >> ");
        EXPECT_EQ(pc_test_text(0, 31, 35), "Line:");
        keys({KBD_PGDN});
    });
    step([] { EXPECT_EQ(pc_test_text(1, 1, 37), std::string(37, 'r')) << "18 rows to a page"; });
    run_in("N.HLP", 0, 0, 49, 19);
}

}  // namespace
