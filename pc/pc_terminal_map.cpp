// pc_terminal_map.cpp - PC attributes, palette and cursor shapes as a terminal shows them.
#include "pc/pc_terminal_map.h"

#include <cstddef>

// These are the register values each of the 16 colours starts with. terminal_colour and
// pc_ega_to_standard16 compare against them to tell a standard colour from a reprogrammed one.
static const uint8_t pc_palette_power_on[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Bits 0 and 2 swap places and bits 1 and 3 stay. For example, PC 1 gives 4, PC 4 gives 1, and PC
// 6 gives 0|2|1|0 = 3.
int pc_colour_to_ansi(int c) { return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2) | (c & 8); }

void pc_ega_to_rgb8(uint8_t ega, uint8_t* r, uint8_t* g, uint8_t* b)
{
    // Each gun: the primary bit is two thirds, the secondary bit one third.
    auto level = [](int primary, int secondary) { return static_cast<uint8_t>(0x55 * (2 * primary + secondary)); };
    *r = level((ega >> 2) & 1, (ega >> 5) & 1);
    *g = level((ega >> 1) & 1, (ega >> 4) & 1);
    *b = level(ega & 1, (ega >> 3) & 1);
}

// The squared Euclidean distance is enough, because it is only used to compare one candidate with
// another.
static int distance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// Entries 16 to 231 are found by splitting i-16 into base-6 digits for red, green and blue. For
// example, 196 gives 180/36 = 5, 30%6 = 0 and 0, which is (255,0,0). Entries 232 to 255 are the
// grey ramp 8, 18 … 238. Because the test is a strict <, a tie keeps the lower index, so the cube
// wins over grey.
int pc_ega_to_xterm256(uint8_t ega)
{
    uint8_t r, g, b;
    pc_ega_to_rgb8(ega, &r, &g, &b);
    static const int cube[6] = {0, 95, 135, 175, 215, 255};
    int best = 16, best_d = 1 << 30;
    for (int i = 16; i < 256; ++i) {
        int cr, cg, cb;
        if (i < 232) {
            cr = cube[(i - 16) / 36];
            cg = cube[((i - 16) / 6) % 6];
            cb = cube[(i - 16) % 6];
        } else {
            cr = cg = cb = 8 + 10 * (i - 232);
        }
        const int d = distance(r, g, b, cr, cg, cb);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// The search runs over the RGB of the 16 power-on colours, and the winning PC index is then turned
// into ANSI order. On a tie the lower index wins.
int pc_ega_to_standard16(uint8_t ega)
{
    uint8_t r, g, b;
    pc_ega_to_rgb8(ega, &r, &g, &b);
    int best = 0, best_d = 1 << 30;
    for (int c = 0; c < 16; ++c) {
        uint8_t cr, cg, cb;
        pc_ega_to_rgb8(pc_palette_power_on[c], &cr, &cg, &cb);
        const int d = distance(r, g, b, cr, cg, cb);
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    return pc_colour_to_ansi(best);
}

// A palette register holding a standard colour shows as the terminal's own
// colour of that name (the user's theme); any other value as its RGB.
static int terminal_colour(int pc_colour, const PcColourState& state, int colours)
{
    // The palette value is masked to 6 bits. A register still holding its own power-on value keeps
    // its index. One reprogrammed to another standard value shows as that colour: palette[1] = 04h
    // matches index 4 and gives ANSI 1. Only a non-standard value falls through to the nearest-RGB
    // search.
    const uint8_t value = state.palette[pc_colour & 15] & 0x3F;
    if (value == pc_palette_power_on[pc_colour & 15])
        return pc_colour_to_ansi(pc_colour & 15);
    for (int c = 0; c < 16; ++c)
        if (pc_palette_power_on[c] == value)
            return pc_colour_to_ansi(c);
    return colours >= 256 ? pc_ega_to_xterm256(value) : pc_ega_to_standard16(value);
}

// Monochrome looks at only the low three bits of each nibble. 70h shows as black on grey, while
// 00h, and 08h, and any other attribute whose low three bits of each nibble are all zero show as
// black on black. Every other attribute keeps the background 0. A foreground of 1 adds an
// underline, so 01h is underlined grey and 09h is underlined white.
static PcCellLook mono_look(uint8_t attr, const PcColourState& state)
{
    PcCellLook look;
    const int fg = attr & 7, bg = (attr >> 4) & 7;
    const bool blink_on = (state.mode_control & 0x08) != 0;
    look.blink = blink_on && (attr & 0x80);
    if (fg == 0 && bg == 7) {  // reverse video
        look.fg = 0;
        look.bg = 7;
        return look;
    }
    if (fg == 0 && bg == 0) {  // nothing shows
        look.fg = look.bg = 0;
        return look;
    }
    look.fg = (attr & 0x08) ? 15 : 7;
    look.underline = fg == 1;
    return look;
}

PcCellLook pc_cell_look(uint8_t attr, const PcColourState& state, int colours)
{
    if (state.mono) {
        PcCellLook look = mono_look(attr, state);
        // Below 16 colours, the mono bright white 15 becomes grey 7 plus bold.
        if (colours < 16 && look.fg >= 8) {
            look.fg -= 8;
            look.bold = true;
        }
        return look;
    }
    PcCellLook look;
    const bool blink_on = (state.mode_control & 0x08) != 0;
    const int fg = attr & 0x0F;
    // With blinking enabled, bit 7 means blink and the background has only 3 bits. Without it, bit
    // 7 brightens the background. For example, 9Eh gives fg 14, bg 1 with blink, or fg 14, bg 9
    // without it.
    const int bg = blink_on ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F;
    look.blink = blink_on && (attr & 0x80);
    // Below 8 colours only the contrast survives: any non-black background becomes reverse video,
    // and a bright foreground becomes bold.
    if (colours < 8) {
        // No colours at all: only "something on a background" survives.
        look.fg = 7;
        look.bg = 0;
        look.reverse = bg != 0;
        look.bold = fg >= 8;
        return look;
    }
    look.fg = terminal_colour(fg, state, colours);
    look.bg = terminal_colour(bg, state, colours);
    // Here terminal_colour has returned a number from 0 to 15, because the xterm-256 search runs
    // only for 256 colours or more.
    if (colours < 16) {
        if (look.fg >= 8) {  // bright foregrounds are bold on 8-colour terminals
            look.fg -= 8;
            look.bold = true;
        }
        if (look.bg >= 8)  // no bright backgrounds there: the dark one
            look.bg -= 8;
    }
    return look;
}

// The start line uses 6 bits, bit 5 hides the cursor, and the end line uses 5 bits. For example,
// 0607h is 2 lines and shows as Underline, 000Dh is 14 lines and shows as Block, and 2000h is
// Hidden. A cursor row at or past `rows` also hides it.
PcCursorLook pc_cursor_look(uint16_t shape, int row, int rows)
{
    const int start = (shape >> 8) & 0x3F, end = shape & 0x1F;
    if (row >= rows || (start & 0x20) || start > end)
        return PcCursorLook::Hidden;
    return end - start + 1 <= 2 ? PcCursorLook::Underline : PcCursorLook::Block;
}

// Because the changed cells are copied in place, a second call with the same `now` returns an
// empty list.
std::vector<int> pc_present_diff(const std::vector<uint16_t>& now, std::vector<uint16_t>* shown)
{
    std::vector<int> changed;
    if (shown->size() != now.size()) {
        changed.reserve(now.size());
        for (size_t i = 0; i < now.size(); ++i) changed.push_back(static_cast<int>(i));
        *shown = now;
        return changed;
    }
    for (size_t i = 0; i < now.size(); ++i) {
        if ((*shown)[i] != now[i]) {
            changed.push_back(static_cast<int>(i));
            (*shown)[i] = now[i];
        }
    }
    return changed;
}
