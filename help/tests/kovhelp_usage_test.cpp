// kovhelp_usage_test.cpp - the kovhelp program run with no terminal at all:
// the usage request works, anything else is refused with one line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "testing/program_run.h"

namespace {

const std::string kovhelp_program = std::string(KOV_BINARY_DIR) + "/bin/kovhelp";

// Runs kovhelp with stdin from /dev/null and stdout, stderr to pipes.
ProgramRun run(const std::vector<std::string>& args) { return run_program(kovhelp_program, args); }

const char* const usage_text =
    "Invalid arguments - usage: kovhelp [filename get_mode search_str sx sy ex ey]\n"
    "where sx-ey are optional parameters specifying a window\n"
    "where the width must be 64 or greater if the heigth is less\n"
    "than 14, and the minimum width is 40, the minimum heigth is 10,\n"
    "and get_mode is 1 if the screen should be read for a keyword,\n"
    "otherwise the search_str is used.  Use a search_str of 0 for no search.\n";

class KovhelpProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(kovhelp.c_str(), X_OK) != 0)
            GTEST_SKIP() << kovhelp << " is not built";
    }
};

TEST_F(KovhelpProgram, UsageWithoutATerminal)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"?"}, {"?anything", "1", "x"}}) {
        ProgramRun r = run(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.out, usage_text) << args[0];
        EXPECT_EQ(r.err, "") << args[0];
    }
}

TEST_F(KovhelpProgram, NoTerminalIsRefusedWithOneLine)
{
    ProgramRun r = run({"FILE.HLP", "0", "0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("kovhelp: ", 0), 0u) << r.err;
}

}  // namespace
