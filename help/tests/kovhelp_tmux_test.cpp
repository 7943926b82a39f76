// kovhelp_tmux_test.cpp - a few checks of kovhelp in tmux, a real terminal
// multiplexer: the bundled manual framed under tmux's own terminal
// description, following a keyword and going back, a resize while the
// viewer runs, and quitting. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const std::string kKovhelp = KOV_BINARY_DIR "/bin/kovhelp";
const std::string kManualDir = KOV_BINARY_DIR "/bin";

class KovhelpTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        // The socket name joins the process id and the test name, so each test gets its own tmux
        // server and TearDown kills only that one.
        socket_ = "kovhelp-test-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override
    {
        // socket_ is still empty when SetUp skipped for want of tmux, so no tmux command is run
        // then.
        if (!socket_.empty())
            tmux("kill-server 2>/dev/null");
    }
    // Every command goes to this test's server through -L; the result is the shell status from
    // std::system, nonzero when tmux failed.
    int tmux(const std::string& args) { return std::system(("tmux -L " + socket_ + " " + args).c_str()); }
    std::string capture()
    {
        std::string out;
        // capture-pane -p prints the pane's visible text; with errors silenced, a session that is
        // gone gives an empty capture and so no match.
        FILE* p = popen(("tmux -L " + socket_ + " capture-pane -p -t app 2>/dev/null").c_str(), "r");
        if (p == nullptr)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
        return out;
    }
    // Polls the pane until it shows text (a deadline, never a fixed sleep).
    bool wait_for(const std::string& text, int timeout_ms = 20000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            if (capture().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool wait_gone(int timeout_ms = 20000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            // has-session fails once the app session is gone, which the tests take as kovhelp
            // having ended.
            if (tmux("has-session -t app 2>/dev/null") != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void start()
    {
        // -f /dev/null keeps any user tmux configuration out, and the detached session is 80x25,
        // the smallest size kovhelp accepts; TERM and the UTF-8 locale make it draw the frame with
        // box characters, which the checks below look for.
        ASSERT_EQ(tmux("-f /dev/null new-session -d -s app -x 80 -y 25 -- env TERM=tmux-256color LANG=C.UTF-8 "
                       "LC_ALL=C.UTF-8 KOVHELP=" +
                       kManualDir + " " + kKovhelp),
                  0);
    }
    std::string socket_;
};

TEST_F(KovhelpTmux, ManualFollowBackAndQuit)
{
    start();
    ASSERT_TRUE(wait_for("KOVHELP, THE HYPERTEXT HELP VIEWER")) << capture();
    std::string screen = capture();
    EXPECT_NE(screen.find("┌[■]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Line:   1 Col:   1"), std::string::npos);
    EXPECT_NE(screen.find("Search"), std::string::npos);
    // The third Tab's keyword, followed with Enter, shows the section headed THE SCREEN RECTANGLE.
    tmux("send-keys -t app Tab Tab Tab Enter");
    ASSERT_TRUE(wait_for("│THE SCREEN RECTANGLE")) << capture();
    tmux("send-keys -t app BSpace");
    // Backspace must bring back the exact place the keyword was followed from.
    ASSERT_TRUE(wait_for("Line:  13 Col:   5")) << capture();
    tmux("send-keys -t app Escape");
    EXPECT_TRUE(wait_gone()) << "kovhelp ended";
}

TEST_F(KovhelpTmux, ResizeWhileRunningRedrawsAndQuits)
{
    start();
    ASSERT_TRUE(wait_for("KOVHELP, THE HYPERTEXT HELP VIEWER")) << capture();
    tmux("resize-window -t app -x 100 -y 30");
    tmux("send-keys -t app PageDown");
    ASSERT_TRUE(wait_for("Line:  22")) << capture();
    tmux("resize-window -t app -x 80 -y 25");
    tmux("send-keys -t app PageUp");
    ASSERT_TRUE(wait_for("Line:   1")) << capture();
    EXPECT_NE(capture().find("KOVHELP, THE HYPERTEXT HELP VIEWER"), std::string::npos);
    // Alt-Q quits like Escape.
    tmux("send-keys -t app M-q");
    EXPECT_TRUE(wait_gone()) << "kovhelp ended";
}

}  // namespace
