// kovhelp_viewer_e2e_test.cpp - the kovhelp program on a pseudo-terminal
// under libvterm: the bundled manual shown framed with no arguments, paging,
// the search dialog, following keywords by Enter and double click, Prev,
// Index and Quit with the caller's screen back; a missing file; and the word
// at the caller's cursor followed at start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testing/vterm_harness.h"

namespace {

const std::string kKovhelp = KOV_BINARY_DIR "/bin/kovhelp";
const std::string kManualDir = KOV_BINARY_DIR "/bin";

// Deadlines only matter on a slow, loaded machine: waits end as soon as the
// screen shows what they wait for.
constexpr int kViewerStartMs = 30000;
constexpr int kStepMs = 20000;

const VTermModifier kAlt = VTERM_MOD_ALT, kCtrl = VTERM_MOD_CTRL;

bool row_starts(VtHarness& vt, int row, const std::string& text)
{
    return vt.row_text(row).compare(0, text.size(), text) == 0;
}

// Each wait also lets the rest of the update land: a whole screen may reach
// the terminal in several writes, and the status row comes first.
bool wait_row(VtHarness& vt, int row, const std::string& text)
{
    return vt.wait_for([&] { return row_starts(vt, row, text); }, kStepMs) && vt.wait_quiet(20, kStepMs);
}

// The status field on the frame: "Line:" and "Col:" with their numbers.
bool wait_status(VtHarness& vt, int line, int col)
{
    char want[32];
    std::snprintf(want, sizeof want, "Line:%4d Col:%4d", line, col);
    return vt.wait_for_text(want, kStepMs) && vt.wait_quiet(20, kStepMs);
}

TEST(KovhelpViewerE2e, ManualWalkThroughAndTheCallersScreenBack)
{
    VtHarness vt(25, 80);
    vt.set_env("KOVHELP", kManualDir);
    vt.prefill("caller's screen line\r\n");
    ASSERT_TRUE(vt.start({kKovhelp}));
    ASSERT_TRUE(vt.wait_for_text("KOVHELP, THE HYPERTEXT HELP VIEWER", kViewerStartMs)) << vt.screen_text();
    ASSERT_TRUE(wait_status(vt, 1, 1)) << vt.screen_text();

    // Framed, with the file name, the bars and the buttons.
    EXPECT_TRUE(vt.altscreen());
    EXPECT_EQ(vt.cell(0, 0).text, "┌");
    EXPECT_NE(vt.row_text(0).find("XW_HELP0.HLP"), std::string::npos);
    EXPECT_EQ(vt.cell(1, 79).text, "▲");
    EXPECT_EQ(vt.cell(23, 79).text, "▼");
    EXPECT_EQ(vt.cell(24, 1).text, "◄");
    EXPECT_NE(vt.row_text(22).find("Search"), std::string::npos);
    EXPECT_NE(vt.row_text(22).find("Index"), std::string::npos);
    EXPECT_NE(vt.row_text(22).find("Quit"), std::string::npos);

    vt.send_key(VTERM_KEY_PAGEDOWN);
    ASSERT_TRUE(wait_status(vt, 22, 1)) << vt.screen_text();

    // The search dialog: S edits its text, OK (K) searches.
    vt.send_char('s', kAlt);
    ASSERT_TRUE(vt.wait_for_text("Case Sensitive", kStepMs)) << vt.screen_text();
    vt.send_char('S');
    vt.send_char('y', kCtrl);
    vt.send("environment variables");
    vt.send_key(VTERM_KEY_ENTER);
    vt.send_char('K');
    ASSERT_TRUE(wait_row(vt, 1, "│ENVIRONMENT VARIABLES")) << vt.screen_text();
    EXPECT_FALSE(vt.screen_contains("Case Sensitive")) << "the dialog closed";

    // Following with Enter, and back.
    vt.send_key(VTERM_KEY_PAGEUP, kCtrl);
    ASSERT_TRUE(wait_status(vt, 1, 1));
    vt.send_key(VTERM_KEY_TAB);
    ASSERT_TRUE(wait_status(vt, 11, 5)) << vt.screen_text();
    vt.send_key(VTERM_KEY_ENTER);
    ASSERT_TRUE(wait_row(vt, 1, "│WHAT KOVHELP IS AND WHO STARTS IT")) << vt.screen_text();
    vt.send_key(VTERM_KEY_BACKSPACE);
    ASSERT_TRUE(wait_status(vt, 11, 5)) << vt.screen_text();

    // Following with a double click on "Keys" (line 16 of the contents, screen row 16).
    vt.send_mouse(16, 6, 1, true);
    vt.send_mouse(16, 6, 1, false);
    ASSERT_TRUE(wait_status(vt, 16, 6)) << vt.screen_text();
    vt.send_mouse(16, 6, 1, true);
    vt.send_mouse(16, 6, 1, false);
    ASSERT_TRUE(wait_row(vt, 1, "│KEYS OF THE VIEWER")) << vt.screen_text();

    // Index: the start of the manual again.
    vt.send_char('i', kAlt);
    ASSERT_TRUE(wait_status(vt, 1, 1)) << vt.screen_text();
    EXPECT_NE(vt.row_text(2).find("KOVHELP, THE HYPERTEXT HELP VIEWER"), std::string::npos);

    vt.send_char('q', kAlt);
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(kStepMs, &code));
    EXPECT_EQ(code, 0);
    vt.pump(50);
    EXPECT_FALSE(vt.altscreen()) << "the caller's screen is back";
    EXPECT_TRUE(vt.screen_contains("caller's screen line"));
    EXPECT_TRUE(vt.cursor_visible());
}

TEST(KovhelpViewerE2e, MissingFileRingsTheBellAndEndsWithZero)
{
    VtHarness vt(25, 80);
    vt.set_env("KOVHELP", kManualDir);
    ASSERT_TRUE(vt.start({kKovhelp, "NO_SUCH.HLP"}));
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(kViewerStartMs, &code));
    EXPECT_EQ(code, 0);
    vt.pump(50);
    EXPECT_GE(vt.bells(), 1);
    EXPECT_FALSE(vt.altscreen());
}

TEST(KovhelpViewerE2e, WordAtTheCallersCursorIsFollowedAtStart)
{
    // The caller's screen in /dev/vcsa layout, its cursor on "Searching".
    char name[] = "/tmp/kovhelp-screen-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> snap = {25, 80, 12, 5};
    for (int i = 0; i < 25 * 80; i++) snap.insert(snap.end(), {' ', 0x07});
    const std::string word = "Searching";
    for (size_t i = 0; i < word.size(); i++) snap[4 + 2 * (5 * 80 + 10 + i)] = static_cast<unsigned char>(word[i]);
    ASSERT_EQ(write(fd, snap.data(), snap.size()), static_cast<ssize_t>(snap.size()));
    close(fd);

    VtHarness vt(25, 80);
    vt.set_env("KOVHELP", kManualDir);
    vt.set_env("KOVHELP_SCREEN", name);
    ASSERT_TRUE(vt.start({kKovhelp, "XW_HELP0.HLP", "1"}));
    EXPECT_TRUE(wait_row(vt, 1, "│THE SEARCH DIALOG")) << vt.screen_text();
    vt.send_key(VTERM_KEY_ESCAPE);
    int code = -1;
    EXPECT_TRUE(vt.wait_exit(kStepMs, &code));
    EXPECT_EQ(code, 0);
    unlink(name);
}

}  // namespace
