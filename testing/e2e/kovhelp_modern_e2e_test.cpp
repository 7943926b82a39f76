// kovhelp_modern_e2e_test.cpp - kovhelp in a terminal of today, on a
// pseudo-terminal under libvterm: the wheel in both mouse encodings, the
// mouse modes that leave Shift-drag selection to the terminal, a terminal
// resized below the screen and back with keys typed meanwhile, a resize
// storm, and the manual found from any directory (beside the program, in
// an installed tree) through F1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "testing/scratch_dir.h"
#include "testing/vterm_harness.h"

// A named namespace: the test files of this binary may be compiled as one unit.
namespace kovhelp_modern_e2e {

const std::string kKovhelp = KOV_BINARY_DIR "/bin/kovhelp";
const std::string kManualDir = KOV_BINARY_DIR "/bin";

constexpr int kStartMs = 30000;
constexpr int kStepMs = 20000;

bool wait_status(VtHarness& vt, int line, int col)
{
    char want[32];
    std::snprintf(want, sizeof want, "Line:%4d Col:%4d", line, col);
    return vt.wait_for_text(want, kStepMs) && vt.wait_quiet(20, kStepMs);
}

bool start_manual(VtHarness& vt)
{
    vt.set_env("KOVHELP", kManualDir);
    return vt.start({kKovhelp}) && vt.wait_for_text("KOVHELP, THE HYPERTEXT HELP VIEWER", kStartMs) &&
           wait_status(vt, 1, 1);
}

bool quit(VtHarness& vt)
{
    vt.send_char('q', VTERM_MOD_ALT);
    int code = -1;
    return vt.wait_exit(kStepMs, &code) && code == 0;
}

// libvterm's wheel: button 4 up, 5 down.
void turn(VtHarness& vt, int row, int col, int button) { vt.send_mouse(row, col, button, true); }

TEST(KovhelpModernE2e, WheelScrollsInBothEncodingsAndShiftDragStaysTheTerminals)
{
    struct Case {
        const char* term;
        const char* encoding;
    };
    for (const Case c : {Case{"xterm-256color", "SGR"}, Case{"tmux-256color", "X10"}}) {
        VtHarness vt(25, 80);
        vt.set_env("TERM", c.term);
        ASSERT_TRUE(start_manual(vt)) << c.encoding << "\n" << vt.screen_text();
        // Presses and releases only: no drag or motion reporting, which would
        // take Shift-drag selection away from the terminal.
        EXPECT_EQ(vt.mouse_mode(), 1000) << c.encoding;
        const std::string sent = vt.bytes_since(0);
        EXPECT_EQ(sent.find("?1002"), std::string::npos) << c.encoding;
        EXPECT_EQ(sent.find("?1003"), std::string::npos) << c.encoding;

        turn(vt, 10, 20, 5);
        ASSERT_TRUE(wait_status(vt, 4, 1)) << c.encoding << ": three lines down\n" << vt.screen_text();
        turn(vt, 10, 20, 5);
        turn(vt, 10, 20, 4);
        turn(vt, 10, 20, 5);
        ASSERT_TRUE(wait_status(vt, 7, 1)) << c.encoding << "\n" << vt.screen_text();
        for (int i = 0; i < 5; i++) turn(vt, 10, 20, 4);
        ASSERT_TRUE(wait_status(vt, 7, 1)) << c.encoding;
        EXPECT_NE(vt.row_text(2).find("KOVHELP, THE HYPERTEXT HELP VIEWER"), std::string::npos)
            << c.encoding << ": stopped at the top\n"
            << vt.screen_text();
        // Clicks still count as they did: a double click follows "Keys".
        vt.send_mouse(16, 6, 1, true);
        vt.send_mouse(16, 6, 1, false);
        ASSERT_TRUE(wait_status(vt, 16, 6)) << c.encoding << "\n" << vt.screen_text();
        vt.send_mouse(16, 6, 1, true);
        vt.send_mouse(16, 6, 1, false);
        ASSERT_TRUE(vt.wait_for_text("│KEYS OF THE VIEWER", kStepMs)) << c.encoding << "\n" << vt.screen_text();
        ASSERT_TRUE(quit(vt)) << c.encoding;
    }
}

TEST(KovhelpModernE2e, AWheelStormEndsAtTheBottomAndKeysStillCount)
{
    VtHarness vt(25, 80);
    ASSERT_TRUE(start_manual(vt)) << vt.screen_text();
    std::string storm;
    for (int i = 0; i < 3000; i++) storm += "\x1b[<65;20;10M";
    vt.send(storm);
    // Typed after the storm: handled after it, not before the turns.
    vt.send_key(VTERM_KEY_PAGEUP, VTERM_MOD_CTRL);
    vt.send_key(VTERM_KEY_DOWN);
    ASSERT_TRUE(wait_status(vt, 2, 1)) << vt.screen_text();
    vt.wait_quiet(100, kStepMs);
    EXPECT_TRUE(vt.screen_contains("Line:   2 Col:   1")) << vt.screen_text();
    EXPECT_NE(vt.row_text(2).find("KOVHELP, THE HYPERTEXT HELP VIEWER"), std::string::npos) << vt.screen_text();
    // The last page, as Ctrl-PgDn shows it; then back to the top.
    vt.send_key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL);
    ASSERT_TRUE(vt.wait_for([&] { return !vt.screen_contains("Line:   2 "); }, kStepMs));
    vt.wait_quiet(100, kStepMs);
    const std::string last_page = vt.row_text(1);
    vt.send_key(VTERM_KEY_PAGEUP, VTERM_MOD_CTRL);
    ASSERT_TRUE(wait_status(vt, 1, 1)) << vt.screen_text();
    // A storm from the top ends on that page (however many passes it takes on
    // a loaded machine), and one more turn down does not move it.
    vt.send(storm);
    ASSERT_TRUE(vt.wait_for([&] { return vt.row_text(1) == last_page; }, kStepMs)) << vt.screen_text();
    vt.send("\x1b[<65;20;10M");
    vt.wait_quiet(100, kStepMs);
    EXPECT_EQ(vt.row_text(1), last_page) << vt.screen_text();
    ASSERT_TRUE(quit(vt));
}

