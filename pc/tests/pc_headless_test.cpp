// pc_headless_test.cpp - the scripted headless terminal and the idle pass.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_testing.h"

TEST(PcHeadless, IdleDeliversOneQueuedItemPerPass)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_mouse_set_installed(true);
    pc_headless_queue_wait(2);
    pc_headless_queue_key(0x011B);
    pc_headless_queue_mouse(16, 8, 1);
    pc_idle();
    pc_idle();
    EXPECT_FALSE(pc_kbd_waiting()) << "two waiting passes first";
    pc_idle();
    EXPECT_TRUE(pc_kbd_waiting());
    PcRegs r{.ax = 0x0000};
    pc_int16(r);
    EXPECT_EQ(r.ax, 0x011B);
    pc_idle();
    PcRegs m{.ax = 0x0003};
    pc_int33(m);
    EXPECT_EQ(m.bx & 1, 1) << "left button down";
    EXPECT_EQ(m.cx, 16);
    EXPECT_EQ(m.dx, 8);
    EXPECT_EQ(pc_headless_queue_size(), 0);
    EXPECT_EQ(pc_headless_present_count(), 4) << "every idle pass presents";
}

TEST(PcHeadless, ManualClockAdvancesOneInterruptPerIdlePass)
{
    ASSERT_EQ(pc_test_start(), 0);
    const uint64_t before = pc_timer_interrupts();
    for (int i = 0; i < 5; ++i) pc_idle();
    EXPECT_EQ(pc_timer_interrupts() - before, 5u);
}

TEST(PcHeadless, StartEmptiesTheQueueAndCounters)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_headless_queue_key(0x1E61);
    pc_present();
    ASSERT_EQ(pc_test_start(), 0);
    EXPECT_EQ(pc_headless_queue_size(), 0);
    EXPECT_EQ(pc_headless_present_count(), 0);
    pc_headless_queue_key(0x1E61);
    pc_headless_queue_clear();
    EXPECT_EQ(pc_headless_queue_size(), 0);
}

// A key read whose script has run out can never return: the test must stop at
// once with a message, not spin until ctest's timeout.
TEST(PcHeadlessDeathTest, KeyReadWithTheScriptRunOutAbortsWithAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            pc_test_start();
            pc_headless_queue_key(0x1E61);
            PcRegs r{.ax = 0x0000};
            pc_int16(r);  // takes the queued key
            r.ax = 0x0000;
            pc_int16(r);  // nothing left
        },
        "input script ran out while the program waits for input");
}

TEST(PcHeadlessDeathTest, WaitingForInputWithoutAStartedPcAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            pc_stop();
            pc_idle_for_input();
        },
        "PC is not started");
}

TEST(PcHeadless, InputWaitRunsWhileAnythingIsStillToCome)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_mouse_set_installed(true);
    // Queued waits keep the script alive; the key after them ends the read.
    pc_headless_queue_wait(3);
    pc_headless_queue_key(0x011B);
    PcRegs r{.ax = 0x0000};
    pc_int16(r);
    EXPECT_EQ(r.ax, 0x011B);
    // A key already buffered needs no script.
    ASSERT_TRUE(pc_kbd_push(0x1C0D));
    pc_idle_for_input();
    EXPECT_TRUE(pc_kbd_waiting());
    pc_int16(r);
    // An unread press keeps the wait going for a grace of passes: a program
    // that reads presses only every few ticks still gets to it.
    pc_mouse_report(8, 8, 1);
    for (int i = 0; i < 100; ++i) pc_idle_for_input();
    SUCCEED();
}

TEST(PcHeadless, PollingAnEmptyScriptIsNoFault)
{
    ASSERT_EQ(pc_test_start(), 0);
    for (int i = 0; i < 10; ++i) pc_idle();
    PcRegs r{.ax = 0x0100};
    pc_int16(r);
    EXPECT_TRUE(r.zf) << "a peek finds nothing and returns";
}

TEST(PcHeadlessDeathTest, AnUnreadPressOutlastsItsGraceAndAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            pc_test_start();
            pc_mouse_set_installed(true);
            pc_mouse_report(8, 8, 1);
            for (;;) pc_idle_for_input();
        },
        "input script ran out");
}

// A loop that waits for input with plain idle passes is stopped too, later.
TEST(PcHeadlessDeathTest, EndlessIdleWithNothingScriptedAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            pc_test_start();
            for (;;) pc_idle();
        },
        "idle passes with nothing scripted");
}

TEST(PcHeadless, LongIdleStretchesWithInputBetweenAreNoFault)
{
    ASSERT_EQ(pc_test_start(), 0);
    for (int round = 0; round < 2; ++round) {
        for (long i = 0; i < PC_IDLE_EMPTY_LIMIT - 10; ++i) pc_idle();
        pc_headless_queue_key(0x1E61);  // something arrives: the count starts again
        pc_idle();
        ASSERT_TRUE(pc_kbd_waiting());
        PcRegs r{.ax = 0x0000};
        pc_int16(r);
    }
}
