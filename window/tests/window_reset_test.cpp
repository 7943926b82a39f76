// window_reset_test.cpp - the window layer's one reset also puts the console
// layer below back, so a test that starts with wn_test_start begins clean
// whatever the test before it left behind.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "pc/pc.h"
#include "window/window.h"
#include "window/window_alloc.h"
#include "window/window_stack.h"
#include "window/window_testing.h"
#include "window/window_vga.h"

namespace {

void some_hook() {}

// Leaves state behind in every module of both layers, as a test that failed
// half-way would.
void dirty_everything(Window* win)
{
    con_init();
    tmr_install(13107);
    kbd_set_idle(some_hook);
    kbd_key = 0x13B;
    mou_clicks = 2;
    ASSERT_EQ(wn_create(2, 2, 20, 8, 1, 1, win), 0);
    wn_push(win);
    wn_state_push(7);
    vid_palette[1] = 0x3F;
    PcRegs r{.ax = 0x0012};
    pc_int10(r);
    ASSERT_EQ(vid_gtext_init(640, 480, 16, 16, -1, 0), 1);
    wn_alloc_fail_after(0);
}

TEST(WindowReset, PutsBothLayersBackToProgramStart)
{
    ASSERT_EQ(wn_test_start(), 0);
    static Window win;
    ASSERT_NO_FATAL_FAILURE(dirty_everything(&win));
    Window* dangling = wn_top_window;  // what a later test must not see
    ASSERT_NE(dangling, nullptr);

    ASSERT_EQ(wn_test_start(), 0);
    // Window layer.
    EXPECT_EQ(wn_state_stack.top, 0);
    EXPECT_EQ(wn_top_window, nullptr);
    EXPECT_EQ(wn_bottom, nullptr);
    EXPECT_EQ(wn_count, 0);
    EXPECT_EQ(vid_gtext_active, 0);
    EXPECT_EQ(vid_palette[1], 0x01);
    void* block = wn_alloc_zeroed(4);
    EXPECT_NE(block, nullptr) << "the allocation hook is off again";
    wn_free(block);
    // Console layer below.
    EXPECT_EQ(con_video, nullptr);
    EXPECT_EQ(con_columns, 0);
    EXPECT_EQ(tmr_installed, 0);
    EXPECT_EQ(kbd_idle_hook, nullptr);
    EXPECT_EQ(kbd_key, 0);
    EXPECT_EQ(mou_clicks, 0);
    // The PC below that was powered on afresh.
    EXPECT_EQ(pc_vga.mode, 3);
    EXPECT_EQ(pc_timer_divisor(), 0);

    // The window's own buffers are the test's to release.
    wn_free(win.save_under);
    wn_free(win.image);
    wn_free(win.cover);
    wn_free(win.tabs);
    pc_stop();
}

}  // namespace
