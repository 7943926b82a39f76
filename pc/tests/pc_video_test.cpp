// pc_video_test.cpp - INT 10h services of the virtual video BIOS.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pc_testing.h"

namespace {

// Only the registers given are set and the rest take their defaults; the service runs on this
// copy, and the registers as it left them are returned for the caller to read.
PcRegs call10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    PcRegs r{.ax = ax, .bx = bx, .cx = cx, .dx = dx};
    pc_int10(r);
    return r;
}

}  // namespace

TEST(PcInt10, PowerOnIsColourTextWithBlankScreen)
{
    ASSERT_EQ(pc_test_start(), 0);
    // BX goes in as FFFFh, so a zero in BH afterwards shows the service wrote the page number
    // rather than leaving the input.
    const PcRegs r = call10(0x0F00, 0xFFFF);
    EXPECT_EQ(r.ax, 0x5003) << "AL mode 3, AH 80 columns";
    EXPECT_EQ(pc_hi(r.bx), 0);
    // 0720h is a space in attribute 07h, the cell a cleared text screen holds.
    EXPECT_EQ(pc_test_cell(0, 0), 0x0720);
    EXPECT_EQ(pc_test_cell(79, 24), 0x0720);
    EXPECT_EQ(pc_vga.mode_control & 0x08, 0x08) << "a VGA in text mode blinks";
    EXPECT_EQ(*pc_mem(0, PC_OFF_MARKER + 2), 0) << "no caller marker without a snapshot";
}

TEST(PcInt10, ModeSetClearsTheRightBufferAndResetsCursor)
{
    struct Case {
        uint8_t mode;
        uint16_t seg;
        uint8_t columns;
        uint16_t shape;
    };
    const Case cases[] = {
        {0x03, PC_SEG_TEXT_COLOR, 80, 0x0607},
        {0x02, PC_SEG_TEXT_COLOR, 80, 0x0607},
        {0x07, PC_SEG_TEXT_MONO, 80, 0x0B0C},
        {0x01, PC_SEG_TEXT_COLOR, 40, 0x0607},
    };
    for (const Case& c : cases) {
        // Each case starts with 50 rows, a planted cell, a moved cursor and a changed shape, so
        // the checks after the mode set show that the mode set resets every one of them.
        ASSERT_EQ(pc_test_start(50), 0);
        pc_poke16(c.seg, 2 * 81, 0x1E41);
        call10(0x0200, 0, 0, 0x0A05);
        call10(0x0100, 0, 0x2000);
        call10(c.mode);
        EXPECT_EQ(pc_vga.mode, c.mode);
        EXPECT_EQ(pc_peek16(c.seg, 2 * 81), 0x0720) << "mode " << int(c.mode);
        EXPECT_EQ(pc_vga.rows, 25) << "mode " << int(c.mode);
        EXPECT_EQ(pc_vga.columns, c.columns) << "mode " << int(c.mode);
        const PcRegs r = call10(0x0300);
        EXPECT_EQ(r.dx, 0) << "mode " << int(c.mode);
        EXPECT_EQ(r.cx, c.shape) << "mode " << int(c.mode);
        EXPECT_EQ(pc_lo(call10(0x0F00).ax), c.mode);
    }
}

TEST(PcInt10, ModeSetWithBit7KeepsMemory)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_poke16(PC_SEG_TEXT_COLOR, 0, 0x1E41);
    // Mode 83h is mode 3 with bit 7 set: the mode is taken without that bit, and the buffer keeps
    // the planted cell.
    call10(0x0083);
    EXPECT_EQ(pc_vga.mode, 3);
    EXPECT_EQ(pc_peek16(PC_SEG_TEXT_COLOR, 0), 0x1E41);
}

TEST(PcInt10, GraphicsModeRecordsModeAndClearsPlanes)
{
    ASSERT_EQ(pc_test_start(), 0);
    // A nonzero byte is planted in plane 2 beforehand, so a zero after the mode set shows the
    // planes were cleared.
    pc_vga.planes[2][100] = 0x5A;
    call10(0x0012);
    EXPECT_EQ(pc_vga.mode, 0x12);
    EXPECT_EQ(pc_vga.planes[2][100], 0);
    EXPECT_EQ(pc_lo(call10(0x0F00).ax), 0x12);
    EXPECT_NE(pc_vga.int43_font, nullptr);
}

TEST(PcInt10, CursorPositionAndShapeRoundTrip)
{
    ASSERT_EQ(pc_test_start(), 0);
    call10(0x0200, 0, 0, 0x3200);  // row 50: below a 25-row screen
    call10(0x0100, 0, 0x0107);
    PcRegs r = call10(0x0300);
    // The row is handed back as stored, even though it lies below the screen.
    EXPECT_EQ(r.dx, 0x3200);
    EXPECT_EQ(r.cx, 0x0107);
    call10(0x0200, 0x0100, 0, 0x0101);  // page 1 does not exist: ignored
    EXPECT_EQ(call10(0x0300).dx, 0x3200);
}

TEST(PcInt10, AdapterChecksAnswerVga)
{
    ASSERT_EQ(pc_test_start(), 0);
    PcRegs ega = call10(0x1200, 0x0010);
    EXPECT_EQ(pc_hi(ega.bx), 0) << "colour";
    EXPECT_EQ(pc_lo(ega.bx), 3) << "256K";
    // AL coming back as 1Ah marks the display combination function as supported.
    PcRegs dcc = call10(0x1A00);
    EXPECT_EQ(pc_lo(dcc.ax), 0x1A);
    EXPECT_EQ(pc_lo(dcc.bx), 0x08);
    // A function the BIOS does not know leaves the registers alone.
    PcRegs other = call10(0x1233, 0x0020, 0x1111, 0x2222);
    EXPECT_EQ(other.bx, 0x0020);
    EXPECT_EQ(other.cx, 0x1111);
}

TEST(PcInt10, DesqviewShadowCallReturnsBufferUnchanged)
{
    ASSERT_EQ(pc_test_start(), 0);
    // The call is given a pointer to the start of the colour text buffer with DI at zero and must
    // return both as they were.
    PcRegs r{.ax = 0xFE00, .di = 0, .ptr = pc_mem(PC_SEG_TEXT_COLOR, 0)};
    pc_int10(r);
    EXPECT_EQ(r.ptr, pc_mem(PC_SEG_TEXT_COLOR, 0));
    EXPECT_EQ(r.di, 0);
}

TEST(PcStart, ScreenRowsFollowTheTerminal)
{
    for (int rows : {25, 43, 50}) {
        ASSERT_EQ(pc_test_start(rows), 0);
        EXPECT_EQ(pc_vga.rows, rows);
        // 43 and 50 rows use an 8-line character and 25 rows the 16-line one.
        EXPECT_EQ(pc_vga.char_height, rows == 25 ? 16 : 8);
    }
    ASSERT_EQ(pc_test_start(30), 0);
    EXPECT_EQ(pc_vga.rows, 25) << "an unsupported row count falls back to 25";
}
