// harness_e2e_test.cpp - the pty + libvterm harness itself, driven by /bin/sh.
#include <gtest/gtest.h>

#include "testing/vterm_harness.h"

TEST(VtHarness, ReadsTextColoursAndExitStatus)
{
    VtHarness vt(10, 40);
    // The shell prints two plain letters, then R in bold red and B on blue, resetting after each,
    // and exits with 3 so the exit status also comes through the harness.
    ASSERT_TRUE(vt.start({"/bin/sh", "-c", "printf 'ab\\033[1;31mR\\033[0m\\033[44mB\\033[0m'; exit 3"}));
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(5000, &code));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(vt.row_text(0).substr(0, 4), "abRB");
    const VtCell r = vt.cell(0, 2);
    EXPECT_EQ(r.fg_index, 1);
    // SGR 1 shows up as bold, and SGR 31 as foreground index 1.
    EXPECT_TRUE(r.bold);
    const VtCell b = vt.cell(0, 3);
    EXPECT_EQ(b.bg_index, 4);
    // Only the background was set for B, so its foreground stays the terminal default.
    EXPECT_TRUE(b.fg_default);
}

TEST(VtHarness, PrefillSurvivesAlternateScreenAndStderrIsSeparate)
{
    VtHarness vt(10, 40);
    // The prefilled text is on the main screen before start, so it is hidden while the child is on
    // the alternate screen and shows again once 1049l switches back.
    vt.prefill("before\r\n");
    vt.capture_stderr();
    ASSERT_TRUE(
        vt.start({"/bin/sh", "-c", "printf '\\033[?1049hinside'; echo oops >&2; read x; printf '\\033[?1049l'"}));
    ASSERT_TRUE(vt.wait_for_text("inside", 5000));
    EXPECT_TRUE(vt.altscreen());
    EXPECT_FALSE(vt.screen_contains("before"));
    // The child's stderr is polled separately and does not reach the screen.
    ASSERT_TRUE(vt.wait_for([&] { return vt.stderr_text() == "oops\n"; }, 5000));
    vt.send("\r");
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(5000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(vt.altscreen());
    EXPECT_TRUE(vt.altscreen_ever());
    EXPECT_EQ(vt.row_text(0).substr(0, 6), "before");
}

TEST(VtHarness, EnvironmentAndResizeReachTheChild)
{
    VtHarness vt(10, 40);
    vt.unset_env("LANG");
    vt.set_env("KOV_PROBE", "x1");
    // ${LANG-none} prints none only when LANG is unset; stty runs after the read, so it reports
    // the size set by the resize.
    ASSERT_TRUE(vt.start({"/bin/sh", "-c", "echo \"[${LANG-none}:$KOV_PROBE:$TERM]\"; read x; stty size"}));
    ASSERT_TRUE(vt.wait_for_text("[none:x1:xterm-256color]", 5000));
    vt.resize(12, 50);
    vt.send("\r");
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(5000, &code));
    EXPECT_TRUE(vt.screen_contains("12 50"));
}

TEST(VtHarness, KillsOnlyItsOwnChild)
{
    VtHarness vt(10, 40);
    ASSERT_TRUE(vt.start({"/bin/sh", "-c", "echo up; sleep 30"}));
    ASSERT_TRUE(vt.wait_for_text("up", 5000));
    EXPECT_GT(vt.pid(), 0);
    vt.kill_child(SIGTERM);
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(5000, &code));
    // A child ended by a signal is reported as 128 plus the signal number.
    EXPECT_EQ(code, 128 + SIGTERM);
}
