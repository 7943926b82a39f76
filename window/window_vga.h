// window_vga.h - EGA/VGA services of the display layer: the palette registers
// and the attribute mode control register (blink or bright backgrounds),
// character fonts from ROM or file into the character generator and the
// choice of block for bright characters, and graphics-mode text: the window
// layer's cells drawn as glyphs on a 16-colour planar graphics page.
//
// All adapter access goes through INT 10h, except glyph drawing, which
// programs the graphics controller directly.
//
// Only the font files and vid_gtext_init can fail, as stated with each. The
// other services report nothing: an index, block or height out of range is
// refused or masked as stated with each.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Palette and attribute mode control -----------------------------------
constexpr int VID_PALETTE_REGS = 17;  // 0-15 palette, 16 = attribute mode control
constexpr int VID_MODE_CONTROL_REG = 16;
constexpr uint16_t VID_MODE_BLINK = 0x08;          // attribute bit 7 blinks (clear: bright background)
constexpr uint16_t VID_MODE_LINE_GRAPHICS = 0x04;  // C0h-DFh repeat column 8 in column 9

// Shadows of what was last written; the adapter itself is never read back.
extern uint8_t vid_palette[VID_PALETTE_REGS];
extern uint16_t vid_mode_control;

// EGA colour values are 6-bit rgbRGB: bits 2, 1, 0 = R, G, B at two thirds,
// bits 5, 4, 3 = r, g, b at one third. Components are 0-3 (bit 1 = two
// thirds, bit 0 = one third); higher bits of a component are ignored.
uint8_t vid_rgb_to_ega(int16_t red, int16_t green, int16_t blue);
// The inverse; any output may be null. Returns blue.
int16_t vid_ega_to_rgb(uint8_t ega, int16_t* red, int16_t* green, int16_t* blue);

// Sets register index (0-15 palette, 16 mode control) and its shadow.
// Other indexes are refused: nothing changes.
void vid_set_palette_reg(int16_t index, uint8_t value);
// Sets registers 0-15 from a 16-byte table.
void vid_set_palette(const uint8_t table[16]);
// The shadow of register index 0-16; 0 for any other index.
uint8_t vid_get_palette_reg(int16_t index);
// Copies the shadows of registers 0-15 into a 16-byte table.
void vid_get_palette(uint8_t table[16]);
// Blink on (not 0) or bright backgrounds (0); writes the whole mode control
// shadow to register 16.
void vid_set_blink(int16_t on);
// Line graphics (9th column repeat for C0h-DFh) on or off, the same way.
void vid_set_line_graphics(int16_t on);

// ---- Fonts -------------------------------------------------------------------
// A font buffer holds 256 glyphs of H bytes (one per scan line), glyph n at n * H.
constexpr int VID_FONT_MAX_HEIGHT = 32;
constexpr size_t VID_FONT_MAX_BYTES = 256 * VID_FONT_MAX_HEIGHT;  // 8192

