// window_e2e_test.cpp - two overlapping framed windows painted through the
// window layer on a real pty under libvterm: frame glyphs, titles and colours
// in the right cells, with and without a locale, and the caller's screen back
// after the program ends.
#include <gtest/gtest.h>

#include <string>

#include "testing/vterm_harness.h"

namespace {

const char* window_demo() { return KOV_BINARY_DIR "/test-programs/window_demo"; }

constexpr int kWindowWait = 5000;

// ANSI palette indexes of the PC colours used: blue 4, red 1, bright white 15, yellow 11.
void expect_windows(VtHarness& vt, const std::string& label)
{
    struct Glyph {
        int row, col;
        const char* text;
        int fg, bg;
    };
    const Glyph glyphs[] = {
        // Lower window: double frame 1Fh, text 1Eh, title centred.
        {2, 2, "╔", 15, 4},
        {2, 3, "═", 15, 4},
        {2, 41, "╗", 15, 4},
        {3, 2, "║", 15, 4},
        {7, 41, "║", 15, 4},
        {12, 2, "╚", 15, 4},
        {12, 29, "═", 15, 4},
        {2, 18, " ", 15, 4},
        {2, 19, "A", 15, 4},
        {2, 23, "a", 15, 4},
        {2, 24, " ", 15, 4},
        {2, 25, "═", 15, 4},
        {3, 3, "L", 11, 4},
        {4, 3, " ", 11, 4},
        // Upper window: single frame 4Fh, text 4Eh, title flush left over the corner.
        {8, 30, "B", 15, 1},
        {8, 33, "a", 15, 1},
        {8, 34, "─", 15, 1},
        {8, 70, "┐", 15, 1},
        {9, 30, "│", 15, 1},
        {9, 70, "│", 15, 1},
        {18, 30, "└", 15, 1},
        {18, 31, "─", 15, 1},
        {18, 70, "┘", 15, 1},
        {9, 31, "R", 11, 1},
        {9, 35, "y", 11, 1},
        // Where they overlap the upper window shows.
        {9, 41, " ", 11, 1},
        {12, 41, " ", 11, 1},
        {12, 35, " ", 11, 1},
    };
    for (const Glyph& g : glyphs) {
        VtCell c = vt.cell(g.row, g.col);
        EXPECT_EQ(c.text, g.text) << label << " at row " << g.row << " col " << g.col;
        EXPECT_EQ(c.fg_index, g.fg) << label << " foreground at row " << g.row << " col " << g.col;
        EXPECT_EQ(c.bg_index, g.bg) << label << " background at row " << g.row << " col " << g.col;
    }
    EXPECT_NE(vt.row_text(2).find(" Alpha "), std::string::npos) << label;
    EXPECT_NE(vt.row_text(3).find("Lower window text"), std::string::npos) << label;
}

void run_demo(VtHarness& vt, const std::string& label)
{
    vt.prefill("$ caller's prompt line\r\nsecond line of the caller");
    ASSERT_TRUE(vt.start({window_demo()})) << label;
    ASSERT_TRUE(vt.wait_for_text("Ready", kWindowWait)) << label << "\n" << vt.screen_text();
    ASSERT_TRUE(vt.wait_quiet(50, kWindowWait));
    EXPECT_TRUE(vt.altscreen()) << label;
    expect_windows(vt, label);
    EXPECT_FALSE(vt.cursor_visible()) << label << ": the cursor is hidden below the screen";

    vt.send("q");
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(kWindowWait, &code)) << label;
    EXPECT_EQ(code, 0) << label;
    vt.pump(50);
    EXPECT_FALSE(vt.altscreen()) << label;
    EXPECT_EQ(vt.row_text(0).rfind("$ caller's prompt line", 0), 0u) << label << "\n" << vt.screen_text();
    EXPECT_EQ(vt.row_text(1).rfind("second line of the caller", 0), 0u) << label;
    EXPECT_EQ(vt.screen_text().find("Ready"), std::string::npos) << label;
}

TEST(WindowE2e, TwoOverlappingFramedWindows)
{
    VtHarness vt(25, 80);
    run_demo(vt, "C.UTF-8");
}

TEST(WindowE2e, FramesDrawnWithLocaleUnset)
{
    VtHarness vt(25, 80);
    vt.unset_env("LANG");
    vt.unset_env("LC_ALL");
    vt.unset_env("LC_CTYPE");
    run_demo(vt, "no locale");
}

}  // namespace
