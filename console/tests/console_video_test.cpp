// console_video_test.cpp - video detection, console start-up and shut-down,
// and the attribute mappings, against the headless virtual PC.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/console_testing.h"
#include "console/console_timer.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"

namespace {

class ConsoleVideo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(con_test_start(25), 0); }
    // Stopping the PC and resetting the globals gives the next test the program-start state again.
    void TearDown() override
    {
        pc_stop();
        con_reset();
    }
};

// INT 10h with AH 0 sets the video mode given in AL.
void set_mode(uint8_t mode)
{
    PcRegs r{.ax = mode};
    pc_int10(r);
}

// Two distinct handlers, so the restore test can tell INT 23h and INT 1Bh apart.
void isr_a() {}
void isr_b() {}

TEST_F(ConsoleVideo, ModeKindAndBufferByBiosMode)
{
    struct Case {
        uint8_t mode;
        uint16_t kind;
        uint16_t segment;
    };
    // Modes 2 and 7 are kept as the kind and every other mode becomes 3, graphics mode 0x12
    // included. Only kind 7 uses the monochrome segment.
    const Case cases[] = {
        {7, 7, PC_SEG_TEXT_MONO},  {2, 2, PC_SEG_TEXT_COLOR}, {3, 3, PC_SEG_TEXT_COLOR},
        {1, 3, PC_SEG_TEXT_COLOR}, {0, 3, PC_SEG_TEXT_COLOR}, {0x12, 3, PC_SEG_TEXT_COLOR},
    };
    for (const Case& c : cases) {
        set_mode(c.mode);
        con_reset();
        con_init();
        EXPECT_EQ(con_mode_kind, c.kind) << "mode " << int(c.mode);
        EXPECT_EQ(con_video, pc_mem(c.segment, 0)) << "mode " << int(c.mode);
        EXPECT_EQ(con_columns, 80) << "mode " << int(c.mode);
        EXPECT_EQ(con_cell_height, 8);
        EXPECT_EQ(con_glyph_height, 8);
        EXPECT_EQ(con_desqview, 0);
    }
}

TEST_F(ConsoleVideo, DesqviewShadowBufferBecomesTheVideoBuffer)
{
    // The array is 2 bytes per cell for 80×50, enough for any row count the console accepts.
    static uint8_t shadow[2 * 80 * 50];
    pc_dos_set_desqview(shadow);
    con_reset();
    con_init();
    EXPECT_EQ(con_desqview, 1);
    EXPECT_EQ(con_video, shadow);
    pc_dos_set_desqview(nullptr);
    // No con_reset comes before this call: vid_locate_buffer clears con_desqview itself before
    // asking DOS.
    con_init();
    EXPECT_EQ(con_desqview, 0);
    EXPECT_EQ(con_video, pc_mem(PC_SEG_TEXT_COLOR, 0));
}

TEST_F(ConsoleVideo, RowsFromFontInformation)
{
    struct Case {
        int bios_rows;
        int16_t rows;
    };  // the BIOS reports DL = rows - 1
    // The BIOS reports DL as rows − 1, and only 25, 43 and 50 are taken; 28, 30 and 1 all fall
    // back to 25.
    const Case cases[] = {{25, 25}, {43, 43}, {50, 50}, {28, 25}, {30, 25}, {1, 25}};
    for (const Case& c : cases) {
        pc_vga.rows = static_cast<uint8_t>(c.bios_rows);
        EXPECT_EQ(vid_detect_rows(), c.rows) << "DL " << c.bios_rows - 1;
    }
    pc_vga.rows = 43;
    con_init();
    EXPECT_EQ(con_rows, 43);
}

// con_init only queries: it sets no mode, leaves the cursor alone and does not hook INT 23h.
TEST_F(ConsoleVideo, ConInitChangesNothingOnTheScreen)
{
    pc_mem(PC_SEG_TEXT_COLOR, 0)[0] = 'Q';
    pc_vga.cursor_col = 7;
    pc_vga.cursor_row = 3;
    con_init();
    EXPECT_EQ(pc_mem(PC_SEG_TEXT_COLOR, 0)[0], 'Q');
    EXPECT_EQ(pc_vga.cursor_col, 7);
    EXPECT_EQ(pc_vga.cursor_row, 3);
    EXPECT_EQ(pc_vector_get(0x23), nullptr);
}

