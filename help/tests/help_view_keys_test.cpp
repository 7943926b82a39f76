// help_view_keys_test.cpp - moving around the viewer: Tab and Shift-Tab,
// the letter jump, keywords off the page or off the visible columns, Page
// Down on the last page, Ctrl-O, and presses that are no key.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console_input.h"
#include "forms/forms.h"
#include "help/help_viewer.h"
#include "pc/pc_headless.h"
#include "pc/pc_testing.h"
#include "viewer_scenario.h"

namespace {

// Line 1 shows "alpha  pear  Plum  peach  zeta" (columns 0, 7, 13, 19, 26).
std::string doc_k()
{
    std::string s =
        "Keys page\n"
        "`KEYWORD(alpha,A1);  `KEYWORD(pear,P1);  `KEYWORD(Plum,P2);  `KEYWORD(peach,P3);  "
        "`KEYWORD(zeta,Z1);\n"
        "plain\n" +
        std::string(100, '-') + "`KEYWORD(quince,Q1);\n";
    for (int i = 4; i < 25; i++) s += "filler " + std::to_string(i) + "\n";
    s += "`KEYWORD(second page,SP);\n";  // 25
    for (int i = 26; i < 30; i++) s += "filler " + std::to_string(i) + "\n";
    s += std::string(70, ' ') + "`KEYWORD(rightmost,R1);\n";  // 30
    for (int i = 31; i < 79; i++) s += "filler " + std::to_string(i) + "\n";
    s += "end `KEYWORD(final,F1);";  // 79
    return s;
}

using HelpViewKeys = ViewerScenario;

TEST_F(HelpViewKeys, TabAndShiftTabStepThroughTheKeywords)
{
    write_file("K.HLP", doc_k());
    step([] { keys({KBD_TAB}); });
    step([] {
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(status_col(), 1) << "alpha";
        keys({KBD_TAB, KBD_TAB});
    });
    step([] {
        EXPECT_EQ(status_col(), 14) << "Plum";
        keys({KBD_SHIFT_TAB});
    });
    step([] {
        EXPECT_EQ(status_col(), 8) << "pear";
        EXPECT_EQ(attr(8, 2), 0x71);
    });
    run("K.HLP");
}

TEST_F(HelpViewKeys, TabToTheNextPageAndPartlyRightOfTheView)
{
    write_file("K.HLP", doc_k());
    step([] {
        for (int i = 0; i < 6; i++) keys({KBD_TAB});  // alpha .. zeta, then quince
        keys({KBD_TAB});                              // second page
    });
    step([] {
        EXPECT_EQ(status_line(), 26);
        EXPECT_EQ(text_row(0).substr(0, 11), "second page") << "its line becomes the top line";
        EXPECT_EQ(cursor_row(), 1);
        keys({KBD_TAB});
    });
    step([] {
        EXPECT_EQ(status_line(), 31);
        EXPECT_EQ(status_col(), 71);
        EXPECT_EQ(text_row(5).substr(69, 9), "rightmost") << "scrolled so that it ends at the right edge";
        EXPECT_EQ(cursor_col(), 70);
    });
    run("K.HLP");
}

TEST_F(HelpViewKeys, TabOnTheLastKeywordGoesBackToItsStart)
{
    write_file("K.HLP", doc_k());
    step([] { keys({KBD_CTRL_PGDN, KBD_HOME, KBD_RIGHT, KBD_RIGHT, KBD_RIGHT, KBD_RIGHT, KBD_RIGHT}); });
    step([] {
        EXPECT_EQ(status_line(), 80);
        EXPECT_EQ(status_col(), 6) << "on the i of final";
        keys({KBD_TAB});
    });
    step([] {
        EXPECT_EQ(status_col(), 5) << "its first character";
        for (int i = 0; i < 7; i++) keys({KBD_RIGHT});
        keys({KBD_TAB});
    });
    step([] { EXPECT_EQ(status_col(), 12) << "after the last keyword, off it: nothing"; });
    run("K.HLP");
}

// A letter jumps to the next keyword starting with it, ignoring case and wrapping past the last;
// the capital P goes backward. No keyword starts with x and F1 is no letter, so neither moves the
// cursor.
TEST_F(HelpViewKeys, LetterJumpForwardBackwardAndRound)
{
    write_file("K.HLP", doc_k());
    step([] { keys({'p'}); });
    step([] {
        EXPECT_EQ(status_col(), 8) << "pear";
        keys({'p'});
    });
    step([] {
        EXPECT_EQ(status_col(), 14) << "Plum";
        keys({'p'});
    });
    step([] {
        EXPECT_EQ(status_col(), 20) << "peach";
        keys({'p'});
    });
    step([] {
        EXPECT_EQ(status_col(), 8) << "round to pear";
        keys({'P'});
    });
    step([] {
        EXPECT_EQ(status_col(), 20) << "P goes backward, round to peach";
        keys({'x', KBD_F1});
    });
    step([] {
        EXPECT_EQ(status_col(), 20) << "no keyword starts with x; F1 is no letter";
        EXPECT_EQ(status_line(), 2);
    });
    run("K.HLP");
}

// quince, at text column 100, lies off the 78 visible columns, so the view scrolls 28 columns and
// the cursor lands on screen column 73.
TEST_F(HelpViewKeys, LetterJumpScrollsToAKeywordOffTheVisibleColumns)
{
    write_file("K.HLP", doc_k());
    step([] { keys({'q'}); });
    step([] {
        EXPECT_EQ(status_line(), 4);
        EXPECT_EQ(status_col(), 101);
        EXPECT_EQ(text_row(3).substr(72, 6), "quince");
        EXPECT_EQ(cursor_col(), 73);
    });
    run("K.HLP");
}

TEST_F(HelpViewKeys, PageDownOnTheLastPageMovesOnlyTheCursor)
{
    write_file("K.HLP", doc_k());
    step([] { keys({KBD_CTRL_PGDN, KBD_UP, KBD_UP, KBD_UP}); });
    step([] {
        EXPECT_EQ(status_line(), 77);
        keys({KBD_PGDN});
    });
    step([] {
        EXPECT_EQ(status_line(), 80);
        EXPECT_EQ(cursor_row(), 21);
        EXPECT_EQ(text_row(20).substr(0, 9), "end final");
        keys({KBD_PGUP});
    });
    step([] { EXPECT_EQ(status_line(), 59); });
    run("K.HLP");
}

TEST_F(HelpViewKeys, CtrlOStartsAShellAndDrawsTheViewerAgain)
{
    write_file("K.HLP", doc_k());
    // The "shell" leaves a mark and ends at once.
    write_file("shell.sh", "#!/bin/sh\necho ran >> \"" + dir_ + "/shell.log\"\n");
    chmod((dir_ + "/shell.sh").c_str(), 0755);
    // Ctrl-O starts the program COMSPEC names; the script's log line proves it ran, and COMSPEC is
    // removed after run so other tests do not see it.
    setenv("COMSPEC", (dir_ + "/shell.sh").c_str(), 1);
    step([] {
        pc_test_put(40, 10, 'Z', 0x4F);
        keys({KEY_CTRL_O});
    });
    step([&] {
        EXPECT_TRUE(std::filesystem::exists(dir_ + "/shell.log"));
        // The headless terminal counts one suspend and one resume around the shell, and the
        // missing 'Z' shows the page was drawn again.
        EXPECT_EQ(pc_headless_suspend_count(), 1) << "the terminal was handed over";
        EXPECT_EQ(pc_headless_resume_count(), 1);
        EXPECT_NE(pc_test_char(40, 10), 'Z') << "the page was drawn again";
        EXPECT_EQ(text_row(0).substr(0, 9), "Keys page");
        EXPECT_EQ(pc_test_text(0, 61, 65), "Line:");
    });
    run("K.HLP");
    unsetenv("COMSPEC");
}

// A press on the top frame row hits no item and must not replay the last key, Down. The centred 39
// by 11 Search dialog has its corner at (20, 7); a press in it on no item keeps it open, and Esc
// closes it and redraws the page beneath.
TEST_F(HelpViewKeys, PressesOnNoItemAreNoKeys)
{
    write_file("K.HLP", doc_k());
    step([] { keys({KBD_DOWN}); });
    step([] {
        EXPECT_EQ(status_line(), 2);
        click(30, 0);  // the top frame row between the file name and the status
    });
    step([] {
        EXPECT_EQ(status_line(), 2) << "the last key (Down) is not handled again";
        click(4, 22);  // the Search button
    });
    step([] {
        // The dialog (39x11, centred) stays open under the pointer.
        EXPECT_EQ(pc_test_text(7 + 1, 20 + 5, 20 + 11), "Search:");
        click(22, 10);  // a press in the dialog on no item
    });
    step([] {
        EXPECT_EQ(pc_test_text(7 + 1, 20 + 5, 20 + 11), "Search:") << "still open";
        keys({KBD_ESC});
    });
    step([] { EXPECT_EQ(text_row(7).substr(0, 8), "filler 7") << "closed"; });
    run("K.HLP");
}

}  // namespace
