// pc_memory.cpp - the flat real-mode memory of the virtual PC.
//
// One array covers the megabyte and the HMA, so any segment:offset pair
// (at most FFFF:FFFF = 10FFEFh) and the byte after it land inside it: no
// access can stray.
#include "pc/pc_memory.h"

#include <cstring>

#include "pc/pc_internal.h"

static uint8_t pc_ram[PC_MEMORY_SIZE];
// Set once a pointer into the memory has been handed out. Until then the
// array is as the program was loaded, all zero, and clearing it would only
// make the system hand the process every one of its 272 pages at start-up.
static bool pc_ram_handed_out;

static uint32_t linear(uint16_t seg, uint16_t off) { return (static_cast<uint32_t>(seg) << 4) + off; }

uint8_t* pc_mem(uint16_t seg, uint16_t off)
{
    pc_ram_handed_out = true;
    return pc_ram + linear(seg, off);
}

uint16_t pc_peek16(uint16_t seg, uint16_t off)
{
    return static_cast<uint16_t>(*pc_mem(seg, off) | (pc_ram[linear(seg, off) + 1] << 8));
}

void pc_poke16(uint16_t seg, uint16_t off, uint16_t value)
{
    *pc_mem(seg, off) = static_cast<uint8_t>(value & 0xFF);
    pc_ram[linear(seg, off) + 1] = static_cast<uint8_t>(value >> 8);
}

void pc_memory_reset()
{
    if (pc_ram_handed_out)
        std::memset(pc_ram, 0, sizeof pc_ram);
    // A VGA in colour text mode: the BIOS keeps the EGA/VGA miscellaneous
    // info at 0040:0087 (cursor emulation on, 256K of video memory).
    pc_poke16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC, 0x0060);
}
