// tmux_screen.h - a tmux pane as the caller's screen kovhelp reads: the text
// and colours of `capture-pane -p -e -N` turned into PC cells (character and
// attribute), and the snapshot file in the layout of Linux /dev/vcsa.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The pane as PC cells, rows x columns, each a character byte (code page
// 437) and an attribute byte.
struct PaneScreen {
    int rows = 0;
    int columns = 0;
    std::vector<uint8_t> cells;  // rows * columns * 2 bytes
};

// Turns captured pane text (lines separated by "\n", SGR escapes kept) into
// a screen of rows x columns (at least 1 x 1). Characters the PC does not
// have become "?"; a double-width character takes two cells, both "?" unless
// the PC has it; a combining mark joins the character before it when the PC
// has the pair as one character, and is dropped otherwise. SGR colours: the
// 16 colours exactly, 256-colour and true colour to the nearest PC colour,
// bold brightens the colours 0 to 7, reverse swaps, blink sets the blink bit,
// bright backgrounds become their dark counterparts (the PC would blink
// them). Other escape sequences are skipped; text past the last column or
// row is dropped. Never fails.
PaneScreen tmux_parse_capture(const std::string& captured, int rows, int columns);

// The rows x columns part of pane that kovhelp shows (it starts at the pane's
// top-left corner, moved right and down just enough to hold the cursor), as
// a snapshot: rows, columns, cursor column, cursor row, then the cells. A
// cursor outside the pane is first moved to its nearest cell; parts of the
// snapshot the pane does not cover are blank (0x07). rows and columns are
// 1 to 255.
std::vector<uint8_t> tmux_snapshot(const PaneScreen& pane, int cursor_x, int cursor_y, int rows, int columns);

// The rows of the screen kovhelp makes of a terminal of height rows: 50, 43
// or 25 (the smallest; a terminal below 80 x 25 is refused by kovhelp).
int tmux_kovhelp_rows(int rows);
