// pc_memory.h - the virtual PC's real-mode memory: one flat megabyte.
//
// Text video memory lives at B800:0000 (colour) and B000:0000 (monochrome),
// the caller's cursor marker at 0000:0200-0202, the BIOS data area at 0040:0000.
// The graphics page at A000h is planar and is NOT here: see pc_video.h.
//
// None of these can fail: every seg:off lies inside the array.
#pragma once
#include <cstdint>

constexpr uint32_t PC_MEMORY_SIZE = 0x110000;  // 1 MiB plus the HMA, so seg:off never overflows

constexpr uint16_t PC_SEG_TEXT_COLOR = 0xB800;
constexpr uint16_t PC_SEG_TEXT_MONO = 0xB000;
constexpr uint16_t PC_SEG_GRAPHICS = 0xA000;
constexpr uint16_t PC_SEG_BIOS_DATA = 0x0040;
constexpr uint16_t PC_OFF_MARKER = 0x0200;    // 0000:0200 column, 0201 row, 0202 valid (1)
constexpr uint16_t PC_OFF_EGA_MISC = 0x0087;  // 0040:0087 EGA/VGA miscellaneous info word

// Address of seg:off in the virtual memory (always inside the array).
uint8_t* pc_mem(uint16_t seg, uint16_t off);
uint16_t pc_peek16(uint16_t seg, uint16_t off);
void pc_poke16(uint16_t seg, uint16_t off, uint16_t value);
