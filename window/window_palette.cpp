// window_palette.cpp - palette registers, EGA colour conversion, and the
// attribute mode control bits (blink, line graphics).
#include "pc/pc_video.h"
#include "window/window_vga.h"

// Holds what was last written through vid_set_palette_reg. The read functions below return these
// copies and never query the adapter.
uint8_t vid_palette[VID_PALETTE_REGS] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                         0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
// Keeps every mode control bit, so one bit can change without losing the others. Each change
// rewrites the whole value to its register.
uint16_t vid_mode_control = 0;

// Packs two-bit channel levels (0 to 3) into the six-bit EGA layout. The high bits of red, green
// and blue go to bits 2, 1 and 0, and the low bits go to bits 5, 4 and 3. For example, red 3,
// green 0 and blue 1 give 0x20|0x04|0x08 = 0x2C.
uint8_t vid_rgb_to_ega(int16_t red, int16_t green, int16_t blue)
{
    return static_cast<uint8_t>((red & 1) << 5 | (red & 2) << 1 | (green & 1) << 4 | (green & 2) | (blue & 1) << 3 |
                                (blue & 2) >> 1);
}

// Reverses vid_rgb_to_ega and skips any null output. For example, 0x2C gives red 3, green 0 and
// blue 1. The result is the blue level.
int16_t vid_ega_to_rgb(uint8_t ega, int16_t* red, int16_t* green, int16_t* blue)
{
    int16_t r = static_cast<int16_t>((ega >> 2 & 1) << 1 | (ega >> 5 & 1));
    int16_t g = static_cast<int16_t>((ega >> 1 & 1) << 1 | (ega >> 4 & 1));
    int16_t b = static_cast<int16_t>((ega & 1) << 1 | (ega >> 3 & 1));
    if (red != nullptr)
        *red = r;
    if (green != nullptr)
        *green = g;
    if (blue != nullptr)
        *blue = b;
    return b;
}

// Out-of-range indexes change nothing. Otherwise the copy is updated first, then the BIOS
// set-palette-register call (AH 10h, AL 00h) receives the index and value in BX.
void vid_set_palette_reg(int16_t index, uint8_t value)
{
    if (index < 0 || index >= VID_PALETTE_REGS)
        return;
    vid_palette[index] = value;
    PcRegs r;
    r.ax = 0x1000;
    r.bx = pc_word(value, static_cast<uint8_t>(index));
    pc_int10(r);
}

// Only the first 16 registers are written, each through its own BIOS call.
void vid_set_palette(const uint8_t table[16])
{
    for (int16_t i = 0; i < 16; ++i) vid_set_palette_reg(i, table[i]);
}

uint8_t vid_get_palette_reg(int16_t index)
{
    if (index < 0 || index >= VID_PALETTE_REGS)
        return 0;
    return vid_palette[index];
}

void vid_get_palette(uint8_t table[16])
{
    for (int i = 0; i < 16; ++i) table[i] = vid_palette[i];
}

static void set_mode_control_bit(uint16_t bit, int16_t on)
{
    // Any non-zero value for on sets the bit.
    if (on != 0)
        vid_mode_control = static_cast<uint16_t>(vid_mode_control | bit);
    else
        vid_mode_control = static_cast<uint16_t>(vid_mode_control & ~bit);
    vid_set_palette_reg(VID_MODE_CONTROL_REG, static_cast<uint8_t>(vid_mode_control));
}

void vid_set_blink(int16_t on) { set_mode_control_bit(VID_MODE_BLINK, on); }

void vid_set_line_graphics(int16_t on) { set_mode_control_bit(VID_MODE_LINE_GRAPHICS, on); }
