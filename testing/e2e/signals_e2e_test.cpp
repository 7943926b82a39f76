// signals_e2e_test.cpp - a program on the real terminal and the signals:
// SIGTERM, SIGHUP and SIGQUIT give the terminal back (normal screen, cursor
// shown, mouse reporting off, echo and line input back) and end the program
// as the signal would; SIGINT is not an end (Ctrl-C is a key). Driven with
// the keyshow test program, which runs until it is told to stop.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <string>

#include "testing/vterm_harness.h"

namespace {

const std::string kProgram = std::string(KOV_BINARY_DIR) + "/test-programs/keyshow";

// Starts the program and waits until it has taken the terminal over and
// reads input.
bool start_program(VtHarness& vt)
{
    if (!vt.start({kProgram}) || vt.pid() <= 0)
        return false;
    return vt.wait_for_text("KEYSHOW READY", 20000);
}

TEST(Signals, EndingSignalsGiveTheTerminalBack)
{
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(testing::Message() << "signal " << sig);
        VtHarness vt(25, 80);
        ASSERT_TRUE(start_program(vt));
        ASSERT_TRUE(vt.altscreen());
        ASSERT_NE(vt.mouse_mode(), 0) << "the program reports the mouse";
        struct termios modes {};
        ASSERT_TRUE(vt.pty_modes(&modes));
        ASSERT_EQ(modes.c_lflag & ECHO, 0u) << "echo is off while the program runs";

        ASSERT_GT(vt.pid(), 0);
        vt.kill_child(sig);
        int code = -1;
        ASSERT_TRUE(vt.wait_exit(20000, &code));
        EXPECT_EQ(code, 128 + sig) << "ended by the signal itself";
        vt.pump(0);
        EXPECT_FALSE(vt.altscreen()) << "back on the normal screen";
        EXPECT_TRUE(vt.cursor_visible());
        EXPECT_EQ(vt.mouse_mode(), 0) << "mouse reporting off";
        ASSERT_TRUE(vt.pty_modes(&modes));
        EXPECT_NE(modes.c_lflag & ECHO, 0u) << "echo back on";
        EXPECT_NE(modes.c_lflag & ICANON, 0u) << "line input back on";
    }
}

TEST(Signals, InterruptSignalDoesNotEndTheProgram)
{
    VtHarness vt(25, 80);
    ASSERT_TRUE(start_program(vt));
    ASSERT_GT(vt.pid(), 0);
    vt.kill_child(SIGINT);
    // Still there and still obeying keys afterwards: ~ ~ . ends it.
    vt.send("~~.");
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(20000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(vt.altscreen());
}

}  // namespace
