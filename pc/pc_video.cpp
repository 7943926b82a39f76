// pc_video.cpp - the video BIOS (INT 10h) of the virtual VGA: modes, cursor,
// adapter identification. Palette and font services live with the VGA
// registers they program (pc_int10_palette, pc_int10_font).
#include "pc/pc_video.h"

#include <cstring>

#include "pc/pc_internal.h"
#include "pc/pc_memory.h"

PcVga pc_vga;

// Power-on values of the whole record (kept once: the record is large).
static const PcVga pc_vga_power_on{};

static bool is_text_mode(uint8_t mode) { return mode <= 3 || mode == 7; }

static void clear_text(uint16_t seg)
{
    // The BIOS blanks the whole 32 KiB text window: light grey on black spaces.
    for (uint16_t off = 0; off < 0x8000; off += 2) pc_poke16(seg, off, 0x0720);
}

static void set_mode(uint8_t al)
{
    const bool keep_memory = (al & 0x80) != 0;  // bit 7: leave video memory as it is
    const uint8_t mode = al & 0x7F;
    pc_vga.mode = mode;
    pc_vga.cursor_col = 0;
    pc_vga.cursor_row = 0;
    if (is_text_mode(mode)) {
        pc_vga.columns = mode <= 1 ? 40 : 80;
        pc_vga.rows = 25;
        pc_vga.char_height = 16;
        pc_vga.cursor_shape = mode == 7 ? 0x0B0C : 0x0607;
        if (!keep_memory)
            clear_text(mode == 7 ? PC_SEG_TEXT_MONO : PC_SEG_TEXT_COLOR);
    } else {
        // 16-colour graphics: 0Dh 320x200, 0Eh 640x200, 0Fh/10h 640x350, 11h/12h 640x480.
        pc_vga.columns = mode == 0x0D ? 40 : 80;
        pc_vga.char_height = (mode == 0x0D || mode == 0x0E) ? 8 : (mode == 0x0F || mode == 0x10) ? 14 : 16;
        pc_vga.rows = (mode == 0x11 || mode == 0x12) ? 30 : 25;
        pc_vga.cursor_shape = 0x0607;
        if (!keep_memory)
            std::memset(pc_vga.planes, 0, sizeof pc_vga.planes);
        pc_vga.int43_font = pc_rom_font(pc_vga.char_height);
        pc_vga.int43_height = pc_vga.char_height;
    }
    // A mode set reloads the attribute controller and the standard text font.
    std::memcpy(pc_vga.palette, pc_vga_power_on.palette, sizeof pc_vga.palette);
    pc_vga.mode_control = is_text_mode(mode) ? 0x08 : 0x01;
    std::memset(pc_vga.font_height, 0, sizeof pc_vga.font_height);
    pc_vga.font_select = 0;
    std::memset(pc_vga.gc, 0, sizeof pc_vga.gc);
    pc_vga.gc[7] = 0x0F;  // colour don't care: every plane takes part in compares
    pc_vga.gc[8] = 0xFF;  // bit mask: all bits
    pc_vga.gc_index = 0;
    pc_vga.map_mask = 0x0F;  // sequencer map mask: CPU writes reach all four planes
}

void pc_video_reset()
{
    pc_vga = pc_vga_power_on;
    set_mode(0x03);
}

void pc_int10(PcRegs& r)
{
    const uint8_t ah = pc_hi(r.ax);
    const uint8_t al = pc_lo(r.ax);
    switch (ah) {
    case 0x00: set_mode(al); break;
    case 0x01: pc_vga.cursor_shape = r.cx; break;
    case 0x02:
        if (pc_hi(r.bx) == 0) {  // only page 0 exists
            pc_vga.cursor_col = pc_lo(r.dx);
            pc_vga.cursor_row = pc_hi(r.dx);
        }
        break;
    case 0x03:
        r.dx = pc_word(pc_vga.cursor_row, pc_vga.cursor_col);
        r.cx = pc_vga.cursor_shape;
        break;
    case 0x0F:
        r.ax = pc_word(pc_vga.columns, pc_vga.mode);
        pc_set_hi(r.bx, 0);
        break;
    case 0x10: pc_int10_palette(r); break;
    case 0x11: pc_int10_font(r); break;
    case 0x12:
        if (pc_lo(r.bx) == 0x10) {  // EGA information: colour, 256K, feature bits 0, switches 9
            r.bx = 0x0003;
            r.cx = 0x0009;
        }
        break;
    case 0x1A:
        if (al == 0x00) {  // display combination: VGA with colour display, no second display
            pc_set_lo(r.ax, 0x1A);
            r.bx = 0x0008;
        } else if (al == 0x01) {
            pc_set_lo(r.ax, 0x1A);
        }
        break;
    case 0xFE:  // DESQview shadow buffer: without DESQview ES:DI come back unchanged
        if (pc_desqview_shadow)
            r.ptr = pc_desqview_shadow;
        break;
    default: break;
    }
}
