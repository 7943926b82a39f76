// tmux_screen_test.cpp - captured pane text into PC cells: characters and
// their PC counterparts, colours from every kind of SGR, wide characters,
// combining marks, and the snapshot with its cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tmuxhelp/tmux_colour.h"
#include "tmuxhelp/tmux_map.h"
#include "tmuxhelp/tmux_screen.h"

namespace {

// Character and attribute of cell (row, col).
std::pair<int, int> cell(const PaneScreen& s, int row, int col)
{
    // Cells are row-major, two bytes each (character, attribute): row 1, column 2 of a 4-column
    // pane starts at (1*4+2)*2 = 12.
    const size_t at = (static_cast<size_t>(row) * s.columns + col) * 2;
    return {s.cells[at], s.cells[at + 1]};
}

std::string row_chars(const PaneScreen& s, int row)
{
    std::string text;
    for (int c = 0; c < s.columns; c++) text += static_cast<char>(cell(s, row, c).first);
    return text;
}

// The attribute is blink in bit 7, background in bits 4-6 and foreground in bits 0-3. ANSI red 1
// and blue 4 become PC 4 and 1, so red on blue is 0x14. A bright red background (PC 12) loses bit
// 3, giving 0x47.
TEST(TmuxScreen, ColoursOfTheFirstCell)
{
    const struct {
        const char* name;
        std::string text;
        int attr;
    } cases[] = {
        {"default", "x", 0x07},
        {"red on blue (ANSI order to the PC's)", "\x1b[31;44mx", 0x14},
        {"yellow is the PC's brown", "\x1b[33mx", 0x06},
        {"bright colours", "\x1b[92;46mx", 0x3A},
        {"bold brightens the normal colours", "\x1b[1;34mx", 0x09},
        {"bold keeps a 256-colour foreground", "\x1b[1;38;5;4mx", 0x01},
        {"a bright background turns dark, the PC would blink it", "\x1b[101mx", 0x47},
        {"blink sets the blink bit", "\x1b[5;37mx", 0x87},
        {"reverse swaps", "\x1b[7;32mx", 0x20},
        {"256-colour: the first 16 exact", "\x1b[38;5;9;48;5;2mx", 0x2C},
        {"256-colour cube to the nearest", "\x1b[38;5;208mx", 0x06},
        {"256-colour grey ramp to the nearest", "\x1b[38;5;250mx", 0x07},
        {"true colour to the nearest", "\x1b[38;2;250;250;90;48;2;0;0;160mx", 0x1E},
        {"true colour with colons", "\x1b[38:2::255:85:85mx", 0x0C},
        {"reset", "\x1b[31;44m\x1b[0mx", 0x07},
        {"default colours back", "\x1b[31;44m\x1b[39;49mx", 0x07},
        {"a malformed colour is ignored", "\x1b[38;5mx", 0x07},
        {"other sequences skipped", "\x1b]8;;http://x\x1b\\\x1b[?25lx", 0x07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Escapes take no cell, so x lands in cell (0, 0), the only one checked.
        const PaneScreen s = tmux_parse_capture(c.text, 2, 4);
        EXPECT_EQ(cell(s, 0, 0).first, 'x');
        EXPECT_EQ(cell(s, 0, 0).second, c.attr);
    }
}

// Characters with no PC code give '?', and a wide one gives '?' in both its columns. A combining
// mark changes the cell before it only when the pair composes, and only once.
TEST(TmuxScreen, CharactersWideAndCombining)
{
    const struct {
        const char* name;
        std::string text;
        std::string row;  // the first row's characters, 6 columns
    } cases[] = {
        {"ASCII", "abc", "abc   "},
        {"PC characters", "caf\xC3\xA9\xE2\x94\x80", "caf\x82\xC4 "},
        {"none on the PC: ?", "\xE2\x82\xAC!", "?!    "},
        {"a wide character takes two cells", "\xE4\xB8\xADx", "??x   "},
        {"a wide emoji too", "\xF0\x9F\x98\x80y", "??y   "},
        {"a combining mark joins its letter", "e\xCC\x81t", "\x82t    "},
        {"a mark without a PC pair is dropped", "q\xCC\x81t", "qt    "},
        {"a second mark is dropped", "e\xCC\x81\xCC\x88t", "\x82t    "},
        {"a damaged byte is ?",
         "a\xFF"
         "b",
         "a?b   "},
        {"text past the last column dropped", "abcdefghij", "abcdef"},
        {"control characters take no cell",
         "a\tb\x07"
         "c",
         "abc   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PaneScreen s = tmux_parse_capture(c.text, 2, 6);
        EXPECT_EQ(row_chars(s, 0), c.row);
    }
}

TEST(TmuxScreen, RowsAndColourCarryOn)
{
    // A newline keeps the pen, so green reaches "cd". After the reset "e" is default, and "f" and
    // "g" fall past the third row and are dropped.
    const PaneScreen s = tmux_parse_capture("\x1b[32mab\ncd\x1b[0m\ne\nf\ng", 3, 3);
    EXPECT_EQ(row_chars(s, 0), "ab ");
    EXPECT_EQ(row_chars(s, 1), "cd ");
    EXPECT_EQ(row_chars(s, 2), "e  ");
    EXPECT_EQ(cell(s, 1, 0).second, 0x02) << "the colour goes on to the next line";
    EXPECT_EQ(cell(s, 2, 0).second, 0x07);
}

TEST(TmuxScreen, SnapshotHoldsTheCursor)
{
    // The window ends at the cursor: left = max(0, x - (columns - 1)), so x = 5 with 4 columns
    // gives left 2, cursor column 3 and first row "cdef"; y = 3 with 3 rows gives top 1. A cursor
    // outside the pane is clamped first, 99 to 5 and -5 to 0.
    const PaneScreen pane = tmux_parse_capture("abcdef\nghijkl\nmnopqr\nstuvwx", 4, 6);
    const struct {
        const char* name;
        int x, y;           // cursor in the pane
        int cx, cy;         // cursor in the snapshot
        std::string first;  // the snapshot's first row
    } cases[] = {
        {"inside the corner", 1, 1, 1, 1, "abcd"},
        {"past the right", 5, 0, 3, 0, "cdef"},
        {"below", 0, 3, 0, 2, "ghij"},
        {"outside the pane: clamped", 99, -5, 3, 0, "cdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four header bytes (rows, columns, cursor column, cursor row) come first, then a pair per
        // cell: 4 + 3*4*2 = 28.
        const std::vector<uint8_t> snap = tmux_snapshot(pane, c.x, c.y, 3, 4);
        ASSERT_EQ(snap.size(), 4u + 3 * 4 * 2);
        EXPECT_EQ(snap[0], 3);
        EXPECT_EQ(snap[1], 4);
        EXPECT_EQ(snap[2], c.cx);
        EXPECT_EQ(snap[3], c.cy);
        std::string first;
        for (int i = 0; i < 4; i++) first += static_cast<char>(snap[4 + i * 2]);
        EXPECT_EQ(first, c.first);
    }
    // A snapshot larger than the pane is blank beyond it.
    const std::vector<uint8_t> big = tmux_snapshot(pane, 0, 0, 5, 8);
    // Cell (4, 7) of the 5x8 snapshot lies past the 4x6 pane, so it is a blank space with 0x07.
    EXPECT_EQ(big[4 + (4 * 8 + 7) * 2], ' ');
    EXPECT_EQ(big[4 + (4 * 8 + 7) * 2 + 1], 0x07);
    // Heights snap down to 50, 43 or 25: 49 gives 43, and 60 is capped at 50.
    EXPECT_EQ(tmux_kovhelp_rows(25), 25);
    EXPECT_EQ(tmux_kovhelp_rows(49), 43);
    EXPECT_EQ(tmux_kovhelp_rows(60), 50);
}

TEST(TmuxColour, NearestOfEveryPaletteEntryIsAPcColour)
{
    // The first 16 entries go through the ANSI mapping; 300 lies outside the palette and gives 7.
    for (int i = 0; i < 16; i++) EXPECT_EQ(tmux_pc_colour_of_256(i), tmux_pc_colour_of_ansi(i)) << i;
    EXPECT_EQ(tmux_pc_colour_of_256(16), 0);    // cube black
    EXPECT_EQ(tmux_pc_colour_of_256(231), 15);  // cube white
    EXPECT_EQ(tmux_pc_colour_of_256(21), 1);    // pure blue: nearer the PC blue than light blue
    EXPECT_EQ(tmux_pc_colour_of_256(300), 7);
}

TEST(TmuxMap, HelpFileForTheProgram)
{
    // Blanks around fields are trimmed and a tab separates too. "broken" has no file and falls
    // through to "*". The first match wins, so LATER.HLP is never reached. Names match case and
    // all, so "VIM" gets ALL.HLP.
    const std::string map =
        "# comment\n"
        "\n"
        "  vim    VIM.HLP  \n"
        "bash\t/usr/share/help/SHELL.HLP\n"
        "broken\n"
        "*      ALL.HLP\n"
        "vim    LATER.HLP\n";
    const struct {
        const char* program;
        std::string file;
    } cases[] = {
        {"vim", "VIM.HLP"}, {"bash", "/usr/share/help/SHELL.HLP"}, {"less", "ALL.HLP"}, {"broken", "ALL.HLP"},
        {"VIM", "ALL.HLP"},
    };
    for (const auto& c : cases) EXPECT_EQ(tmux_map_lookup(map, c.program), c.file) << c.program;
    EXPECT_EQ(tmux_map_lookup("", "vim"), "XW_HELP0.HLP");
    // A missing file and an empty path both give the default manual.
    EXPECT_EQ(tmux_map_help_file("/nonexistent/tmux.map", "vim"), "XW_HELP0.HLP");
    EXPECT_EQ(tmux_map_help_file("", "vim"), "XW_HELP0.HLP");
}

}  // namespace
