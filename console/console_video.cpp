// console_video.cpp - video adapter detection, the console globals, and the
// console's start-up and shut-down through the video BIOS and DOS.

#include "console/console.h"
#include "console/console_internal.h"
#include "console/console_timer.h"
#include "pc/pc.h"

uint8_t con_columns = 0;
uint8_t con_rows = 0;
uint8_t* con_video = nullptr;
uint16_t con_mode_kind = 0;
uint16_t con_desqview = 0;
uint16_t con_ega_or_better = 0;
uint16_t con_ega = 0;
uint16_t con_vga = 0;
uint16_t con_glyph_height = 8;
uint16_t con_cell_height = 8;

// What INT 23h and INT 1Bh pointed to before con_start.
static PcIsr saved_ctrl_c = nullptr;
static PcIsr saved_ctrl_break = nullptr;
static bool vectors_saved = false;

void con_video_reset()
{
    con_columns = 0;
    con_rows = 0;
    con_video = nullptr;
    con_mode_kind = 0;
    con_desqview = 0;
    con_ega_or_better = 0;
    con_ega = 0;
    con_vga = 0;
    con_glyph_height = 8;
    con_cell_height = 8;
    saved_ctrl_c = nullptr;
    saved_ctrl_break = nullptr;
    vectors_saved = false;
}

void vid_detect_mode()
{
    PcRegs r;
    r.ax = 0x0F00;
    pc_int10(r);
    con_mode_kind = pc_lo(r.ax);
    if (con_mode_kind != 2 && con_mode_kind != 7)
        con_mode_kind = 3;
}

int16_t vid_detect_rows()
{
    PcRegs r;
    r.ax = 0x1130;
    r.bx = 0x0000;
    pc_int10(r);
    int rows = pc_lo(r.dx) + 1;
    if (rows == 25 || rows == 43 || rows == 50)
        return static_cast<int16_t>(rows);
    return 25;
}

uint8_t* vid_locate_buffer()
{
    con_desqview = 0;
    uint16_t seg = con_mode_kind == 7 ? PC_SEG_TEXT_MONO : PC_SEG_TEXT_COLOR;
    uint8_t* buffer = pc_mem(seg, 0);

    PcRegs dos;
    dos.ax = 0x2B01;
    dos.cx = 0x4445;  // "DE"
    dos.dx = 0x5351;  // "SQ"
    pc_int21(dos);
    if (pc_lo(dos.ax) != 0xFF) {
        // DESQview keeps a shadow buffer per task; it hands it back in ES:DI.
        con_desqview = 1;
        PcRegs v;
        v.ax = 0xFE00;
        v.ptr = buffer;
        pc_int10(v);
        if (v.ptr != nullptr)
            buffer = v.ptr;
    }
    return buffer;
}

void vid_set_text_mode()
{
    PcRegs r;
    r.ax = 0x0003;
    pc_int10(r);
}

void vid_load_8x8_font()
{
    // The BIOS would rescale the cursor while the font changes unless its
    // cursor emulation is off (bit 0 of the EGA miscellaneous word).
    uint16_t misc = pc_peek16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC);
    pc_poke16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC, static_cast<uint16_t>(misc | 1));
    PcRegs r;
    r.ax = 0x1112;
    r.bx = 0x0000;
    pc_int10(r);
    pc_poke16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC, misc);
}

int16_t vid_detect_ega_vga()
{
    con_ega = 0;
    con_vga = 0;
    PcRegs r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    pc_int10(r);
    if (pc_lo(r.bx) == 0x10)
        return 0;  // BL unchanged: neither EGA nor VGA
    con_ega_or_better = 1;
    PcRegs d;
    d.ax = 0x1A00;
    pc_int10(d);
    if (pc_lo(d.ax) == 0x1A) {
        con_vga = 1;
        return 2;
    }
    con_ega = 1;
    return 1;
}

uint8_t vid_mono_attr(uint8_t attr)
{
    if (con_mode_kind == 3)
        return attr;
    uint8_t result = ((attr & 0x70) == 0x70) ? 0x70 : 0x07;
    if ((attr & 0x0F) >= 8)
        result |= 0x08;
    if (attr & 0x80)
        result |= 0x80;
    return result;
}

uint8_t vid_swap_attr(uint8_t attr) { return static_cast<uint8_t>(((attr & 0xF0) >> 4) | ((attr & 0x07) << 4)); }

void con_break_handler()
{
    // Installed for INT 23h and INT 1Bh: the DOS Ctrl-C action and the BIOS
    // Ctrl-Break action do nothing while it is in place.
}

void con_set_video(uint8_t* buffer) { con_video = buffer; }

void con_init()
{
    vid_detect_mode();
    con_columns = 80;
    con_rows = static_cast<uint8_t>(vid_detect_rows());
    con_cell_height = 8;
    con_glyph_height = 8;
    con_video = vid_locate_buffer();
}

PcIsr con_get_vector(uint8_t n)
{
    PcRegs r;
    r.ax = static_cast<uint16_t>(0x3500 | n);
    pc_int21(r);
    return r.isr;
}

void con_set_vector(uint8_t n, PcIsr isr)
{
    PcRegs r;
    r.ax = static_cast<uint16_t>(0x2500 | n);
    r.isr = isr;
    pc_int21(r);
}

// Hides the hardware cursor below the screen. The window layer's
// wn_cursor_hide does the same and also remembers the position for
// wn_cursor_restore; the console sits below the window layer and only needs
// the cursor out of sight (con_stop's mode set brings it back).
static void hide_cursor()
{
    PcRegs r;
    r.ax = 0x0200;
    r.bx = 0x0000;
    r.dx = pc_word(static_cast<uint8_t>(2 * con_rows), 0);
    pc_int10(r);
}

// Steps shared by con_start and con_start_mode once the mode and size are set.
static void finish_start()
{
    con_cell_height = 8;
    con_glyph_height = 8;
    con_video = vid_locate_buffer();
    hide_cursor();

    PcRegs brk;
    brk.ax = 0x3301;
    brk.dx = 0x0000;  // DOS break checking off
    pc_int21(brk);

    if (!vectors_saved) {
        saved_ctrl_c = con_get_vector(0x23);
        saved_ctrl_break = con_get_vector(0x1B);
        vectors_saved = true;
    }
    con_set_vector(0x23, con_break_handler);
    con_set_vector(0x1B, con_break_handler);
}

void con_start(int16_t columns, int16_t rows_wanted)
{
    vid_detect_mode();
    if (con_mode_kind == 3) {
        if (rows_wanted <= 25)
            vid_set_text_mode();
        else
            vid_load_8x8_font();
    }
    vid_detect_ega_vga();
    con_columns = static_cast<uint8_t>(columns);
    con_rows = static_cast<uint8_t>(vid_detect_rows());
    finish_start();
}

void con_start_mode(int16_t mode, int16_t columns, int16_t rows)
{
    vid_detect_mode();  // the mode in effect before the switch, for con_stop
    PcRegs r;
    r.ax = static_cast<uint16_t>(mode & 0xFF);
    pc_int10(r);
    vid_detect_ega_vga();
    con_columns = static_cast<uint8_t>(columns);
    con_rows = static_cast<uint8_t>(rows);
    finish_start();
}

void con_stop()
{
    PcRegs r;
    r.ax = static_cast<uint16_t>(con_mode_kind & 0xFF);
    pc_int10(r);
    if (vectors_saved) {
        con_set_vector(0x23, saved_ctrl_c);
        con_set_vector(0x1B, saved_ctrl_break);
        vectors_saved = false;
    }
    if (tmr_installed)
        tmr_remove();
}
