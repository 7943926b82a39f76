// kovhelp_tmux_popup_test.cpp - kovhelp-tmux end to end: a tmux server of
// the test's own with a client attached on a pseudo-terminal (libvterm), a
// pane showing a known word under its cursor, the key binding pressed; the
// popup shows kovhelp at that word's place, and Quit closes the popup with
// the pane as it was. Skipped where tmux is missing or has no display-popup.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "testing/program_run.h"
#include "testing/scratch_dir.h"
#include "testing/vterm_harness.h"

namespace {

const std::string kovhelp_tmux = KOV_BINARY_DIR "/bin/kovhelp-tmux";

class KovhelpTmuxPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        if (access(kovhelp_tmux.c_str(), X_OK) != 0)
            GTEST_SKIP() << kovhelp_tmux << " is not built";
        socket_ = "kovhelp-popup-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override
    {
        if (!socket_.empty())
            tmux("kill-server 2>/dev/null");
    }
    int tmux(const std::string& args)
    {
        return std::system(("tmux -L " + socket_ + " " + args + " >/dev/null").c_str());
    }
    std::string tmux_out(const std::string& args)
    {
        std::string out;
        FILE* p = popen(("tmux -L " + socket_ + " " + args + " 2>/dev/null").c_str(), "r");
        if (!p)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
        return out;
    }
    // Polls until pred holds, with a deadline; never a fixed sleep.
    template <typename Pred>
    bool poll(Pred pred, int timeout_ms = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            if (pred())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string socket_;
};

TEST_F(KovhelpTmuxPopup, LooksUpTheWordUnderThePaneCursorAndQuitsBackToThePane)
{
    ScratchDir dir("kovhelp_tmux_popup");
    const std::string map = dir.path + "/tmux.map";
    std::ofstream(map) << "# the shell's own help would go here\nbash NOTHERE.HLP\ncat XW_HELP0.HLP\n";

    // A pane of 80 x 25 whose program (cat) shows a line with the cursor on
    // the "u" of "Mouse", in colour.
    ASSERT_EQ(tmux("-f /dev/null new-session -d -s ctx -x 80 -y 25 -- env TERM=tmux-256color LANG=C.UTF-8 "
                   "sh -c \"printf 'Look up: \\033[1;38;5;208mMouse\\033[0m please\\r\\033[11C'; exec cat\""),
              0);
    if (tmux("list-commands display-popup") != 0)
        GTEST_SKIP() << "this tmux has no display-popup";
    tmux("set -g status off");
    tmux("set-environment -g LANG C.UTF-8");
    tmux("set-environment -g LC_ALL C.UTF-8");
    tmux("set-environment -g KOVHELP_TMUX_MAP " + map);
    tmux("set-environment -gu KOVHELP");
    ASSERT_EQ(tmux("bind-key ? run-shell -b \"'" + kovhelp_tmux + "' -t '#{pane_id}' -c '#{client_name}'\""), 0);

    VtHarness vt(25, 80);
    ASSERT_TRUE(vt.start({"tmux", "-L", socket_, "attach", "-t", "ctx"}));
    ASSERT_TRUE(vt.wait_for_text("Look up: Mouse please", 20000)) << vt.screen_text();
    ASSERT_TRUE(
        poll([&] { return tmux_out("display -p -t ctx '#{cursor_x},#{pane_current_command}'") == "11,cat\n"; }));
    const std::string pane_before = tmux_out("capture-pane -p -e -t ctx");

    vt.send("\x02?");  // the prefix, then the binding
    // The whole viewer: its page at the topic the word leads to, the status
    // line and the buttons, which are drawn last.
    EXPECT_TRUE(vt.wait_for(
        [&] {
            return vt.screen_contains("USING THE MOUSE") && vt.screen_contains("Line:") &&
                   vt.screen_contains("Search") && vt.screen_contains("Quit");
        },
        20000))
        << vt.screen_text();
    EXPECT_EQ(tmux_out("display -p -t ctx '#{pane_current_command}'"), "cat\n") << "the pane's program runs on";

    vt.send("\x1b");  // Esc quits the viewer, and the popup closes with it
    ASSERT_TRUE(vt.wait_for(
        [&] { return !vt.screen_contains("USING THE MOUSE") && vt.screen_contains("Look up: Mouse please"); }, 20000))
        << vt.screen_text();
    EXPECT_EQ(tmux_out("capture-pane -p -e -t ctx"), pane_before);
    EXPECT_EQ(tmux_out("display -p -t ctx '#{cursor_x},#{cursor_y}'"), "11,0\n");
    EXPECT_EQ(vt.row_text(0).substr(0, 21), "Look up: Mouse please");
}

// A pane too small for kovhelp gets a message instead of a popup; outside
// tmux and with bad arguments kovhelp-tmux says so.
TEST_F(KovhelpTmuxPopup, RefusesWhereKovhelpCannotRun)
{
    ASSERT_EQ(tmux("-f /dev/null new-session -d -s small -x 60 -y 20 -- sh -c 'exec cat'"), 0);
    std::string socket_path = tmux_out("display -p '#{socket_path}'");
    ASSERT_FALSE(socket_path.empty());
    socket_path.pop_back();
    ProgramOptions inside;
    inside.set_env = {{"TMUX", socket_path + ",0,0"}};
    inside.unset_env = {"TMUX_PANE"};
    ProgramRun r = run_program(kovhelp_tmux, {"-t", "small"}, inside);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kovhelp-tmux: kovhelp needs a pane of at least 80x25; this one is 60x20\n");

    ProgramOptions outside;
    outside.unset_env = {"TMUX", "TMUX_PANE"};
    r = run_program(kovhelp_tmux, {}, outside);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not inside tmux"), std::string::npos) << r.err;

    r = run_program(kovhelp_tmux, {"--bogus"}, outside);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: kovhelp-tmux"), std::string::npos) << r.err;
}

}  // namespace
