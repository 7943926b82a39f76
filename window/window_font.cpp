// window_font.cpp - character fonts: the ROM fonts, fonts from files, loading
// glyphs into the character generator's blocks and choosing the blocks that
// show, and the font information call. In graphics-mode text the same calls
// change the graphics font (INT 43h) and the glyph and cell heights instead.
#include <algorithm>
#include <climits>
#include <cstring>

#include "console/console.h"
#include "dosfile/dosfile.h"
#include "pc/pc_video.h"
#include "window/window_vga.h"

// The graphics font of graphics-mode text, copied from the caller's buffer:
// the INT 43h vector keeps pointing at it after the caller releases its buffer.
static uint8_t graphics_font[VID_FONT_MAX_BYTES];
static int16_t graphics_font_height = 0;

int16_t vid_font_table_height(const uint8_t* table)
{
    if (table == nullptr)
        return 0;
    if (table == graphics_font)
        return graphics_font_height;
    for (int16_t h : {8, 14, 16})
        if (table == pc_rom_font(h))
            return h;
    return 0;
}

void vid_font_select(int16_t block_a, int16_t block_b)
{
    if (vid_gtext_active)
        return;
    uint8_t bl = static_cast<uint8_t>((block_a & 3) | (block_b & 3) << 2);
    if (block_a & 4)
        bl |= 0x10;
    if (block_b & 4)
        bl |= 0x20;
    PcRegs r;
    r.ax = 0x1103;
    r.bx = bl;
    pc_int10(r);
}

int16_t vid_font_load_file(uint8_t* buffer, size_t buffer_size, const char* name)
{
    if (buffer == nullptr || name == nullptr)
        return 0;
    // Font files are DOS files: their names are matched in any case. Only a
    // regular file is read; a pipe is refused rather than waited on.
    int fd = dos_open_with(name, DOS_ANY_CASE | DOS_FILES_ONLY);
    if (fd < 0)
        return 0;
    int16_t height = 0;
    const int64_t length = dos_filelength(fd);
    if (length > 0 && length % 256 == 0 && static_cast<uint64_t>(length) <= VID_FONT_MAX_BYTES &&
        static_cast<uint64_t>(length) <= buffer_size) {
        const size_t want = static_cast<size_t>(length);
        // A read that comes back short (the file shrank meanwhile) is no font.
        if (dos_read(fd, buffer, want) == static_cast<long>(want))
            height = static_cast<int16_t>(want / 256);
    }
    dos_close(fd);
    return height;
}

int16_t vid_font_save_file(const uint8_t* buffer, const char* name, int16_t h)
{
    if (buffer == nullptr || name == nullptr || h < 1 || h > VID_FONT_MAX_HEIGHT)
        return 0;
    // The file written is the one a load of the same name would read.
    char found[PATH_MAX];
    const char* target = dos_find_name(name, found, sizeof found) == 0 ? found : name;
    int fd = dos_creat_with(target, DOS_FILES_ONLY);
    if (fd < 0)
        return 0;
    const size_t want = static_cast<size_t>(h) * 256;
    // Written over from the start, then cut to its length: a shorter font
    // leaves nothing of a longer one that was there.
    bool ok = dos_write(fd, buffer, want) == static_cast<long>(want) && dos_chsize(fd, want) == 0;
    ok = dos_close(fd) == 0 && ok;
    if (!ok) {
        dos_remove(target);
        return 0;
    }
    return 1;
}

// Graphics-mode text: a font of height h at table becomes the graphics font.
static void set_graphics_font(uint16_t ax, const uint8_t* table, int16_t h)
{
    PcRegs r;
    r.ax = ax;
    r.bx = 0;
    r.cx = static_cast<uint16_t>(h);
    r.dx = con_rows;
    r.ptr = const_cast<uint8_t*>(table);  // the BIOS only reads the table
    pc_int10(r);
    con_glyph_height = static_cast<uint16_t>(h);
    con_cell_height = static_cast<uint16_t>(h);
    vid_gtext.bytes_per_line = static_cast<int16_t>(vid_gtext.width / 8);
}

void vid_font_load(const uint8_t* buffer, int16_t block, int16_t first, int16_t count, int16_t h, int16_t recalc)
{
    if (buffer == nullptr || h < 1 || h > VID_FONT_MAX_HEIGHT)
        return;
    if (vid_gtext_active) {
        // The graphics font always has 256 glyphs: those not loaded are blank.
        int from = std::clamp<int>(first, 0, 255);
        int n = std::clamp<int>(count, 0, 256 - from);
        std::memset(graphics_font, 0, sizeof graphics_font);
        std::memcpy(graphics_font + from * h, buffer, static_cast<size_t>(n) * h);
        graphics_font_height = h;
        set_graphics_font(0x1121, graphics_font, h);
        return;
    }
    PcRegs r;
    r.ax = recalc ? 0x1110 : 0x1100;
    r.bx = pc_word(static_cast<uint8_t>(h), static_cast<uint8_t>(block & 7));
    r.cx = static_cast<uint16_t>(count);
    r.dx = static_cast<uint16_t>(first);
    r.ptr = const_cast<uint8_t*>(buffer);  // the BIOS only reads the glyphs
    pc_int10(r);
}

static void rom_font(int16_t h, uint8_t text_load, uint8_t graphics_load, int16_t block, int16_t recalc)
{
    if (vid_gtext_active) {
        set_graphics_font(pc_word(0x11, graphics_load), pc_rom_font(h), h);
        return;
    }
    PcRegs r;
    r.ax = pc_word(0x11, static_cast<uint8_t>(recalc ? text_load | 0x10 : text_load));
    r.bx = static_cast<uint8_t>(block & 7);
    pc_int10(r);
}

void vid_rom_font_8x8(int16_t block, int16_t recalc) { rom_font(8, 0x02, 0x23, block, recalc); }
void vid_rom_font_8x14(int16_t block, int16_t recalc) { rom_font(14, 0x01, 0x22, block, recalc); }
void vid_rom_font_8x16(int16_t block, int16_t recalc) { rom_font(16, 0x04, 0x24, block, recalc); }

const uint8_t* vid_font_info(int16_t selector, int16_t* bytes_per_glyph, int16_t* last_row)
{
    PcRegs r;
    r.ax = 0x1130;
    r.bx = pc_word(static_cast<uint8_t>(selector), 0);
    pc_int10(r);
    if (bytes_per_glyph != nullptr)
        *bytes_per_glyph = static_cast<int16_t>(r.cx);
    if (last_row != nullptr)
        *last_row = pc_lo(r.dx);
    return r.ptr;
}
