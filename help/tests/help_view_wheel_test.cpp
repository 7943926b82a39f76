// help_view_wheel_test.cpp - the mouse wheel in the running viewer: lines
// down and up with the cursor kept on its line, the limits, sideways over
// the horizontal bar and turned with Shift, nothing over the search dialog
// or outside the window, and no double click across a turn; F1 to the
// manual and Backspace back.
#include <cstdlib>
#include <string>

#include "console/console_input.h"
#include "help/help_history.h"
#include "pc/pc_headless.h"
#include "pc/pc_testing.h"
#include "viewer_scenario.h"

namespace {

constexpr int kLines = 100;  // "line 1" to "line 100"; line 50 is 200 columns wide

std::string doc_w()
{
    std::string s;
    for (int i = 1; i <= kLines; i++) {
        if (i == 2)
            s += "`KEYWORD(jump,line 90);\n";
        else if (i == 50)
            s += "wide" + std::string(186, '.') + "end of wide\n";
        else
            s += "line " + std::to_string(i) + (i < kLines ? "\n" : "");
    }
    return s;
}

// One turn at a cell: rows down (negative up), columns right.
void wheel(int col, int row, int down, int right = 0) { pc_headless_queue_wheel(col * 8, row * 8, down, right); }

// Full screen: 21 page rows at screen rows 1-21, 78 columns; the horizontal
// bar on row 24.
constexpr int kPageRows = 21;
constexpr int kBottomLimit = kLines - kPageRows;
constexpr int kRightLimit = 200 - 78;

using HelpViewWheel = ViewerScenario;

TEST_F(HelpViewWheel, TurnsScrollThreeLinesAStepWithTheCursorOnItsLine)
{
    write_file("W.HLP", doc_w());
    step([] { keys({KBD_DOWN, KBD_DOWN, KBD_DOWN, KBD_DOWN, KBD_DOWN}); });
    step([] {
        ASSERT_EQ(status_line(), 6);
        wheel(10, 5, 1);
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 6), "line 4") << "three lines down";
        EXPECT_EQ(status_line(), 6) << "the cursor stays on its line";
        EXPECT_EQ(cursor_row(), 1 + 2);
        wheel(10, 5, 1);
        wheel(10, 5, 1);  // two turns before the viewer looks: one move of six
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 7), "line 10");
        EXPECT_EQ(status_line(), 10) << "its line left the page: the cursor stays on the top row";
        wheel(40, 21, -1);
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 6), "line 7");
        EXPECT_EQ(status_line(), 10);
        wheel(40, 12, -1000);
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 6), "line 1") << "the top limit";
        EXPECT_EQ(status_line(), 10);
        wheel(40, 12, -1);
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 6), "line 1");
        EXPECT_EQ(status_line(), 10) << "nothing moves past the top";
        wheel(79, 12, 1000);  // over the vertical bar
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 7), "line " + std::to_string(kBottomLimit + 1)) << "the bottom limit";
        EXPECT_EQ(text_row(kPageRows - 1).substr(0, 8), "line 100");
        EXPECT_EQ(status_line(), kBottomLimit + 1);
        wheel(40, 12, 1);
    });
    step([] { EXPECT_EQ(text_row(0).substr(0, 7), "line " + std::to_string(kBottomLimit + 1)); });
    run("W.HLP");
}

TEST_F(HelpViewWheel, SidewaysOverTheHorizontalBarAndWithShift)
{
    write_file("W.HLP", doc_w());
    step([] { keys({KBD_PGDN, KBD_PGDN}); });  // line 50 on the page
    step([] {
        ASSERT_NE(text_row(50 - 43).find("wide"), std::string::npos) << text_row(7);
        wheel(10, 24, 1);  // over the horizontal bar: 8 columns right
    });
    step([] {
        EXPECT_EQ(text_row(50 - 43).substr(0, 4), "....") << "scrolled sideways";
        EXPECT_EQ(status_line(), 43) << "not down";
        wheel(10, 24, -1);
    });
    step([] {
        EXPECT_EQ(text_row(50 - 43).substr(0, 4), "wide");
        wheel(10, 10, 0, 2);  // Shift over the text: 16 columns right
    });
    step([] {
        EXPECT_EQ(text_row(50 - 43).substr(0, 12), "............");
        EXPECT_EQ(status_line(), 43);
        wheel(10, 10, 0, 1000);
    });
    step([] {
        EXPECT_EQ(text_row(50 - 43).substr(78 - 11), "end of wide") << "the right limit";
        wheel(10, 24, -1000);
    });
    step([] { EXPECT_EQ(text_row(50 - 43).substr(0, 4), "wide") << "back at the left limit"; });
    run("W.HLP");
}

