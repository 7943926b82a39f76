// help_search_dialog_test.cpp - the search dialog and Repeat in the running viewer:
// forward past the match at the cursor, backward within a line and up to the
// first line, case, a word split by a colour command, matches on the last
// page and beyond the right edge, Global, and the dialog's remembered boxes.
#include <string>

#include "console/console_input.h"
#include "forms/forms.h"
#include "help/help_search.h"
#include "help/help_viewer.h"
#include "pc/pc_testing.h"
#include "viewer_scenario.h"

namespace {

// Lines are numbered from 0 in the comments below, while status_line reports them from 1.
std::string doc_s()
{
    std::string s =
        "print at the start\n"                 // 0
        "some PRINT here and Print there\n"    // 1
        "nothing to see\n"                     // 2
        "Pr`CO(4,1);int split by a colour\n";  // 3
    // The filler lines make the document longer than one 21-row page.
    for (int i = 4; i < 49; i++) {
        if (i == 10)
            s += std::string(90, '.') + "FARWORD\n";
        else
            s += "filler " + std::to_string(i) + "\n";
    }
    s += "the last line holds ZEBRA";  // 49, no line feed
    return s;
}

// Opens the dialog, types the text into its field and presses OK.
void search_for(const std::string& text)
{
    ViewerScenario::keys({KEY_ALT_S, 'S', KEY_CTRL_Y});
    ViewerScenario::type(text);
    ViewerScenario::keys({KBD_ENTER, 'K'});
}

using HelpSearchDialog = ViewerScenario;

TEST_F(HelpSearchDialog, ForwardPassesTheMatchAtTheCursorAndRepeatMovesOn)
{
    write_file("S.HLP", doc_s());
    step([] { search_for("print"); });
    step([] {
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(status_col(), 6) << "PRINT, case-insensitive";
        EXPECT_EQ(text_row(0).substr(0, 10), "some PRINT");
        EXPECT_EQ(cursor_col(), 6);
        EXPECT_EQ(cursor_row(), 1);
        keys({KEY_ALT_R});
    });
    step([] {
        // Repeat continues after PRINT to "Print" at character 20.
        EXPECT_EQ(status_col(), 21) << "Print";
        keys({KEY_ALT_R});
    });
    step([] {
        // The colour command takes no column, so "Pr" plus "int" matches at column 1.
        EXPECT_EQ(status_line(), 4) << "Pr-colour-int is found as Print";
        EXPECT_EQ(status_col(), 1);
        EXPECT_EQ(cursor_col(), 1) << "on its P";
    });
    run("S.HLP");
}

TEST_F(HelpSearchDialog, CaseSensitiveFindsOnlyTheExactText)
{
    write_file("S.HLP", doc_s());
    step([] {
        keys({KBD_DOWN, KEY_ALT_S, 'A'});
        search_for("print");
    });
    step([] {
        EXPECT_EQ(search_case, HLP_CASE_SENSITIVE);
        EXPECT_EQ(status_line(), 2) << "neither PRINT nor Print: nothing moves";
        EXPECT_EQ(status_col(), 1);
        EXPECT_EQ(text_row(0).substr(0, 5), "print");
    });
    run("S.HLP");
}

TEST_F(HelpSearchDialog, BackwardWithinTheLineThenUpToTheFirstLine)
{
    write_file("S.HLP", doc_s());
    step([] {
        keys({KBD_DOWN});
        for (int i = 0; i < 25; i++) keys({KBD_RIGHT});
        keys({KEY_ALT_S, 'B'});
        search_for("print");
    });
    step([] {
        EXPECT_EQ(search_direction, HLP_SEARCH_BACKWARD);
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(status_col(), 21) << "the last match before the cursor";
        keys({KEY_ALT_R});
    });
    step([] {
        EXPECT_EQ(status_col(), 6);
        keys({KEY_ALT_R});
    });
    step([] {
        EXPECT_EQ(status_line(), 1) << "the first line counts";
        EXPECT_EQ(status_col(), 1);
        keys({KEY_ALT_R});
    });
    // With no match before it, the view and status stay put.
    step([] { EXPECT_EQ(status_line(), 1) << "nothing before it: no change"; });
    run("S.HLP");
}

TEST_F(HelpSearchDialog, MatchOnTheLastLineFillsTheLastPage)
{
    write_file("S.HLP", doc_s());
    step([] { search_for("zebra"); });
    step([] {
        EXPECT_EQ(status_line(), 50);
        EXPECT_EQ(status_col(), 21);
        // The page is not started at the match line; the last line ends up on the page's last row.
        EXPECT_EQ(text_row(20).substr(0, 25), "the last line holds ZEBRA") << "the page ends with the last line";
        // Text row 20 is cursor row 21, one row lower.
        EXPECT_EQ(cursor_row(), 21);
        EXPECT_EQ(cursor_col(), 21);
    });
    run("S.HLP");
}

// Column 91 is past the text area, so the view scrolls right until FARWORD's last character sits
// in the last text column.
TEST_F(HelpSearchDialog, MatchBeyondTheRightEdgeEndsAtTheEdge)
{
    write_file("S.HLP", doc_s());
    step([] { search_for("FARWORD"); });
    step([] {
        EXPECT_EQ(status_line(), 11);
        EXPECT_EQ(status_col(), 91);
        EXPECT_EQ(text_row(0).substr(71, 7), "FARWORD");
        // Text column 71 is cursor column 72, one column to the right.
        EXPECT_EQ(cursor_col(), 72);
    });
    run("S.HLP");
}

TEST_F(HelpSearchDialog, GlobalStartsAtTheCursorColumnInTheFirstLine)
{
    write_file("S.HLP", doc_s());
    step([] {
        keys({KBD_DOWN, KBD_DOWN, KBD_DOWN, KBD_DOWN});
        for (int i = 0; i < 10; i++) keys({KBD_RIGHT});
        keys({KEY_ALT_S, 'G'});
        search_for("print");
    });
    step([] {
        EXPECT_EQ(search_origin, HLP_ORIGIN_GLOBAL);
        EXPECT_EQ(status_line(), 2) << "print in column 1 of line 1 is passed over";
        EXPECT_EQ(status_col(), 6);
    });
    run("S.HLP");
}

TEST_F(HelpSearchDialog, NothingFoundLeavesTheViewAsItWas)
{
    write_file("S.HLP", doc_s());
    step([] {
        keys({KBD_DOWN, KBD_RIGHT});
        search_for("QQQ");
    });
    step([] {
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(status_col(), 2);
        EXPECT_EQ(text_row(0).substr(0, 5), "print");
        // A failed search makes no tone.
        EXPECT_EQ(tone_count(), 0);
    });
    run("S.HLP");
}

// Reads the IF_ON flag of one item of the viewer's search form.
bool is_on(int16_t item) { return (viewer_set.items[item].flags & IF_ON) != 0; }

TEST_F(HelpSearchDialog, DialogBoxesExcludeEachOtherAndStaySetAfterCancel)
{
    write_file("S.HLP", doc_s());
    // 'B' and 'G' set the options and Esc cancels, yet the choices stay.
    step([] { keys({KEY_ALT_S, 'B', 'G', KBD_ESC}); });
    step([] {
        EXPECT_FALSE(is_on(HLP_ITEM_FORWARD));
        EXPECT_TRUE(is_on(HLP_ITEM_BACKWARD));
        EXPECT_FALSE(is_on(HLP_ITEM_FROM_CURSOR));
        EXPECT_TRUE(is_on(HLP_ITEM_GLOBAL));
        EXPECT_EQ(search_direction, HLP_SEARCH_BACKWARD);
        EXPECT_EQ(search_origin, HLP_ORIGIN_GLOBAL);
        keys({KEY_ALT_S});
    });
    step([] {
        // The dialog shows them again, centred: its window is 39x11.
        int top = (25 - 11) / 2, left = (80 - 39) / 2;
        // The marks stand between the brackets of the 12-character labels
        // centred in boxes 14 wide at columns 3 and 21.
        EXPECT_EQ(pc_test_char(left + 5, top + 4), 0x04) << "Backward marked";
        // Forward and From Csr stand one row above Backward and Global in the same boxes.
        EXPECT_EQ(pc_test_char(left + 5, top + 3), ' ') << "Forward not";
        EXPECT_EQ(pc_test_char(left + 23, top + 4), 0x04) << "Global marked";
        EXPECT_EQ(pc_test_char(left + 23, top + 3), ' ') << "From Csr not";
        keys({'F', 'R', 'C'});
    });
    step([] {
        // After 'F', 'R' and 'C' the options are forward and from the cursor again, and the dialog
        // is closed.
        EXPECT_EQ(search_direction, HLP_SEARCH_FORWARD);
        EXPECT_EQ(search_origin, HLP_ORIGIN_CURSOR);
        EXPECT_EQ(text_row(0).substr(0, 5), "print") << "the dialog is gone";
    });
    run("S.HLP");
}

TEST_F(HelpSearchDialog, CaseOptionFollowsItsBoxWhenSwitchedOffByKey)
{
    write_file("S.HLP", doc_s());
    // On by its key (the form returns), off by its key (the form goes on), Esc.
    step([] { keys({KEY_ALT_S, 'A', 'A', KBD_ESC}); });
    step([] {
        // The box and search_case agree after the second 'A'.
        EXPECT_FALSE(is_on(HLP_ITEM_CASE));
        EXPECT_EQ(search_case, HLP_CASE_INSENSITIVE);
        search_for("PRINT");
    });
    step([] { EXPECT_EQ(status_line(), 2) << "found PRINT from print: case-insensitive"; });
    run("S.HLP");
}

}  // namespace