// Text modes only (nothing while graphics-mode text is active): characters
// with attribute bit 3 clear show in block a (0-7), those with it set in block b.
void vid_font_select(int16_t block_a, int16_t block_b);
// Reads a font file into buffer (buffer_size bytes) and returns its height H
// (file length / 256). Returns 0, with the buffer untouched, when the file
// does not open or its length is 0, not a multiple of 256, more than
// VID_FONT_MAX_BYTES or more than buffer_size: a longer file is refused, not
// cut, since a cut font has the wrong height and garbled glyphs; also when it
// is not a regular file (a pipe is not waited on). Returns 0 also when the
// read fails or comes back short (the buffer may then be partly overwritten).
// A name that does not exist as written is matched in any case, as DOS does.
// Device errors go to the critical-error handler installed with dos_harderr.
int16_t vid_font_load_file(uint8_t* buffer, size_t buffer_size, const char* name);
// Creates or overwrites the file (read and write permission; an existing file
// whose name differs only in case is the one overwritten) and writes the
// 256 * h bytes of buffer, leaving the file exactly that long. Returns 1, or 0
// when h is not 1-32, the name is not a regular file, or the file cannot be
// created or fully written (a partial file is removed).
int16_t vid_font_save_file(const uint8_t* buffer, const char* name, int16_t h);
// Loads count glyphs of h bytes, the first being character first, into
// block (0-7; other values are masked); buffer holds count * h bytes. In text
// modes with recalc not 0 the character height follows the font. While
// graphics-mode text is active the glyphs make the graphics font instead (the
// others blank): they are copied, so the caller may release buffer afterwards,
// and con_glyph_height and con_cell_height become h. Heights outside 1-32 are
// refused.
void vid_font_load(const uint8_t* buffer, int16_t block, int16_t first, int16_t count, int16_t h, int16_t recalc);
// The built-in fonts into block (or, in graphics-mode text, as the graphics
// font with con_glyph_height = con_cell_height = 8 / 14 / 16).
void vid_rom_font_8x8(int16_t block, int16_t recalc);
void vid_rom_font_8x14(int16_t block, int16_t recalc);
void vid_rom_font_8x16(int16_t block, int16_t recalc);
// Font information for a selector (0 INT 1Fh, 1 INT 43h, 2 ROM 8x14, 3 ROM
// 8x8, 4 ROM 8x8 upper half, 6 ROM 8x16, 5/7 alternate lists): bytes per
// glyph of the current font and the last row number (outputs may be null).
// Returns the table address, null when there is none. The table is read-only.
const uint8_t* vid_font_info(int16_t selector, int16_t* bytes_per_glyph, int16_t* last_row);
// Bytes per glyph of a font table this layer knows (the ROM fonts and the
// graphics font vid_font_load made); 0 for any other table.
int16_t vid_font_table_height(const uint8_t* table);

// ---- Graphics-mode text -----------------------------------------------------
struct VidGtext {
    int16_t width;  // screen in pixels
    int16_t height;
    int16_t bytes_per_line;  // width / 8
    uint16_t segment;        // graphics page
    uint16_t offset;
    uint8_t fg;  // colours (0-15) of the next glyph
    uint8_t bg;
    uint16_t skip_unchanged;  // 1: a cell already showing the glyph in its colours is not redrawn
    uint8_t* buffer;          // the text buffer con_video points at (owned)
    int16_t cursor_col;       // software cursor
    int16_t cursor_row;
    uint8_t cursor_glyph;  // 5Fh underline, DFh half, DBh block
    uint16_t cursor_drawn;
    uint8_t cursor_saved_ch;  // the cell under the cursor when it was drawn
    uint8_t cursor_saved_attr;
};
extern uint16_t vid_gtext_active;  // 1 after vid_gtext_init succeeded
extern VidGtext vid_gtext;

// Switches the window layer to graphics-mode text on a page of width x
// height pixels that the caller has already put in a 16-colour mode; glyphs
// of glyph_h lines in cells of cell_h lines; the page at segment:offset, or
// A000:0000 when segment is -1. Takes a zero-filled text buffer for all
// cells and points con_video at it. Returns 1, or 0 (graphics-mode text off)
// when the buffer is not available.
int16_t vid_gtext_init(int16_t width, int16_t height, int16_t glyph_h, int16_t cell_h, int32_t segment,
                       uint16_t offset);
// The colours of the next glyph: foreground the low nibble of attr, background the high.
void vid_gtext_set_attr(uint8_t attr);
// Draws character ch in cell (col, row) in the current colours. Call it
// before the cell is stored in the text buffer: with skip-unchanged set the
// buffer tells what the cell shows. Returns 0 when nothing had to be drawn
// (or the cell is off the screen, there is no graphics font, or its glyphs
// are shorter than con_glyph_height), else 1.
int16_t vid_gtext_glyph(int16_t col, int16_t row, uint8_t ch);

// The software cursor that stands in for the hardware cursor.
void vid_gtext_cursor_shape(int16_t shape);  // 0 underline, 1 half, else block
void vid_gtext_cursor_get(int16_t* col, int16_t* row);
// Restores the cell under the old position and draws the cursor at (col,
// row); a row at or below con_rows (or a column past the screen) hides it.
void vid_gtext_cursor_set(int16_t col, int16_t row);
