// tmux_colour.h - terminal colours (SGR) as PC colours: the 16 named colours
// exactly, the 256-colour palette and true colour to the nearest PC colour.
#pragma once
#include <cstdint>

// The PC colour (0-15) for an ANSI colour number 0-15 (black, red, green,
// yellow, blue, magenta, cyan, white, then the bright ones): the PC orders
// blue, green, cyan and red differently.
uint8_t tmux_pc_colour_of_ansi(int ansi);

// The PC colour nearest to an RGB colour, by distance to the VGA's 16.
uint8_t tmux_pc_colour_of_rgb(int r, int g, int b);

// The PC colour for an entry of the xterm 256-colour palette (0-15 exactly
// as above, the colour cube and the grey ramp to the nearest); an index
// outside 0-255 gives 7 (light grey, the usual foreground).
uint8_t tmux_pc_colour_of_256(int index);
