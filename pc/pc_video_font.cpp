// pc_video_font.cpp - INT 10h AH=11h: the character generator's eight font
// blocks, the block select, the graphics-mode font pointers and font info.
//
// Glyphs are stored as the adapter keeps them in plane 2: glyph n of a block
// at n * 32, its first H bytes used. The screen's row count is fixed by the
// terminal when the virtual PC starts, so the "recalculate rows" forms
// (11h/12h/14h, 10h) record the new character height but leave the rows as
// they are. Every count, block number and height from the caller is clamped
// to the tables, so no call writes outside them.
#include <algorithm>

#include "pc/pc_internal.h"
#include "pc/pc_video.h"

static constexpr int GLYPH_STRIDE = 32;

// The alternate 9-dot glyph lists (selectors 5 and 7) patch glyphs for a
// 9-pixel cell; this adapter draws 8-pixel cells, so both lists are empty
// (a list ends at a character code of 0).
static const uint8_t empty_alternate_list[1] = {0};

// Copies count glyphs of h bytes from src (glyph i at i * h) into a block,
// starting at glyph first. Glyphs past 255 and bytes past 32 are dropped.
static void load_glyphs(uint8_t block, const uint8_t* src, int first, int count, int h)
{
    if (src == nullptr || h <= 0)
        return;
    uint8_t b = static_cast<uint8_t>(block & (PC_FONT_BLOCKS - 1));
    int copy = std::min(h, GLYPH_STRIDE);
    first = std::clamp(first, 0, 255);
    count = std::clamp(count, 0, 256 - first);
    for (int i = 0; i < count; ++i) {
        uint8_t* dst = &pc_vga.font[b][(first + i) * GLYPH_STRIDE];
        std::copy_n(src + i * h, copy, dst);
        std::fill(dst + copy, dst + GLYPH_STRIDE, 0);
    }
    pc_vga.font_height[b] = static_cast<uint8_t>(copy);
}

static void load_rom(uint8_t block, int h, bool recalc)
{
    load_glyphs(block, pc_rom_font(h), 0, 256, h);
    if (recalc)
        pc_vga.char_height = static_cast<uint8_t>(h);
}

static void set_graphics_font(const uint8_t* table, int h)
{
    if (table == nullptr || h <= 0 || h > GLYPH_STRIDE)
        return;
    pc_vga.int43_font = table;
    pc_vga.int43_height = static_cast<uint8_t>(h);
    pc_vga.char_height = static_cast<uint8_t>(h);
}

// AX=1130h: BH selects the table; CX = bytes per glyph, DL = last row,
// ES:BP (ptr) = the table. The ROM tables are read-only to the caller.
static void font_info(PcRegs& r)
{
    const uint8_t* table = nullptr;
    switch (pc_hi(r.bx)) {
    case 0: table = pc_vga.int1f_font; break;
    case 1: table = pc_vga.int43_font; break;
    case 2: table = pc_rom_font(14); break;
    case 3: table = pc_rom_font(8); break;
    case 4: table = pc_rom_font(8) + 128 * 8; break;
    case 5:
    case 7: table = empty_alternate_list; break;
    case 6: table = pc_rom_font(16); break;
    default: break;
    }
    r.cx = pc_vga.char_height;
    pc_set_lo(r.dx, static_cast<uint8_t>(pc_vga.rows - 1));
    r.ptr = const_cast<uint8_t*>(table);
}

void pc_int10_font(PcRegs& r)
{
    uint8_t block = pc_lo(r.bx);
    switch (pc_lo(r.ax)) {
    case 0x00:
    case 0x10:  // user font: BH bytes/glyph, BL block, CX count, DX first, ES:BP
        load_glyphs(block, r.ptr, r.dx, r.cx, pc_hi(r.bx));
        if (pc_lo(r.ax) == 0x10 && pc_hi(r.bx) > 0 && pc_hi(r.bx) <= GLYPH_STRIDE)
            pc_vga.char_height = pc_hi(r.bx);
        break;
    case 0x01:
    case 0x11: load_rom(block, 14, pc_lo(r.ax) == 0x11); break;
    case 0x02:
    case 0x12: load_rom(block, 8, pc_lo(r.ax) == 0x12); break;
    case 0x04:
    case 0x14: load_rom(block, 16, pc_lo(r.ax) == 0x14); break;
    case 0x03:  // block select: bits 0,1,4 = block for attribute bit 3 clear; 2,3,5 = set
        pc_vga.font_select = static_cast<uint8_t>(block & 0x3F);
        break;
    case 0x20:  // INT 1Fh = ES:BP
        pc_vga.int1f_font = r.ptr;
        break;
    case 0x21:  // INT 43h = ES:BP, CX bytes per glyph
        set_graphics_font(r.ptr, r.cx);
        break;
    case 0x22: set_graphics_font(pc_rom_font(14), 14); break;
    case 0x23: set_graphics_font(pc_rom_font(8), 8); break;
    case 0x24: set_graphics_font(pc_rom_font(16), 16); break;
    case 0x30: font_info(r); break;
    default: break;
    }
}
