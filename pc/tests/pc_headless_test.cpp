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
    PcRegs r;
    r.ax = 0x0000;
    pc_int16(r);
    EXPECT_EQ(r.ax, 0x011B);
    pc_idle();
    PcRegs m;
    m.ax = 0x0003;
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
    for (int i = 0; i < 5; ++i)
        pc_idle();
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
