// help_run_test.cpp - the whole kovhelp flow through hlp_run on the headless
// PC: usage without starting anything, the caller's screen word, the
// rectangle rules, and everything shut down again afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "help/help_run.h"
#include "help/tests/help_caller_screen.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"
#include "window/window.h"

namespace {

class HelpRun : public ::testing::Test {
protected:
    void SetUp() override { reset_layers(); }
    void TearDown() override
    {
        pc_stop();
        reset_layers();
    }
    // Everything hlp_run starts and stops, back to program start.
    static void reset_layers() { wn_reset(); }
    static PcOptions headless(const char* snapshot)
    {
        PcOptions pc;
        pc.backend = PcBackend::Headless;
        pc.clock = PcClockKind::Manual;
        pc.snapshot = snapshot;
        return pc;
    }
    static int run(std::vector<const char*> args, const PcOptions& pc, HlpSession* session)
    {
        args.insert(args.begin(), "kovhelp");
        return hlp_run(static_cast<int>(args.size()), args.data(), pc, session);
    }
    ScratchDir scratch_{"help_run"};
    std::string snapshot_;
};

TEST_F(HelpRun, UsageIsPrintedWithoutStartingThePc)
{
    // A PC already running with a mark on its screen: a start would wipe it.
    ASSERT_EQ(pc_test_start(25), 0);
    pc_poke16(PC_SEG_TEXT_COLOR, 0, 0x1F41);
    HlpSession session;
    session.auto_follow = 7;
    testing::internal::CaptureStdout();
    const int status = run({"?help", "1", "PRINT"}, headless(nullptr), &session);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind("Invalid arguments - usage: kovhelp [filename get_mode search_str sx sy ex ey]\n", 0), 0u);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    EXPECT_EQ(pc_test_cell(0, 0), 0x1F41) << "the screen is not touched";
    EXPECT_EQ(session.auto_follow, 0);
}

TEST_F(HelpRun, WholeFlowOnTheHeadlessPc)
{
    snapshot_ = write_caller_screen(scratch_);
    ASSERT_NE(snapshot_, "");
    struct Case {
        const char* what;
        std::vector<const char*> args;
        bool with_snapshot;
        const char* search;
        int auto_follow;
        HlpLayout layout;
    } cases[] = {
        {"screen word picked up", {"FILE.HLP", "1", "0"}, true, "PRINT", 1, HLP_RECT_WIDE},
        {"no marker: command-line search kept", {"FILE.HLP", "1", "keep"}, false, "keep", 0, HLP_RECT_WIDE},
        {"search without screen word", {"FILE.HLP", "0", "Index"}, true, "Index", 0, HLP_RECT_WIDE},
        {"narrow rectangle", {"F.HLP", "0", "0", "10", "5", "59", "18"}, true, "", 0, HLP_RECT_NARROW},
        {"80 and 25 taken as 79 and 24", {"F.HLP", "0", "0", "0", "0", "80", "25"}, false, "", 0, HLP_RECT_WIDE},
        {"rejected rectangle still ends with 0",
         {"F.HLP", "0", "0", "0", "0", "62", "12"},
         false,
         "",
         0,
         HLP_RECT_REJECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_layers();
        HlpSession session;
        ASSERT_EQ(run(c.args, headless(c.with_snapshot ? snapshot_.c_str() : nullptr), &session), 0);
        EXPECT_STREQ(session.args.search, c.search);
        EXPECT_EQ(session.auto_follow, c.auto_follow);
        EXPECT_EQ(session.layout, c.layout);
        EXPECT_STREQ(session.args.filename, c.args[0]);

        // Shut down in full: the timer handler is gone and the BIOS tick is
        // back on INT 08h; the caller's screen is still there.
        EXPECT_EQ(pc_vector_get(0x08), pc_bios_int08);
        EXPECT_EQ(tmr_installed.load(), 0);
        if (c.with_snapshot) {
            EXPECT_EQ(pc_test_row_text(3).substr(0, 16), "C:\\> edit  PRINT");
        }
    }
}

}  // namespace
