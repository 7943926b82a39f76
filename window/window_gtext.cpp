// window_gtext.cpp - graphics-mode text: the window layer's cells kept in a
// text buffer in memory and drawn as glyphs on a 16-colour planar graphics
// page, with a software cursor in place of the hardware one.
//
// Glyphs are drawn with write mode 2 (the CPU byte is the colour) through the
// bit mask: the glyph's set pixels get the foreground, the clear ones the
// background. Reading a video byte first loads the latches, so pixels outside
// the mask keep their colour.
#include "console/console.h"
#include "pc/pc_memory.h"
#include "pc/pc_ports.h"
#include "pc/pc_video.h"
#include "window/window.h"
#include "window/window_alloc.h"
#include "window/window_internal.h"
#include "window/window_vga.h"

uint16_t vid_gtext_active = 0;
VidGtext vid_gtext = {};

static constexpr uint16_t GC_PORT = 0x3CE;
static constexpr uint16_t GC_DATA = 0x3CF;
static constexpr uint8_t GC_BIT_MASK = 8;

int16_t vid_gtext_init(int16_t width, int16_t height, int16_t glyph_h, int16_t cell_h, int32_t segment, uint16_t offset)
{
    vid_gtext_active = 0;
    vid_gtext.width = width;
    vid_gtext.height = height;
    vid_gtext.bytes_per_line = static_cast<int16_t>(width / 8);
    con_glyph_height = static_cast<uint16_t>(glyph_h);
    con_cell_height = static_cast<uint16_t>(cell_h);
    if (segment == -1) {
        vid_gtext.segment = PC_SEG_GRAPHICS;
        vid_gtext.offset = 0;
    } else {
        vid_gtext.segment = static_cast<uint16_t>(segment);
        vid_gtext.offset = offset;
    }
    auto* buffer = static_cast<uint8_t*>(wn_alloc_zeroed(2u * con_columns * con_rows));
    if (buffer == nullptr)
        return 0;
    con_set_video(buffer);
    wn_free(vid_gtext.buffer);  // a buffer of an earlier start is no longer in use
    vid_gtext.buffer = buffer;
    vid_gtext_active = 1;
    vid_gtext.skip_unchanged = 1;
    wn_cursor_shape(1);
    return 1;
}

void vid_gtext_set_attr(uint8_t attr)
{
    vid_gtext.fg = static_cast<uint8_t>(attr & 0x0F);
    vid_gtext.bg = static_cast<uint8_t>(attr >> 4);
}

static void set_mask(uint8_t mask) { pc_out(GC_DATA, mask); }

// Paints the masked pixels of one video byte in colour: the read loads the
// latches, and write mode 2 spreads the colour's bits over the four planes.
static void paint(uint16_t at, uint8_t colour)
{
    (void)pc_vmem_read(vid_gtext.segment, at);
    pc_vmem_write(vid_gtext.segment, at, colour);
}

