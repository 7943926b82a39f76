// pc_rom_font.cpp - the video BIOS's three built-in fonts, by glyph height.
#include "pc/pc_video.h"

extern const uint8_t pc_rom_font_8x8[256 * 8];
extern const uint8_t pc_rom_font_8x14[256 * 14];
extern const uint8_t pc_rom_font_8x16[256 * 16];

// The ROM font of 8, 14 or 16 bytes per glyph; null for any other height.
const uint8_t* pc_rom_font(int height)
{
    switch (height) {
    case 8: return pc_rom_font_8x8;
    case 14: return pc_rom_font_8x14;
    case 16: return pc_rom_font_8x16;
    default: return nullptr;
    }
}
