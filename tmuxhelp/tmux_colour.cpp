// tmux_colour.cpp - nearest PC colours for terminal colours.
#include "tmuxhelp/tmux_colour.h"

namespace {

// The VGA's text colours as RGB.
constexpr uint8_t pc_rgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// ANSI colour order (black red green yellow blue magenta cyan white) to the PC's.
constexpr uint8_t pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The six levels of xterm's colour cube.
constexpr int cube_level[6] = {0, 95, 135, 175, 215, 255};

}  // namespace

uint8_t tmux_pc_colour_of_ansi(int ansi)
{
    const int base = ansi & 7;
    return static_cast<uint8_t>(pc_of_ansi[base] | (ansi >= 8 && ansi <= 15 ? 8 : 0));
}

uint8_t tmux_pc_colour_of_rgb(int r, int g, int b)
{
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; i++) {
        const long dr = r - pc_rgb[i][0], dg = g - pc_rgb[i][1], db = b - pc_rgb[i][2];
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t tmux_pc_colour_of_256(int index)
{
    if (index < 0 || index > 255)
        return 7;
    if (index < 16)
        return tmux_pc_colour_of_ansi(index);
    if (index < 232) {
        const int i = index - 16;
        return tmux_pc_colour_of_rgb(cube_level[i / 36], cube_level[(i / 6) % 6], cube_level[i % 6]);
    }
    const int grey = 8 + 10 * (index - 232);
    return tmux_pc_colour_of_rgb(grey, grey, grey);
}
