// pc_terminal_map.h - how the PC's screen shows on a terminal: attribute
// bytes to terminal colours and video attributes, the cursor shape, and the
// cells that changed since the last present. Pure functions, no curses.
// None of them can fail: every input has an answer.
#pragma once
#include <cstdint>
#include <vector>

// What one attribute byte looks like on the terminal. fg and bg are terminal
// colour numbers (0-7 / 0-15 the terminal's own colours in ANSI order,
// 16-255 the xterm-256 cube and grey ramp).
struct PcCellLook {
    int fg = 7, bg = 0;
    bool bold = false, blink = false, underline = false, reverse = false;
    bool operator==(const PcCellLook&) const = default;
};

// The attribute controller state that decides colours.
struct PcColourState {
    uint8_t palette[16];
    uint8_t mode_control;  // bit 3: attribute bit 7 blinks, else it brightens the background
    bool mono;             // monochrome mode 7: underline/intensity/reverse, no colours
};

// PC colour number (bit 0 blue, 1 green, 2 red, 3 intensity) to the ANSI order
// of terminals (bit 0 red, 1 green, 2 blue, 3 bright).
int pc_colour_to_ansi(int pc_colour);
// A 6-bit EGA colour (rgbRGB) as 8-bit red, green, blue: each primary has a
// two-thirds bit (bits 2, 1, 0 = R, G, B) and a one-third bit (bits 5, 4, 3),
// giving the levels 0, 55h, AAh and FFh. Terminals and pictures alike.
void pc_ega_to_rgb8(uint8_t ega, uint8_t* r, uint8_t* g, uint8_t* b);
// The nearest xterm-256 colour (16-255) to an EGA colour.
int pc_ega_to_xterm256(uint8_t ega);
// The nearest of the 16 standard colours (ANSI numbering) to an EGA colour.
int pc_ega_to_standard16(uint8_t ega);

// The look of attribute `attr` on a terminal with `colours` colours
// (8, 16, 256 or more; fewer than 8: none, video attributes only).
PcCellLook pc_cell_look(uint8_t attr, const PcColourState& state, int colours);

enum class PcCursorLook { Hidden, Underline, Block };
// The cursor for a shape word (CH start scan line, CL end) on row `row` of a
// screen of `rows` rows: hidden below the screen, with bit 5 of the start line
// set, or when the start line lies below the end line; a thin shape of one or
// two lines is an underline; anything taller (half or full block) a block.
PcCursorLook pc_cursor_look(uint16_t shape, int row, int rows);

// Compares the screen now with the copy of what the terminal shows, returns
// the indexes of the cells that differ and brings the copy up to date. A copy
// of another size than `now` counts as wholly different (first present, resize).
std::vector<int> pc_present_diff(const std::vector<uint16_t>& now, std::vector<uint16_t>* shown);
