// pc_video_palette.cpp - INT 10h AH=10h: the attribute controller's palette
// registers and mode control register (blink or bright backgrounds).
//
// Register values are stored as the hardware keeps them: palette registers
// hold 6 bits, so higher bits of a value are dropped. Register indexes the
// adapter does not keep here (overscan, plane enable, pel panning, colour
// select) are accepted and ignored; nothing is written outside the tables.
#include <cstring>

#include "pc/pc_internal.h"
#include "pc/pc_video.h"

static constexpr uint8_t MODE_CONTROL_INDEX = 0x10;
static constexpr uint8_t MODE_CONTROL_BLINK = 0x08;
static constexpr int PALETTE_TABLE_BYTES = 17;  // 16 registers and the overscan register

static void set_register(uint8_t index, uint8_t value)
{
    if (index < 16)
        pc_vga.palette[index] = static_cast<uint8_t>(value & 0x3F);
    else if (index == MODE_CONTROL_INDEX)
        pc_vga.mode_control = value;
}

static uint8_t get_register(uint8_t index)
{
    if (index < 16)
        return pc_vga.palette[index];
    if (index == MODE_CONTROL_INDEX)
        return pc_vga.mode_control;
    return 0;
}

void pc_int10_palette(PcRegs& r)
{
    switch (pc_lo(r.ax)) {
    case 0x00:  // set one register: BL index, BH value
        set_register(pc_lo(r.bx), pc_hi(r.bx));
        break;
    case 0x02:  // set all 16 registers and overscan from ES:DX (ptr)
        if (r.ptr != nullptr)
            for (uint8_t i = 0; i < 16; ++i) set_register(i, r.ptr[i]);
        break;
    case 0x03:  // BL 0 = bright backgrounds, 1 = blink
        if (pc_lo(r.bx) == 0)
            pc_vga.mode_control = static_cast<uint8_t>(pc_vga.mode_control & ~MODE_CONTROL_BLINK);
        else if (pc_lo(r.bx) == 1)
            pc_vga.mode_control = static_cast<uint8_t>(pc_vga.mode_control | MODE_CONTROL_BLINK);
        break;
    case 0x07:  // read one register: BL index -> BH
        pc_set_hi(r.bx, get_register(pc_lo(r.bx)));
        break;
    case 0x09:  // read all 16 registers and overscan into ES:DX (ptr)
        if (r.ptr != nullptr) {
            std::memcpy(r.ptr, pc_vga.palette, 16);
            r.ptr[PALETTE_TABLE_BYTES - 1] = 0;
        }
        break;
    default:  // overscan and the DAC are not modelled
        break;
    }
}
