// presenter_e2e_test.cpp - the ncursesw terminal backend on a real pty under
// libvterm: glyphs, colours, blink, palette, cursor, alternate screen, the
// size refusal, resize and the cost of a one-cell change.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "testing/vterm_harness.h"

namespace {

const char* presenter_demo() { return KOV_BINARY_DIR "/test-programs/pc_paint_demo"; }

constexpr int kPresenterWait = 5000;

// Starts the demo and waits until it has painted.
bool start_demo(VtHarness& vt)
{
    if (!vt.start({presenter_demo()}))
        return false;
    return vt.wait_for_text("Ready", kPresenterWait);
}

bool quit(VtHarness& vt, int* code)
{
    vt.send("q");
    return vt.wait_exit(kPresenterWait, code);
}

// Sends a key the demo confirms with "done K" and waits for the confirmation.
bool command(VtHarness& vt, char key)
{
    vt.send(std::string(1, key));
    return vt.wait_for_text(std::string("done ") + key, kPresenterWait);
}

// Checks the two boxes the demo paints, glyph by glyph, and puts `label` in each failure message,
// so one check serves after start, with no locale, after a resize, after shrinking and growing,
// and after the shell command.
void expect_boxes(VtHarness& vt, const std::string& label)
{
    struct Glyph {
        int row, col;
        const char* text;
    };
    const Glyph glyphs[] = {
        {2, 2, "╔"},  {2, 3, "═"},  {2, 40, "╗"},  {3, 2, "║"}, {12, 2, "╚"}, {8, 30, "┌"}, {8, 31, "─"},
        {8, 70, "┐"}, {9, 30, "│"}, {18, 70, "┘"}, {5, 5, "☺"}, {5, 6, "⌂"},  {5, 6, "⌂"},  {6, 5, "█"},
    };
    for (const Glyph& g : glyphs)
        EXPECT_EQ(vt.cell(g.row, g.col).text, g.text) << label << " at row " << g.row << " col " << g.col;
    EXPECT_NE(vt.row_text(2).find("Double"), std::string::npos) << label;
    EXPECT_NE(vt.row_text(8).find("Single"), std::string::npos) << label;
    // The single box lies over the double one: its frame wins where they overlap.
    EXPECT_EQ(vt.cell(12, 35).text, " ") << label;
    // The double box spans rows 2 to 12 and columns 2 to 40, and the single box spans rows 8 to 18
    // and columns 30 to 70. So (12,35) on the double box's bottom edge and (9,40) on its right
    // edge both fall inside the single box and must be blank.
    EXPECT_EQ(vt.cell(9, 40).text, " ") << label;
}

// The demo is a separate target: a build of this binary alone may lack it.
class PresenterE2e : public ::testing::Test {
protected:
    // This runs before every test of the fixture, so each test may assume that presenter_demo()
    // names a runnable file.
    void SetUp() override
    {
        if (access(presenter_demo(), X_OK) != 0)
            GTEST_SKIP() << presenter_demo() << " is not built (build the pc_paint_demo target)";
    }
};

}  // namespace