TEST_F(HelpViewWheel, NothingOverTheSearchDialogOrOutsideTheWindow)
{
    write_file("W.HLP", doc_w());
    step([] { keys({KEY_ALT_S}); });
    step([] {
        ASSERT_NE(row(7 + 3).find("Forward"), std::string::npos) << "the dialog is open";
        wheel(30, 10, 5);  // over the dialog's boxes
        wheel(25, 8, 5);   // and its text field
    });
    step([] { keys({KBD_ESC}); });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 6), "line 1") << "no turn made over the dialog moved the page";
        EXPECT_EQ(status_line(), 1);
    });
    run("W.HLP");

    // A viewer in part of the screen: turns over the caller's screen around it do nothing.
    step([] { wheel(75, 3, 5); });
    step([] { EXPECT_EQ(pc_test_text(6, 11, 16), "line 1"); });
    run_in("W.HLP", 10, 5, 70, 20);
}

TEST_F(HelpViewWheel, ATurnBetweenTwoClicksMakesNoDoubleClick)
{
    write_file("W.HLP", doc_w());
    // The keyword "jump" on line 2 (screen row 2) leads to line 90.
    step([] {
        click(2, 2);
        wheel(2, 2, -1);  // at the top: the page cannot move, the turn still counts
        click(2, 2);
    });
    step([] {
        EXPECT_EQ(text_row(0).substr(0, 6), "line 1") << "not followed";
        EXPECT_EQ(history_count, 0);
        EXPECT_EQ(status_line(), 2) << "the second click just placed the cursor";
        double_click(2, 2);
    });
    step([] {
        EXPECT_EQ(status_line(), 90) << "a double click without a turn follows";
        EXPECT_EQ(history_count, 1);
    });
    run("W.HLP");
}

TEST_F(HelpViewWheel, F1OpensTheManualAndBackspaceComesBack)
{
    setenv("KOVHELP", KOV_SOURCE_DIR "/help/manual", 1);
    write_file("W.HLP", doc_w());
    step([] { keys({KBD_PGDN, KBD_DOWN, KBD_DOWN}); });
    step([] {
        ASSERT_EQ(status_line(), 24);
        keys({KBD_F1});
    });
    step([] {
        EXPECT_NE(row(0).find("XW_HELP0.HLP"), std::string::npos) << row(0);
        EXPECT_NE(pc_test_screen_text().find("KOVHELP, THE HYPERTEXT HELP VIEWER"), std::string::npos);
        EXPECT_EQ(status_line(), 1);
        EXPECT_EQ(history_count, 1);
        keys({KBD_PGDN, KBD_F1});  // inside the manual F1 does nothing
    });
    step([] {
        EXPECT_NE(row(0).find("XW_HELP0.HLP"), std::string::npos);
        EXPECT_EQ(status_line(), 22) << "still where Page Down left it";
        EXPECT_EQ(history_count, 1);
        keys({KBD_BACKSPACE});
    });
    step([] {
        EXPECT_NE(row(0).find("W.HLP"), std::string::npos) << row(0);
        EXPECT_EQ(status_line(), 24) << "back at the place F1 was pressed";
        EXPECT_EQ(history_count, 0);
        EXPECT_EQ(tone_count(), 0);
    });
    run("W.HLP");
    unsetenv("KOVHELP");
}

}  // namespace
