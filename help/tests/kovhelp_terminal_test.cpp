// kovhelp_terminal_test.cpp - the kovhelp program on a pseudo-terminal: it
// takes the alternate screen and gives it back, lays the caller's screen
// snapshot in, and refuses a terminal that is too small without writing a
// byte to it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "help/tests/help_caller_screen.h"
#include "testing/scratch_dir.h"
#include "testing/vterm_harness.h"

namespace {

const std::string kovhelp = std::string(KOV_BINARY_DIR) + "/bin/kovhelp";
constexpr int kTimeoutMs = 20000;

class KovhelpTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(kovhelp.c_str(), X_OK) != 0)
            GTEST_SKIP() << kovhelp << " is not built";
    }
    // Runs kovhelp on a terminal of rows x cols to its end; false when it
    // did not start or did not end in time. Standard error is collected apart.
    static bool run(VtHarness& vt, std::vector<std::string> args, int* exit_code)
    {
        vt.capture_stderr();
        args.insert(args.begin(), kovhelp);
        return vt.start(args) && vt.wait_exit(kTimeoutMs, exit_code);
    }
};

TEST_F(KovhelpTerminal, TakesTheAlternateScreenAndGivesItBack)
{
    ScratchDir dir("kovhelp_terminal");
    const std::string snapshot = write_caller_screen(dir);
    ASSERT_NE(snapshot, "");
    VtHarness vt(25, 80);
    vt.set_env("KOVHELP_SCREEN", snapshot);
    int code = -1;
    ASSERT_TRUE(run(vt, {"FILE.HLP", "1", "0"}, &code)) << "kovhelp did not end";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(vt.stderr_text(), "");
    const std::string bytes = vt.bytes_since(0);
    const size_t enter = bytes.find("\x1b[?1049h");
    const size_t leave = bytes.rfind("\x1b[?1049l");
    ASSERT_NE(enter, std::string::npos) << "the alternate screen is taken";
    ASSERT_NE(leave, std::string::npos) << "and given back";
    EXPECT_LT(enter, leave);
    EXPECT_FALSE(vt.altscreen());
    // The caller's screen is what video memory holds while the program runs.
    const size_t word = bytes.find("PRINT statement");
    EXPECT_TRUE(word > enter && word < leave) << "snapshot shown on the alternate screen";
}

TEST_F(KovhelpTerminal, TooSmallTerminalIsRefusedWithoutTouchingIt)
{
    VtHarness vt(20, 70);
    vt.unset_env("KOVHELP_SCREEN");
    int code = -1;
    ASSERT_TRUE(run(vt, {}, &code)) << "kovhelp did not end";
    EXPECT_NE(code, 0);
    EXPECT_EQ(vt.bytes_since(0), "") << "nothing may reach the terminal";
    EXPECT_EQ(vt.stderr_text(), "kovhelp: terminal too small: 70x20, at least 80x25 is needed\n");
}

TEST_F(KovhelpTerminal, UsageOnATerminalIsPlainText)
{
    VtHarness vt(25, 80);
    int code = -1;
    ASSERT_TRUE(run(vt, {"?"}, &code)) << "kovhelp did not end";
    EXPECT_EQ(code, 0);
    const std::string bytes = vt.bytes_since(0);
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << "no terminal control at all";
    EXPECT_EQ(bytes.rfind("Invalid arguments - usage: kovhelp [filename", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("Use a search_str of 0 for no search.\r\n"), std::string::npos) << bytes;
}

}  // namespace
