// help_follow_test.cpp - following keywords and going back: into another
// file and back, eleven follows and Backspace, Index, a target found
// nowhere, double clicks, command keywords, the file name field, the chain
// of automatic follows, and a file that cannot be opened.
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/console_input.h"
#include "forms/forms.h"
#include "help/help_history.h"
#include "help/help_viewer.h"
#include "pc/pc_headless.h"
#include "pc/pc_testing.h"
#include "pc/pc_timer.h"
#include "viewer_scenario.h"

namespace {

// Line 1 shows "See Beta and Other here": Beta at column 4, Other at 13;
// line 2 "pencil" whose target is nowhere.
std::string doc_a()
{
    std::string s =
        "Start of A\n"
        "See `KEYWORD(Beta,BETA TOPIC); and `KEYWORD(Other,[B.HLP]B TARGET); here\n"
        "`KEYWORD(pencil,NOWHERE AT ALL);\n";
    for (int i = 3; i < 30; i++) s += "filler line " + std::to_string(i) + "\n";
    s += "BETA TOPIC is here\n";
    for (int i = 31; i < 60; i++) s += "more filler " + std::to_string(i) + "\n";
    return s;
}

std::string doc_b()
{
    std::string s = "Top of B\n";
    for (int i = 1; i < 5; i++) s += "b filler " + std::to_string(i) + "\n";
    s += "B TARGET line\n";
    s += "`KEYWORD(Back to A,[A.HLP]Start of A);\n";
    for (int i = 7; i < 40; i++) s += "b more " + std::to_string(i) + "\n";
    return s;
}

// The file name field as drawn, with its unused places shown as underscores.
std::string field_text() { return pc_test_text(0, 7, 18); }

using HelpFollow = ViewerScenario;

TEST_F(HelpFollow, IntoAnotherFileAndBackToTheKeyword)
{
    write_file("A.HLP", doc_a());
    write_file("B.HLP", doc_b());
    step([] { keys({KBD_DOWN, 'o', KBD_RIGHT, KBD_ENTER}); });
    step([] {
        EXPECT_EQ(field_text(), "B.HLP_______");
        EXPECT_EQ(status_line(), 6);
        EXPECT_EQ(text_row(0).substr(0, 13), "B TARGET line");
        keys({KBD_BACKSPACE});
    });
    step([] {
        EXPECT_EQ(field_text(), "A.HLP_______");
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(status_col(), 15) << "where Enter was pressed";
        EXPECT_EQ(text_row(0).substr(0, 10), "Start of A");
    });
    run("A.HLP");
}

TEST_F(HelpFollow, ElevenFollowsThenBackspaceGoesBackTenPlacesThenToTheStart)
{
    // Line i shows "Tii next", its keyword leading to line i + 1.
    std::string s;
    char line[64];
    for (int i = 0; i < 60; i++) {
        std::snprintf(line, sizeof line, "T%02d `KEYWORD(next,T%02d);\n", i, i + 1);
        s += line;
    }
    write_file("C.HLP", s);
    step([] {
        for (int i = 0; i < 11; i++) keys({KBD_TAB, KBD_ENTER});
    });
    step([] {
        EXPECT_EQ(status_line(), 12);
        EXPECT_EQ(history_count, 10);
    });
    for (int back = 1; back <= 10; back++) {
        step([] { keys({KBD_BACKSPACE}); });
        step([back] {
            EXPECT_EQ(status_line(), 12 - back) << "back " << back;
            EXPECT_EQ(status_col(), 5) << "on the keyword followed";
        });
    }
    // With the history empty, the eleventh Backspace goes to the start file's beginning, not to
    // the first follow's keyword.
    step([] { keys({KBD_BACKSPACE}); });
    step([] {
        EXPECT_EQ(status_line(), 1) << "the start file at its beginning";
        EXPECT_EQ(status_col(), 1);
        EXPECT_EQ(text_row(0).substr(0, 3), "T00");
    });
    run("C.HLP");
}

TEST_F(HelpFollow, IndexReturnsToTheStartAndForgetsTheHistory)
{
    write_file("A.HLP", doc_a());
    write_file("B.HLP", doc_b());
    step([] { keys({KBD_DOWN, KBD_TAB, KBD_TAB, KBD_ENTER}); });
    step([] {
        EXPECT_EQ(field_text(), "B.HLP_______");
        keys({KBD_DOWN, KBD_TAB, KBD_ENTER});  // "Back to A" leads to A's first line
    });
    step([] {
        EXPECT_EQ(field_text(), "A.HLP_______");
        keys({KBD_PGDN, KEY_ALT_I});
    });
    step([] {
        EXPECT_EQ(history_count, 0);
        EXPECT_EQ(status_line(), 1);
        EXPECT_EQ(status_col(), 1);
        keys({KBD_BACKSPACE});
    });
    step([] {
        EXPECT_EQ(field_text(), "A.HLP_______");
        EXPECT_EQ(status_line(), 1) << "Backspace after Index stays at the start";
    });
    run("A.HLP");
}

TEST_F(HelpFollow, TargetFoundNowhereOnlyRemembersThePlace)
{
    write_file("A.HLP", doc_a());
    step([] { keys({KBD_DOWN, KBD_DOWN, KBD_RIGHT, KBD_ENTER}); });
    step([] {
        EXPECT_EQ(history_count, 1);
        EXPECT_EQ(status_line(), 3);
        EXPECT_EQ(status_col(), 2);
        EXPECT_EQ(text_row(0).substr(0, 10), "Start of A");
        // Moving away first shows that Backspace really returns to the keyword, and uses up the
        // entry.
        keys({KBD_DOWN, KBD_BACKSPACE});
    });
    step([] {
        EXPECT_EQ(status_line(), 3) << "back at the keyword";
        EXPECT_EQ(history_count, 0);
    });
    run("A.HLP");
}

TEST_F(HelpFollow, DoubleClickFollowsTwoSlowClicksOnlyMoveTheCursor)
{
    write_file("A.HLP", doc_a());
    step([] {
        click(20, 10);
        wait_ticks(40);
        click(6, 2);  // on Beta, more than 20 ticks later
    });
    step([] {
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(status_col(), 6);
        double_click(7, 2);
    });
    step([] { EXPECT_EQ(status_line(), 31) << "followed to BETA TOPIC"; });
    run("A.HLP");
}

TEST_F(HelpFollow, CommandKeywordRunsItsCommandAndRepaints)
{
    write_file("R.HLP", "`KEYWORD(run it,{echo done > ran.txt});\nsecond line\n");
    step([] {
        // A character is planted off the help text; its disappearance shows that the page was
        // redrawn after the command ran.
        pc_test_put(40, 10, 'Z', 0x4F);
        keys({KBD_ENTER});
    });
    step([&] {
        EXPECT_TRUE(std::filesystem::exists(dir_ + "/ran.txt"));
        EXPECT_EQ(pc_headless_suspend_count(), 1);
        EXPECT_NE(pc_test_char(40, 10), 'Z') << "the page was drawn again";
        EXPECT_EQ(status_line(), 1) << "the view stays where it was";
        EXPECT_EQ(history_count, 1);
    });
    run("R.HLP");
}

TEST_F(HelpFollow, FileNameFieldOpensTheFileTypedAndEscKeepsTheView)
{
    write_file("A.HLP", doc_a());
    write_file("B.HLP", doc_b());
    step([] { keys({KBD_DOWN, KEY_ALT_F, 'X', KBD_ESC}); });
    step([] {
        EXPECT_EQ(field_text(), "A.HLP_______");
        EXPECT_EQ(status_line(), 2) << "Esc in the field changes nothing";
        keys({KEY_ALT_F, KEY_CTRL_Y});
        type("B.HLP");
        keys({KBD_ENTER});
    });
    step([] {
        EXPECT_EQ(field_text(), "B.HLP_______");
        EXPECT_EQ(text_row(0).substr(0, 8), "Top of B");
    });
    run("A.HLP");
}

TEST_F(HelpFollow, ChainOfAutomaticFollowsStopsWhereItWasBefore)
{
    // Each file's LOOP keyword leads to the other. Starting from a LOOP search with 1, the
    // automatic follows go X to Y and Y to X, then stop on reaching a place already visited.
    write_file("X.HLP", "x intro\n`KEYWORD(LOOP,[Y.HLP]LOOP);\n");
    write_file("Y.HLP", "y intro\n`KEYWORD(LOOP,[X.HLP]LOOP);\n");
    step([] {
        EXPECT_EQ(field_text(), "X.HLP_______");
        EXPECT_EQ(status_line(), 2);
        EXPECT_EQ(history_count, 2) << "X to Y, Y to X, then it stopped";
    });
    run("X.HLP", "LOOP", 1);
}

TEST_F(HelpFollow, AutomaticFollowOfTheWordFromTheScreen)
{
    write_file("A.HLP", doc_a());
    step([] {
        EXPECT_EQ(status_line(), 31) << "the search landed on Beta, which was followed";
        EXPECT_EQ(history_count, 1);
    });
    run("A.HLP", "Beta", 1);
}

TEST_F(HelpFollow, MissingFileBeepsAndEnds)
{
    // There are no steps: the view ends at once, and only the recorded beep is checked.
    run("NOPE.HLP");
    EXPECT_EQ(tones_played(), "512") << "the beep of a file that cannot be opened";
}

}  // namespace
