// pc_vga_planes.cpp - the graphics page at A000h: four planes behind the
// graphics controller (3CEh/3CFh) and the sequencer's map mask (3C4h/3C5h).
//
// CPU reads load the four latches and return either one plane (read mode 0)
// or a colour-compare byte (read mode 1). CPU writes combine the data, the
// set/reset registers, the latches and the bit mask as write modes 0-3 say,
// and reach the planes enabled in the map mask.
#include "pc/pc_internal.h"
#include "pc/pc_memory.h"
#include "pc/pc_video.h"

enum : uint8_t {
    GC_SET_RESET = 0,
    GC_ENABLE_SET_RESET = 1,
    GC_COLOR_COMPARE = 2,
    GC_ROTATE = 3,
    GC_READ_MAP = 4,
    GC_MODE = 5,
    GC_MISC = 6,
    GC_COLOR_DONT_CARE = 7,
    GC_BIT_MASK = 8,
};
static constexpr int GC_REGISTERS = 9;
static constexpr uint8_t SEQ_MAP_MASK = 2;

void pc_vga_port_out(uint16_t port, uint8_t value)
{
    switch (port) {
    case 0x3CE: pc_vga.gc_index = value; break;
    case 0x3CF:
        if (pc_vga.gc_index < GC_REGISTERS)
            pc_vga.gc[pc_vga.gc_index] = value;
        break;
    case 0x3C4: pc_vga.seq_index = value; break;
    case 0x3C5:
        if (pc_vga.seq_index == SEQ_MAP_MASK)
            pc_vga.map_mask = static_cast<uint8_t>(value & 0x0F);
        break;
    default: break;  // other VGA ports are not modelled
    }
}

uint8_t pc_vga_port_in(uint16_t port)
{
    switch (port) {
    case 0x3CE: return pc_vga.gc_index;
    case 0x3CF: return pc_vga.gc_index < GC_REGISTERS ? pc_vga.gc[pc_vga.gc_index] : 0;
    case 0x3C4: return pc_vga.seq_index;
    case 0x3C5: return pc_vga.seq_index == SEQ_MAP_MASK ? pc_vga.map_mask : 0;
    default: return 0;
    }
}

// Offset inside the planes when seg:off lies in the graphics page, else -1.
static long planar_offset(uint16_t seg, uint16_t off)
{
    uint32_t linear = (static_cast<uint32_t>(seg) << 4) + off;
    if (linear >= 0xA0000 && linear < 0xA0000 + PC_PLANE_BYTES)
        return static_cast<long>(linear - 0xA0000);
    return -1;
}

static uint8_t read_planar(uint32_t at)
{
    for (int p = 0; p < 4; ++p) pc_vga.latch[p] = pc_vga.planes[p][at];
    if ((pc_vga.gc[GC_MODE] & 0x08) == 0)
        return pc_vga.latch[pc_vga.gc[GC_READ_MAP] & 3];
    // Read mode 1: a bit is set where the pixel's colour equals the colour
    // compare register in every plane that "colour don't care" includes.
    uint8_t match = 0xFF;
    for (int p = 0; p < 4; ++p) {
        if ((pc_vga.gc[GC_COLOR_DONT_CARE] >> p & 1) == 0)
            continue;
        uint8_t want = (pc_vga.gc[GC_COLOR_COMPARE] >> p & 1) ? 0xFF : 0x00;
        match = static_cast<uint8_t>(match & ~(pc_vga.latch[p] ^ want));
    }
    return match;
}

static uint8_t alu(uint8_t value, uint8_t latch)
{
    switch (pc_vga.gc[GC_ROTATE] >> 3 & 3) {
    case 1: return static_cast<uint8_t>(value & latch);
    case 2: return static_cast<uint8_t>(value | latch);
    case 3: return static_cast<uint8_t>(value ^ latch);
    default: return value;
    }
}

static void write_planar(uint32_t at, uint8_t data)
{
    const uint8_t* gc = pc_vga.gc;
    int count = gc[GC_ROTATE] & 7;
    uint8_t rotated = static_cast<uint8_t>((data >> count) | (data << (8 - count)));
    int mode = gc[GC_MODE] & 3;
    uint8_t mask = gc[GC_BIT_MASK];
    if (mode == 3)
        mask = static_cast<uint8_t>(mask & rotated);
    for (int p = 0; p < 4; ++p) {
        if ((pc_vga.map_mask >> p & 1) == 0)
            continue;
        uint8_t latch = pc_vga.latch[p];
        uint8_t value;
        switch (mode) {
        case 0:
            value = (gc[GC_ENABLE_SET_RESET] >> p & 1) ? ((gc[GC_SET_RESET] >> p & 1) ? 0xFF : 0x00) : rotated;
            value = alu(value, latch);
            break;
        case 1: pc_vga.planes[p][at] = latch; continue;
        case 2: value = alu((data >> p & 1) ? 0xFF : 0x00, latch); break;
        default: value = alu((gc[GC_SET_RESET] >> p & 1) ? 0xFF : 0x00, latch); break;
        }
        pc_vga.planes[p][at] = static_cast<uint8_t>((value & mask) | (latch & ~mask));
    }
}

uint8_t pc_vmem_read(uint16_t seg, uint16_t off)
{
    long at = planar_offset(seg, off);
    if (at >= 0)
        return read_planar(static_cast<uint32_t>(at));
    return *pc_mem(seg, off);
}

void pc_vmem_write(uint16_t seg, uint16_t off, uint8_t value)
{
    long at = planar_offset(seg, off);
    if (at >= 0)
        write_planar(static_cast<uint32_t>(at), value);
    else
        *pc_mem(seg, off) = value;
}