TEST_F(ConsoleVideo, MonochromeMappingOnlyOffColour)
{
    struct Case {
        uint8_t attr;
        uint8_t mono;
    };
    // Background 7 maps to 0x70 and any other background to 0x07. A foreground of 8 or more adds
    // 0x08, and the blink bit is kept. For example, 0xC1 gives 0x07 with 0x80 added, 0x87, and
    // 0x78 gives 0x70 with 0x08 added, 0x78.
    const Case cases[] = {
        {0x1E, 0x0F}, {0x70, 0x70}, {0x4E, 0x0F}, {0x8F, 0x8F}, {0x07, 0x07},
        {0xF0, 0xF0}, {0x78, 0x78}, {0x17, 0x07}, {0x00, 0x07}, {0xC1, 0x87},
    };
    for (uint8_t mode : {7, 2}) {
        set_mode(mode);
        vid_detect_mode();
        for (const Case& c : cases)
            EXPECT_EQ(vid_mono_attr(c.attr), c.mono) << "mode " << int(mode) << " attr " << std::hex << int(c.attr);
    }
    set_mode(3);
    vid_detect_mode();
    // In colour mode, kind 3, the attribute is returned unchanged.
    for (const Case& c : cases) EXPECT_EQ(vid_mono_attr(c.attr), c.attr) << std::hex << int(c.attr);
}

TEST_F(ConsoleVideo, SwapAttribute)
{
    struct Case {
        uint8_t attr;
        uint8_t swapped;
    };
    // The background's three colour bits become the foreground and the foreground's three become
    // the background. Blink and foreground intensity are dropped: 0x9E gives 0x69 and 0xF8 gives
    // 0x0F.
    const Case cases[] = {{0x1E, 0x61}, {0x4F, 0x74}, {0x9E, 0x69}, {0x70, 0x07}, {0x07, 0x70}, {0xF8, 0x0F}};
    for (const Case& c : cases) EXPECT_EQ(vid_swap_attr(c.attr), c.swapped) << std::hex << int(c.attr);
}

TEST_F(ConsoleVideo, AdapterIsVga)
{
    // The headless adapter changes BL for function 12h and answers 1Ah for function 1Ah, so
    // vid_detect_ega_vga reports VGA.
    EXPECT_EQ(vid_detect_ega_vga(), 2);
    EXPECT_EQ(con_vga, 1);
    EXPECT_EQ(con_ega, 0);
    EXPECT_EQ(con_ega_or_better, 1);
}

TEST_F(ConsoleVideo, StartOnColourSetsModeOrFont)
{
    // 25 rows: mode 3 is set, which clears the screen.
    pc_mem(PC_SEG_TEXT_COLOR, 0)[0] = 'Q';
    con_start(80, 25);
    EXPECT_EQ(pc_mem(PC_SEG_TEXT_COLOR, 0)[0], ' ');
    EXPECT_EQ(con_rows, 25);
    EXPECT_EQ(con_columns, 80);
    EXPECT_EQ(con_vga, 1);
    // hide_cursor puts the cursor on row 2 × con_rows, here 50.
    EXPECT_EQ(pc_vga.cursor_row, 50) << "cursor hidden below the screen";
    con_stop();

    // 50 rows: the 8x8 font instead, with the BIOS cursor emulation bit put back.
    pc_poke16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC, 0x0060);
    pc_mem(PC_SEG_TEXT_COLOR, 0)[0] = 'Q';
    con_start(80, 50);
    EXPECT_EQ(pc_vga.font_height[0], 8) << "ROM 8x8 font loaded into block 0";
    EXPECT_EQ(pc_vga.char_height, 8);
    EXPECT_EQ(pc_vga.mode, 3);
    EXPECT_EQ(pc_mem(PC_SEG_TEXT_COLOR, 0)[0], 'Q') << "no mode set";
    EXPECT_EQ(pc_peek16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC), 0x0060);
    // The rows are what the font information reports afterwards (the
    // virtual screen keeps the rows the terminal gave it).
    EXPECT_EQ(con_rows, vid_detect_rows());
    EXPECT_EQ(pc_vga.cursor_row, 2 * con_rows);
    con_stop();

    // On a 50-row screen the rows in effect are 50.
    ASSERT_EQ(pc_test_start(50), 0);
    con_start(80, 50);
    EXPECT_EQ(con_rows, 50);
    EXPECT_EQ(pc_vga.cursor_row, 100);
    con_stop();
}

