// pc_video.h - the virtual VGA behind INT 10h, and the planar graphics page.
//
// One record holds everything the video BIOS and the adapter keep: the mode,
// the text geometry, the cursor, the attribute controller (palette and mode
// control), the character generator's eight font blocks, and for 16-colour
// graphics the four planes at A000h with the graphics controller.
// The presenter (pc_present) reads this record; nothing above pc/ writes it
// except through pc_int10, pc_out and pc_vmem_write.
//
// Nothing here reports failure: unknown INT 10h functions and registers are
// ignored, any seg:off is served. pc_rom_font answers null for a height other
// than 8, 14 or 16.
#pragma once
#include <cstdint>

#include "pc/pc_regs.h"

constexpr int PC_FONT_BLOCKS = 8;
constexpr int PC_FONT_BLOCK_BYTES = 256 * 32;  // 256 glyphs of up to 32 scan lines
constexpr uint32_t PC_PLANE_BYTES = 0x10000;

struct PcVga {
    uint8_t mode = 3;  // BIOS video mode (INT 10h AH=0Fh)
    uint8_t columns = 80;
    uint8_t rows = 25;         // text rows: 25, 43 or 50
    uint8_t char_height = 16;  // scan lines per character of the text font
    uint8_t cursor_col = 0, cursor_row = 0;
    uint16_t cursor_shape = 0x0607;  // CH = start scan line, CL = end

    uint8_t palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                           0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    uint8_t mode_control = 0x08;  // attribute mode control: bit 3 blink, bit 2 line graphics

    uint8_t font[PC_FONT_BLOCKS][PC_FONT_BLOCK_BYTES] = {};
    uint8_t font_height[PC_FONT_BLOCKS] = {};  // bytes per glyph loaded into each block (0 = ROM default)
    uint8_t font_select = 0;                   // BL of the last INT 10h AX=1103h

    // 16-colour planar graphics page at A000h and the graphics controller (3CEh/3CFh).
    uint8_t planes[4][PC_PLANE_BYTES] = {};
    uint8_t gc_index = 0;
    uint8_t gc[9] =
        {};  // set/reset, enable s/r, colour compare, rotate, read map, mode, misc, colour don't care, bit mask
    uint8_t latch[4] = {};
    const uint8_t* int43_font = nullptr;  // INT 43h: the graphics-mode font table
    uint8_t int43_height = 0;             // bytes per glyph of that table (all a reader may take)
    const uint8_t* int1f_font = nullptr;  // INT 1Fh: glyphs 80h-FFh of the 8x8 graphics font
    uint8_t seq_index = 0;                // sequencer index (3C4h); only register 2, the map mask, is kept
    uint8_t map_mask = 0x0F;              // planes a CPU write reaches (bit n = plane n)
};

extern PcVga pc_vga;

// INT 10h video services: the functions the console and window layers use
// (00h, 01h, 02h, 03h, 0Fh, 10h, 11h, 12h, 1Ah, FEh). Unknown functions return
// the registers unchanged.
void pc_int10(PcRegs& r);

// Byte access to video memory by segment:offset. Segment A000h goes through the
// graphics controller (read mode, write mode, bit mask, latches); any other
// segment is plain memory (pc_mem).
uint8_t pc_vmem_read(uint16_t seg, uint16_t off);
void pc_vmem_write(uint16_t seg, uint16_t off, uint8_t value);

// The built-in ROM fonts (code page 437): 256 glyphs of 8, 14 and 16 bytes;
// null for any other height.
const uint8_t* pc_rom_font(int height);