TEST(KovhelpModernE2e, TooSmallATerminalShowsANoticeAndKeysGoOnBeingHandled)
{
    VtHarness vt(25, 80);
    ASSERT_TRUE(start_manual(vt)) << vt.screen_text();
    vt.resize(20, 60);
    ASSERT_TRUE(vt.wait_for_text("kovhelp needs 80x25", kStepMs)) << vt.screen_text();
    vt.wait_quiet(20, kStepMs);
    const std::string notice = "kovhelp needs 80x25";
    EXPECT_EQ(vt.row_text(10), std::string((60 - notice.size()) / 2, ' ') + notice +
                                   std::string(60 - notice.size() - (60 - notice.size()) / 2, ' '))
        << "one centred line";
    for (int r = 0; r < 20; r++) {
        if (r == 10)
            continue;
        EXPECT_EQ(vt.row_text(r), std::string(60, ' ')) << "row " << r << " blank";
    }

    // Typed while the notice shows: all handled.
    vt.send_key(VTERM_KEY_PAGEDOWN);
    vt.send_key(VTERM_KEY_DOWN);
    vt.send_key(VTERM_KEY_DOWN);
    vt.send_key(VTERM_KEY_RIGHT);
    vt.wait_quiet(50, kStepMs);
    EXPECT_TRUE(vt.screen_contains(notice)) << vt.screen_text();
    EXPECT_FALSE(vt.screen_contains("Line:")) << "nothing of the screen drawn meanwhile";

    vt.resize(25, 80);
    ASSERT_TRUE(wait_status(vt, 24, 2)) << vt.screen_text();
    EXPECT_EQ(vt.cell(0, 0).text, "┌");
    EXPECT_EQ(vt.cell(24, 79).text, "┘");
    EXPECT_FALSE(vt.screen_contains(notice));

    // Grown: the screen at its size from the top left, the rest blank.
    vt.resize(30, 100);
    ASSERT_TRUE(vt.wait_for([&] { return vt.cell(0, 0).text == "┌" && vt.cell(24, 79).text == "┘"; }, kStepMs));
    vt.wait_quiet(50, kStepMs);
    std::string outside;
    for (int r = 0; r < 30; r++)
        for (int c = r < 25 ? 80 : 0; c < 100; c++) outside += vt.cell(r, c).text;
    EXPECT_EQ(outside, std::string(25 * 20 + 5 * 100, ' ')) << vt.screen_text();
    ASSERT_TRUE(quit(vt));
}