namespace {

// Run through run_in with corners 0,0 and 39,13.
TEST_F(HelpSearchDialog, MatchWiderThanTheTextAreaShowsFromItsStart)
{
    // A 40x14 window: a narrow layout with a text area 27 columns wide.
    const std::string wide = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
    write_file("W.HLP", "top\n" + std::string(10, '.') + wide + "\n`KEYWORD(" + wide + ",top);\n");
    step([&] { search_for(wide); });
    step([&] {
        // The column field at screen columns 35 to 38 shows the match's start, column 11.
        EXPECT_EQ(pc_test_text(0, 35, 38), "  11") << "column of the match's first character";
        // The view starts at the match's first character, and the 27-column area shows only its
        // first 27 characters.
        EXPECT_EQ(pc_test_text(2, 1, 27), wide.substr(0, 27)) << "line 2 of a one-page document";
        EXPECT_EQ(cursor_col(), 1) << "the cursor stays in the text area";
        keys({KBD_TAB});
    });
    step([&] {
        // Columns 26 to 29 show the line, 3 counted from 1, and the column is 1 because the
        // keyword opens its line.
        EXPECT_EQ(pc_test_text(0, 26, 29), "   3") << "on the keyword's line";
        EXPECT_EQ(pc_test_text(0, 35, 38), "   1");
        EXPECT_EQ(cursor_col(), 1);
    });
    run_in("W.HLP", 0, 0, 39, 13);
}

}  // namespace