TEST_F(ConsoleVideo, StartOnMonochromeLeavesModeAndFont)
{
    // For kind 7 no mode is set and no font is loaded, whatever rows are asked for, and the rows
    // come from the font information.
    for (int16_t rows : {25, 50}) {
        set_mode(7);
        pc_vga.font_height[0] = 0;
        pc_mem(PC_SEG_TEXT_MONO, 0)[0] = 'Q';
        con_start(80, rows);
        EXPECT_EQ(pc_vga.mode, 7) << rows;
        EXPECT_EQ(con_mode_kind, 7);
        EXPECT_EQ(con_rows, 25) << "the rows in effect, not the rows wanted";
        EXPECT_EQ(con_video, pc_mem(PC_SEG_TEXT_MONO, 0));
        EXPECT_EQ(pc_mem(PC_SEG_TEXT_MONO, 0)[0], 'Q') << rows;
        EXPECT_EQ(pc_vga.font_height[0], 0) << "no font loaded";
        con_stop();
    }
}

TEST_F(ConsoleVideo, BreakHandlersInstalledAndRestored)
{
    pc_vector_set(0x23, isr_a);
    pc_vector_set(0x1B, isr_b);
    // This turns DOS break checking on, so the test can see that con_start turns it off.
    PcRegs on{.ax = 0x3301, .dx = 1};
    pc_int21(on);

    con_start(80, 25);
    EXPECT_EQ(pc_vector_get(0x23), con_break_handler);
    EXPECT_EQ(pc_vector_get(0x1B), con_break_handler);
    EXPECT_EQ(pc_dos_break_flag(), 0);
    // Each vector now runs the empty console handler, so raising the interrupt has no effect.
    pc_interrupt(0x23);  // harmless
    pc_interrupt(0x1B);

    con_stop();
    EXPECT_EQ(pc_vector_get(0x23), isr_a);
    EXPECT_EQ(pc_vector_get(0x1B), isr_b);
    // con_stop restores the vectors but not the break-check setting.
    EXPECT_EQ(pc_dos_break_flag(), 0) << "break checking stays off";
}

TEST_F(ConsoleVideo, StopSetsTheStartingModeKind)
{
    // con_stop sets the kind recorded at start-up, mode 2 here, and that mode set clears the 'Q'
    // written afterwards.
    set_mode(2);
    con_start(80, 25);
    pc_mem(PC_SEG_TEXT_COLOR, 0)[0] = 'Q';
    con_stop();
    EXPECT_EQ(pc_vga.mode, 2);
    EXPECT_EQ(pc_mem(PC_SEG_TEXT_COLOR, 0)[0], ' ');
}

TEST_F(ConsoleVideo, StopUnhooksTheTimerTick)
{
    PcIsr bios_tick = pc_vector_get(0x08);
    con_start(80, 25);
    // The tick is hooked after con_start, so only con_stop's tmr_installed check removes it.
    tmr_install(13107);
    ASSERT_NE(pc_vector_get(0x08), bios_tick);
    con_stop();
    EXPECT_EQ(tmr_installed, 0);
    EXPECT_EQ(pc_vector_get(0x08), bios_tick);
    EXPECT_EQ(pc_timer_divisor(), 0);
    con_start(80, 25);
    con_stop();  // not hooked: nothing to undo
    EXPECT_EQ(pc_vector_get(0x08), bios_tick);
}

TEST_F(ConsoleVideo, StartModeRecordsTheModeBeforeTheSwitch)
{
    // The kind is read before the switch, so it is 3 from the headless start. The rows are taken
    // as given, not detected.
    con_start_mode(0x12, 80, 30);
    EXPECT_EQ(pc_vga.mode, 0x12);
    EXPECT_EQ(con_mode_kind, 3);
    EXPECT_EQ(con_rows, 30);
    EXPECT_EQ(pc_vector_get(0x23), con_break_handler);
    con_stop();
    EXPECT_EQ(pc_vga.mode, 3);
    // The saved INT 23h value was nullptr at start-up, and con_stop puts that value back.
    EXPECT_EQ(pc_vector_get(0x23), nullptr);
}

TEST_F(ConsoleVideo, SetVideoPointsTheLayerElsewhere)
{
    uint8_t buffer[2 * 80 * 25] = {};
    con_init();
    // con_set_video only replaces the pointer; nothing is copied into the new buffer.
    con_set_video(buffer);
    EXPECT_EQ(con_video, buffer);
}

}  // namespace
