// pc_signals_test.cpp - the signals a start takes and a stop gives back, in
// process: a start on the real terminal that fails leaves every signal as it
// was, and the headless backend never touches them. (What a signal does to
// a running program on a terminal is tested end to end in testing/e2e.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "pc/pc.h"
#include "pc/pc_testing.h"

namespace {

void sentinel(int) {}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Installs the sentinel for every signal the PC takes, and puts the old
// actions back at the end of the test.
class PcSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        struct sigaction mine {};
        mine.sa_handler = sentinel;
        sigemptyset(&mine.sa_mask);
        for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &mine, &old_[i]);
    }
    void TearDown() override
    {
        pc_stop();
        for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &old_[i], nullptr);
    }
    static void expect_sentinels(const char* when)
    {
        for (int s : kSignals) {
            struct sigaction now {};
            sigaction(s, nullptr, &now);
            EXPECT_EQ(now.sa_handler, sentinel) << "signal " << s << " " << when;
        }
    }
    struct sigaction old_[4];
};

TEST_F(PcSignals, FailedStartOnTheTerminalLeavesTheSignalsAsTheyWere)
{
    // Standard output on /dev/null: the terminal backend gives up on it.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    const int null = open("/dev/null", O_WRONLY);
    ASSERT_GE(null, 0);
    dup2(null, STDOUT_FILENO);
    close(null);
    PcOptions options;
    options.backend = PcBackend::Curses;
    options.clock = PcClockKind::Manual;
    std::string why;
    const int rc = pc_start(options, &why);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(why, "standard output is not a terminal");
    expect_sentinels("after the failed start");
}

TEST_F(PcSignals, HeadlessPcLeavesTheSignalsAlone)
{
    ASSERT_EQ(pc_test_start(25), 0);
    expect_sentinels("while the headless PC runs");
    pc_stop();
    expect_sentinels("after the stop");
}

}  // namespace