TEST_F(PresenterE2e, BoxDrawingGlyphsAndColoursInTheRightCells)
{
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    expect_boxes(vt, "C.UTF-8");
    // The attribute's high nibble is the background and its low nibble the foreground. In 1Eh, E
    // is bright yellow, which becomes ANSI 11, and 1 is blue, which becomes ANSI 4. In 4Fh, F is
    // white, which becomes 15, and 4 is red, which becomes ANSI 1.
    const VtCell yellow_on_blue = vt.cell(2, 2);  // attribute 1Eh
    EXPECT_EQ(yellow_on_blue.fg_index, 11);
    EXPECT_EQ(yellow_on_blue.bg_index, 4);
    const VtCell white_on_red = vt.cell(8, 30);  // attribute 4Fh
    EXPECT_EQ(white_on_red.fg_index, 15);
    EXPECT_EQ(white_on_red.bg_index, 1);
    const VtCell blinking = vt.cell(6, 5);  // attribute 9Fh with blink on
    EXPECT_TRUE(blinking.blink);
    EXPECT_EQ(blinking.bg_index, 4);
    // The demo writes the row count it chose at the start of row 0, and the resize test reads it
    // the same way.
    EXPECT_EQ(vt.row_text(0).substr(0, 7), "rows=25");
    EXPECT_EQ(vt.cursor_row(), 20);
    EXPECT_EQ(vt.cursor_col(), 10);
    EXPECT_TRUE(vt.cursor_visible());
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(PresenterE2e, GlyphsSurviveAnUnsetLocale)
{
    VtHarness vt;
    vt.unset_env("LANG");
    vt.unset_env("LC_ALL");
    vt.unset_env("LC_CTYPE");
    ASSERT_TRUE(start_demo(vt));
    expect_boxes(vt, "no locale");
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(PresenterE2e, CallersScreenComesBackAfterExit)
{
    VtHarness vt;
    vt.prefill("$ caller's prompt line\r\nsecond line of the caller");
    ASSERT_TRUE(start_demo(vt));
    EXPECT_TRUE(vt.altscreen());
    EXPECT_FALSE(vt.screen_contains("caller's prompt"));
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
    EXPECT_FALSE(vt.altscreen());
    EXPECT_EQ(vt.row_text(0).substr(0, 22), "$ caller's prompt line");
    EXPECT_EQ(vt.row_text(1).substr(0, 25), "second line of the caller");
    EXPECT_FALSE(vt.screen_contains("Ready"));
}

TEST_F(PresenterE2e, TooSmallTerminalIsRefusedUntouched)
{
    struct Size {
        int rows, cols;
    };
    // Each size is one row or one column short of 80x25. Refusing must leave exit code 2, one
    // message on stderr and the caller's text in place.
    for (const Size s : {Size{24, 79}, Size{24, 80}, Size{25, 79}}) {
        VtHarness vt(s.rows, s.cols);
        vt.prefill("caller text");
        vt.capture_stderr();
        ASSERT_TRUE(vt.start({presenter_demo()}));
        int code = -1;
        ASSERT_TRUE(vt.wait_exit(kPresenterWait, &code));
        const std::string size = std::to_string(s.cols) + "x" + std::to_string(s.rows);
        EXPECT_EQ(code, 2) << size;
        EXPECT_EQ(vt.stderr_text(), "pc_paint_demo: terminal too small: " + size + ", at least 80x25 is needed\n");
        // bytes_since(0) is everything the program wrote to the pty since it started. Empty means
        // it refused before sending even its setup sequences.
        EXPECT_EQ(vt.bytes_since(0), "") << size << ": nothing may reach the terminal";
        EXPECT_FALSE(vt.altscreen_ever()) << size;
        EXPECT_EQ(vt.row_text(0).substr(0, 11), "caller text") << size;
    }
}

// Turns bytes outside printable ASCII into \xNN, so ESC shows as \x1b. The escape sequences of a
// one-cell update can then be read in the log and in failure messages.
std::string printable(const std::string& bytes)
{
    std::string out;
    char hex[8];
    for (unsigned char ch : bytes) {
        if (ch < 32 || ch > 126) {
            std::snprintf(hex, sizeof hex, "\\x%02x", ch);
            out += hex;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

TEST_F(PresenterE2e, OneCellChangeWritesOnlyAFewBytes)
{
    struct Case {
        char key;
        int row, col;
        const char* text;
        size_t most;
    };
    // Grey on black is ncurses' resting colour; any other colour costs the
    // colour change and ncurses' return to the resting colour after the update.
    const Case cases[] = {{'x', 20, 40, "X", 24}, {'y', 4, 4, "Y", 64}};
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    // The start-up paint must be over before the first mark, or its tail would be counted against
    // the first change.
    ASSERT_TRUE(vt.wait_quiet(50, kPresenterWait));
    for (const Case& c : cases) {
        // The mark is taken before the key is sent, so bytes_since counts exactly the output
        // caused by this one change. The count includes any colour switch and the return to the
        // resting colour after it.
        const size_t mark = vt.mark();
        vt.send(std::string(1, c.key));
        ASSERT_TRUE(vt.wait_for([&] { return vt.cell(c.row, c.col).text == c.text; }, kPresenterWait)) << c.key;
        ASSERT_TRUE(vt.wait_quiet(50, kPresenterWait));
        const std::string bytes = vt.bytes_since(mark);
        // The byte count is kept in the test report under one name per key, so it can be compared
        // between runs.
        RecordProperty(std::string("one_cell_bytes_") + c.key, static_cast<int>(bytes.size()));
        std::printf("one-cell change '%c' wrote %zu bytes: %s\n", c.key, bytes.size(), printable(bytes).c_str());
        EXPECT_LE(bytes.size(), c.most) << printable(bytes);
        EXPECT_GT(bytes.size(), 0u);
    }
    // An idle program writes nothing at all.
    const size_t idle = vt.mark();
    // A fresh mark and a 100 ms quiet wait: any output at all in that window fails the check.
    vt.wait_quiet(100, kPresenterWait);
    EXPECT_EQ(vt.bytes_since(idle), "");
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, BlinkOffGivesBrightBackgroundsAndPaletteShowsItsColour)
{
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    ASSERT_TRUE(command(vt, 'b'));
    const VtCell bright = vt.cell(6, 5);  // 9Fh: white on bright blue now
    EXPECT_FALSE(bright.blink);
    // With blink off, bit 7 of 9Fh brightens the background instead, so blue (ANSI 4) becomes
    // bright blue (ANSI 12). The cell also stops blinking.
    EXPECT_EQ(bright.bg_index, 12);
    ASSERT_TRUE(command(vt, 'p'));
    // Palette register 1 (blue) is pure red now: 256 colours show it as xterm 196.
    EXPECT_TRUE(vt.wait_for([&] { return vt.cell(2, 2).bg_index == 196; }, kPresenterWait));
    EXPECT_EQ(vt.cell(2, 2).fg_index, 11) << "other registers are untouched";
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, CursorBelowTheScreenIsHidden)
{
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    EXPECT_TRUE(vt.cursor_visible());
    ASSERT_TRUE(command(vt, 'h'));
    EXPECT_TRUE(vt.wait_for([&] { return !vt.cursor_visible(); }, kPresenterWait));
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, EightColourTerminalUsesBoldForBrightForegrounds)
{
    VtHarness vt;
    vt.set_env("TERM", "xterm");
    ASSERT_TRUE(start_demo(vt));
    const VtCell c = vt.cell(2, 2);  // 1Eh: yellow on blue
    EXPECT_EQ(c.text, "╔");
    EXPECT_EQ(c.fg_index, 3);
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.bg_index, 4);
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, RowsFollowTheTerminalAndResizeRedraws)
{
    struct Case {
        int rows;
        const char* want;
    };
    // For a terminal of 50 rows the demo reports 50. For 49 rows it reports 43, and for 30 rows it
    // reports 25. The chosen count never exceeds the terminal's rows.
    for (const Case c : {Case{50, "rows=50"}, Case{49, "rows=43"}, Case{30, "rows=25"}}) {
        VtHarness vt(c.rows, 80);
        ASSERT_TRUE(start_demo(vt)) << c.rows;
        EXPECT_EQ(vt.row_text(0).substr(0, 7), c.want) << c.rows;
        int code = -1;
        ASSERT_TRUE(quit(vt, &code));
    }
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    vt.resize(30, 100);
    vt.send("x");  // input after the resize lets the program notice it
    // The X at (20,40) shows that the key after the resize was handled. The wait_quiet that
    // follows lets the redraw finish before the boxes are checked.
    ASSERT_TRUE(vt.wait_for([&] { return vt.cell(20, 40).text == "X"; }, kPresenterWait));
    vt.wait_quiet(50, kPresenterWait);
    expect_boxes(vt, "after resize");
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, MonochromeModeShowsTheMonoAttributes)
{
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    ASSERT_TRUE(command(vt, 'm'));
    EXPECT_TRUE(vt.wait_for_text("underline", kPresenterWait));
    EXPECT_TRUE(vt.cell(2, 0).underline);
    const VtCell rev = vt.cell(1, 0);
    // Either rendering of the inverse attribute passes: reverse video, or a grey background.
    EXPECT_TRUE(rev.bg_index == 7 || rev.reverse);
    EXPECT_EQ(vt.cell(3, 0).fg_index, 15);
    EXPECT_FALSE(vt.screen_contains("Double")) << "the mode set cleared the screen";
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, CommandRunsOnTheRealScreenAndTheProgramComesBack)
{
    VtHarness vt;
    vt.prefill("caller text");
    ASSERT_TRUE(start_demo(vt));
    ASSERT_TRUE(command(vt, 'c'));
    expect_boxes(vt, "after the command");
    // "ran" among the written bytes shows the command's output went to the terminal. The alternate
    // screen being active again shows the demo took its screen back.
    EXPECT_NE(vt.bytes_since(0).find("ran"), std::string::npos);
    EXPECT_TRUE(vt.altscreen());
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, ToneRingsTheBellOnceOutsideTheConsole)
{
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    EXPECT_EQ(vt.bells(), 0);
    ASSERT_TRUE(command(vt, 't'));
    EXPECT_TRUE(vt.wait_for([&] { return vt.bells() == 1; }, kPresenterWait));
    // A second command after the tone gives the terminal time to deliver a late bell. The count
    // must still be one.
    ASSERT_TRUE(command(vt, 's'));
    vt.wait_quiet(50, kPresenterWait);
    EXPECT_EQ(vt.bells(), 1) << "one tone, one bell";
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}

TEST_F(PresenterE2e, UnknownTerminalTypeIsRefusedUntouched)
{
    VtHarness vt;
    vt.set_env("TERM", "no-such-terminal-type");
    vt.capture_stderr();
    ASSERT_TRUE(vt.start({presenter_demo()}));
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(kPresenterWait, &code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(vt.stderr_text(), "pc_paint_demo: unknown terminal type \"no-such-terminal-type\"\n");
    EXPECT_FALSE(vt.altscreen_ever());
}

TEST_F(PresenterE2e, ShrinkingBelowTheScreenShowsANoticeAndGrowingBackRedraws)
{
    VtHarness vt;
    ASSERT_TRUE(start_demo(vt));
    vt.resize(10, 30);
    ASSERT_TRUE(vt.wait_for_text("pc_paint_demo needs 80x25", kWait)) << vt.screen_text();
    // The notice is 25 characters wide, leaving 5 spare columns out of 30. Two go on the left and
    // three on the right, on row 5 of the 10 rows.
    EXPECT_EQ(vt.row_text(5), "  pc_paint_demo needs 80x25   ") << "centred, nothing else drawn";
    // Typed while only the notice shows. The X at (20,40) after growing back proves the key was
    // handled meanwhile, not dropped.
    vt.send("x");
    vt.wait_quiet(50, kPresenterWait);
    vt.resize(25, 80);
    // The Y at (4,4) confirms the demo has redrawn at 80x25 before the boxes are checked.
    vt.send("y");
    ASSERT_TRUE(vt.wait_for([&] { return vt.cell(4, 4).text == "Y"; }, kPresenterWait));
    vt.wait_quiet(50, kPresenterWait);
    expect_boxes(vt, "after shrinking and growing");
    EXPECT_EQ(vt.cell(20, 40).text, "X");
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(PresenterE2e, InteractiveShellGivesTheTerminalBack)
{
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        // A shell missing here is skipped, so the test still runs on systems with only one of the
        // two shells.
        if (access(shell, X_OK) != 0)
            continue;
        VtHarness vt;
        // With COMSPEC unset, SHELL is the only shell variable in the environment. PS1 gives the
        // prompt "inner> ", which the prompt check finds by its "> ".
        vt.unset_env("COMSPEC");
        vt.set_env("SHELL", shell);
        vt.set_env("PS1", "inner> ");
        ASSERT_TRUE(start_demo(vt)) << shell;
        vt.send("o");
        // Type only once the prompt shows, as a user would: keys sent while
        // the terminal is still switching modes may be taken differently.
        auto prompt = [&] {
            const std::string row = vt.row_text(vt.cursor_row());
            return !vt.altscreen() && (row.find("> ") != std::string::npos || row.find("$ ") != std::string::npos ||
                                       row.find("# ") != std::string::npos);
        };
        ASSERT_TRUE(vt.wait_for(prompt, kPresenterWait)) << shell << "\n" << vt.screen_text();
        // $((6*7)) becomes 42 only when a shell expands it. Seeing "hi-from-42" proves the shell
        // ran the line, rather than the terminal merely echoing the typed text.
        vt.send("echo hi-from-$((6*7))\r");
        ASSERT_TRUE(vt.wait_for_text("hi-from-42", kPresenterWait)) << shell << "\n" << vt.screen_text();
        vt.send("exit\r");
        // After exit, "done o" shows the demo got control back from the shell. The following X
        // shows it reads keys again.
        ASSERT_TRUE(vt.wait_for_text("done o", kPresenterWait)) << shell;
        EXPECT_TRUE(vt.altscreen()) << shell;
        vt.send("x");  // the program reads keys again
        EXPECT_TRUE(vt.wait_for([&] { return vt.cell(20, 40).text == "X"; }, kPresenterWait)) << shell;
        int code = -1;
        ASSERT_TRUE(quit(vt, &code)) << shell;
        EXPECT_EQ(code, 0) << shell;
    }
}

TEST_F(PresenterE2e, SixteenColourTerminalShowsChangedPaletteAsNearestStandardColour)
{
    // The xterm-16color entry is looked for in two common terminfo directories. If it is in
    // neither, the test is skipped instead of failing at start.
    if (access("/usr/share/terminfo/x/xterm-16color", R_OK) != 0 && access("/lib/terminfo/x/xterm-16color", R_OK) != 0)
        GTEST_SKIP() << "no xterm-16color terminfo entry here (package ncurses-term)";
    VtHarness vt;
    vt.set_env("TERM", "xterm-16color");
    ASSERT_TRUE(start_demo(vt));
    EXPECT_EQ(vt.cell(2, 2).fg_index, 11);
    // With 16 colours, bright yellow is a colour of its own (index 11). It is not bold, unlike the
    // 8-colour case where bold stands in for brightness.
    EXPECT_FALSE(vt.cell(2, 2).bold);
    EXPECT_EQ(vt.cell(2, 2).bg_index, 4);
    ASSERT_TRUE(command(vt, 'b'));
    EXPECT_EQ(vt.cell(6, 5).bg_index, 12) << "bright backgrounds exist with 16 colours";
    ASSERT_TRUE(command(vt, 'p'));
    // Register 1 = EGA 24h (pure red): the nearest standard colour is red, 1.
    EXPECT_TRUE(vt.wait_for([&] { return vt.cell(2, 2).bg_index == 1; }, kPresenterWait));
    int code = -1;
    ASSERT_TRUE(quit(vt, &code));
}