TEST(KovhelpModernE2e, AResizeStormEndsOnTheLastSize)
{
    VtHarness vt(25, 80);
    ASSERT_TRUE(start_manual(vt)) << vt.screen_text();
    for (int i = 0; i < 2000; i++) vt.resize(i % 2 ? 24 + i % 7 : 20, i % 2 ? 80 + i % 13 : 70);
    vt.resize(25, 80);
    // No input after it: the screen catches up by itself.
    ASSERT_TRUE(vt.wait_for([&] { return vt.cell(0, 0).text == "┌" && vt.cell(24, 79).text == "┘"; }, kStepMs))
        << vt.screen_text();
    vt.wait_quiet(20, kStepMs);
    EXPECT_FALSE(vt.screen_contains("needs"));
    EXPECT_TRUE(vt.screen_contains("Line:   1 Col:   1"));
    vt.send_key(VTERM_KEY_DOWN);
    ASSERT_TRUE(wait_status(vt, 2, 1)) << vt.screen_text();
    ASSERT_TRUE(quit(vt));
}

// F1 from a file of the user's, in a directory without the manual and with
// KOVHELP unset: the manual comes from where kovhelp lives.
void expect_f1_finds_the_manual(const std::string& program, const std::string& where)
{
    ScratchDir dir("kovhelp_f1");
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(write_file(dir / "MINE.HLP", "my own help\nsecond line\n"));
    VtHarness vt(25, 80);
    vt.unset_env("KOVHELP");
    const std::string old_cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path);
    const bool started = vt.start({program, "MINE.HLP"});
    std::filesystem::current_path(old_cwd);
    ASSERT_TRUE(started) << where;
    ASSERT_TRUE(vt.wait_for_text("my own help", kStartMs)) << where << "\n" << vt.screen_text();
    vt.send_key(VTERM_KEY_DOWN);
    ASSERT_TRUE(wait_status(vt, 2, 1)) << where;
    vt.send_key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
    ASSERT_TRUE(vt.wait_for_text("KOVHELP, THE HYPERTEXT HELP VIEWER", kStepMs)) << where << "\n" << vt.screen_text();
    EXPECT_EQ(vt.bells(), 0) << where;
    vt.send_key(VTERM_KEY_BACKSPACE);
    ASSERT_TRUE(vt.wait_for_text("my own help", kStepMs)) << where;
    ASSERT_TRUE(wait_status(vt, 2, 1)) << where << ": back at the place F1 was pressed";
    ASSERT_TRUE(quit(vt)) << where;
}

TEST(KovhelpModernE2e, F1FindsTheManualBesideTheProgramAndInAnInstalledTree)
{
    expect_f1_finds_the_manual(kKovhelp, "beside the program");

    // An installed tree moved elsewhere: bin/kovhelp and share/kovhelp/*.HLP.
    namespace fs = std::filesystem;
    ScratchDir prefix("kovhelp_prefix");
    ASSERT_TRUE(prefix.ok());
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/kovhelp");
    fs::copy_file(kKovhelp, prefix / "bin/kovhelp");
    for (const char* page : {"XW_HELP0.HLP", "XW_MARK.HLP"})
        fs::copy_file(kManualDir + "/" + page, prefix / ("share/kovhelp/" + std::string(page)));
    expect_f1_finds_the_manual(prefix / "bin/kovhelp", "installed tree");
}

}  // namespace kovhelp_modern_e2e
