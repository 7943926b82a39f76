// help_startup_test.cpp - kovhelp's start-up and shut-down around the viewer,
// on the headless virtual PC: what is running in between and what is put
// back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "help/help_cmdline.h"
#include "pc/pc.h"
#include "pc/pc_mouse.h"
#include "pc/pc_timer.h"
#include "window/window.h"
#include "window/window_testing.h"

namespace {

class HelpStartup : public ::testing::Test {
protected:
    void TearDown() override
    {
        pc_stop();
        pc_mouse_set_installed(false);
        wn_reset();
    }
    // A fresh headless PC of rows rows, with or without a mouse driver, and
    // the caller's hardware cursor at (12, 7).
    static void start_pc(int rows, bool mouse)
    {
        ASSERT_EQ(wn_test_start(rows), 0);
        pc_mouse_set_installed(mouse);
        PcRegs r{.ax = 0x0200, .dx = 0x070C};
        pc_int10(r);
    }
    // The pointer's cell after pushing it far past the bottom-right corner:
    // the driver keeps it inside the ranges it was given.
    static void pointer_pushed_to_corner(int* col, int* row)
    {
        pc_mouse_report(30000, 30000, 0);
        PcRegs r{.ax = 0x0003};
        pc_int33(r);
        *col = r.cx / 8;
        *row = r.dx / con_cell_height;
    }
};

TEST_F(HelpStartup, ServicesRunBetweenStartAndStop)
{
    for (int rows : {25, 50}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        start_pc(rows, true);
        const PcIsr bios_tick = pc_vector_get(0x08);
        hlp_start_services();

        EXPECT_EQ(con_columns, 80);
        EXPECT_EQ(con_rows, rows);
        EXPECT_EQ(tmr_installed, 1);
        EXPECT_EQ(pc_timer_divisor(), 13107);
        EXPECT_NE(pc_vector_get(0x08), bios_tick);
        EXPECT_NE(mou_present, 0);
        EXPECT_EQ(pc_mouse_visible_level(), 0) << "pointer shown";
        int col = -1, row = -1;
        pointer_pushed_to_corner(&col, &row);
        EXPECT_EQ(col, 79) << "pointer confined to the screen's columns";
        EXPECT_EQ(row, rows - 1) << "and rows";
        EXPECT_EQ(pc_vga.cursor_row, 2 * rows) << "hardware cursor hidden below the screen";

        hlp_stop_services();
        EXPECT_EQ(tmr_installed, 0);
        EXPECT_EQ(pc_timer_divisor(), 0) << "standard tick rate";
        EXPECT_EQ(pc_vector_get(0x08), bios_tick);
        EXPECT_EQ(mou_present, 0) << "driver reset at the end";
        EXPECT_LT(pc_mouse_visible_level(), 0) << "pointer hidden";
        EXPECT_EQ(pc_vga.cursor_col, 12) << "cursor back where the caller had it";
        EXPECT_EQ(pc_vga.cursor_row, 7) << "cursor back where the caller had it";
        pc_stop();
    }
}

TEST_F(HelpStartup, WithoutAMouseDriver)
{
    start_pc(25, false);
    hlp_start_services();
    EXPECT_EQ(mou_present, 0);
    EXPECT_EQ(tmr_installed, 1);
    EXPECT_EQ(pc_vga.cursor_row, 50);
    hlp_stop_services();
    EXPECT_EQ(tmr_installed, 0);
    EXPECT_EQ(pc_vga.cursor_col, 12);
    EXPECT_EQ(pc_vga.cursor_row, 7);
}

}  // namespace