int16_t vid_gtext_glyph(int16_t col, int16_t row, uint8_t ch)
{
    if (col < 0 || row < 0 || col >= con_columns || row >= con_rows || vid_gtext.buffer == nullptr)
        return 0;
    const uint8_t* font = pc_vga.int43_font;
    if (font == nullptr || con_glyph_height == 0 || con_glyph_height > VID_FONT_MAX_HEIGHT)
        return 0;
    // Glyphs taller than the table's would read past its end. A table this
    // layer does not know (a program's own, installed through INT 10h) is as
    // tall as the height it was installed with.
    int16_t table_height = vid_font_table_height(font);
    if (table_height == 0)
        table_height = pc_vga.int43_height;
    if (con_glyph_height > table_height)
        return 0;
    const uint8_t fg = vid_gtext.fg & 0x0F;
    const uint8_t bg = vid_gtext.bg & 0x0F;
    bool fg_same = false, bg_same = false;
    if (vid_gtext.skip_unchanged) {
        const uint8_t* cell = vid_gtext.buffer + 2 * (row * con_columns + col);
        if (cell[0] == ch) {
            if (cell[1] == (bg << 4 | fg))
                return 0;
            fg_same = (cell[1] & 0x0F) == fg;
            bg_same = (cell[1] >> 4) == bg;
        }
    }
    // The whole cell must lie inside the 64 KiB page.
    const int32_t step = vid_gtext.bytes_per_line;
    const int32_t first = vid_gtext.offset + static_cast<int32_t>(row) * con_cell_height * step + col;
    const int32_t last = first + (static_cast<int32_t>(con_glyph_height) - 1) * step;
    if (step <= 0 || last > 0xFFFF)
        return 0;

    pc_outw(GC_PORT, 0x0A05);  // write mode 2, read mode 1
    pc_outw(GC_PORT, 0x1800);  // set/reset
    pc_outw(GC_PORT, 0x0007);  // colour don't care: every pixel compares equal
    pc_out(GC_PORT, GC_BIT_MASK);
    const uint8_t* glyph = font + static_cast<size_t>(ch) * con_glyph_height;
    for (int line = 0; line < con_glyph_height; ++line) {
        const uint8_t g = glyph[line];
        const auto at = static_cast<uint16_t>(first + line * step);
        if (fg_same) {
            set_mask(static_cast<uint8_t>(~g));
            paint(at, bg);
        } else if (bg_same) {
            set_mask(g);
            paint(at, fg);
        } else {
            if (g != 0) {
                set_mask(g);
                paint(at, fg);
            }
            set_mask(static_cast<uint8_t>(~g));
            paint(at, bg);
        }
    }
    return 1;
}

void vid_gtext_cursor_shape(int16_t shape) { vid_gtext.cursor_glyph = shape == 0 ? 0x5F : shape == 1 ? 0xDF : 0xDB; }

void vid_gtext_cursor_get(int16_t* col, int16_t* row)
{
    if (col != nullptr)
        *col = vid_gtext.cursor_col;
    if (row != nullptr)
        *row = vid_gtext.cursor_row;
}

static const uint8_t* text_cell(int16_t col, int16_t row) { return vid_gtext.buffer + 2 * (row * con_columns + col); }

void vid_gtext_cursor_set(int16_t col, int16_t row)
{
    const uint16_t skip = vid_gtext.skip_unchanged;
    vid_gtext.skip_unchanged = 0;
    if (vid_gtext.cursor_drawn) {
        const int16_t old_col = vid_gtext.cursor_col, old_row = vid_gtext.cursor_row;
        vid_gtext_set_attr(vid_gtext.cursor_saved_attr);
        vid_gtext_glyph(old_col, old_row, vid_gtext.cursor_saved_ch);
        const uint8_t* cell = text_cell(old_col, old_row);
        vid_gtext_set_attr(cell[1]);
        vid_gtext_glyph(old_col, old_row, cell[0]);
    }
    vid_gtext.cursor_col = col;
    vid_gtext.cursor_row = row;
    if (vid_gtext.buffer != nullptr && row >= 0 && row < con_rows && col >= 0 && col < con_columns) {
        const uint8_t* cell = text_cell(col, row);
        vid_gtext.cursor_saved_ch = cell[0];
        vid_gtext.cursor_saved_attr = cell[1];
        vid_gtext.fg = static_cast<uint8_t>((cell[1] >> 4) & 7);
        vid_gtext.bg = static_cast<uint8_t>(cell[1] & 0x0F);
        vid_gtext_glyph(col, row, vid_gtext.cursor_glyph);
        vid_gtext.cursor_drawn = 1;
    } else {
        vid_gtext.cursor_drawn = 0;
    }
    vid_gtext.skip_unchanged = skip;
}

void vid_reset()
{
    static const uint8_t start_palette[VID_PALETTE_REGS] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                                            0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
    for (int i = 0; i < VID_PALETTE_REGS; ++i) vid_palette[i] = start_palette[i];
    vid_mode_control = 0;
    if (vid_gtext.buffer != nullptr && con_video == vid_gtext.buffer)
        con_set_video(vid_locate_buffer());
    wn_free(vid_gtext.buffer);
    vid_gtext = VidGtext{};
    vid_gtext_active = 0;
}
