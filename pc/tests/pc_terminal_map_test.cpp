// pc_terminal_map_test.cpp - PC attributes, palette and cursor shapes as the
// terminal shows them, and the presenter's change detection.
#include <gtest/gtest.h>

#include <cstring>

#include "pc/pc_terminal_map.h"

namespace {

// The 16 palette register values that the standard-colour checks at the end of EgaColoursAsRgb map
// onto the 16 ANSI colours. Entry 6 is 14h, while entries 8 to 15 are 38h to 3Fh.
const uint8_t power_on[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                              0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Bit 3 (08h) of the mode control selects blinking over bright backgrounds. reg and value
// optionally override one palette register.
PcColourState state(bool blink, bool mono = false, int reg = -1, uint8_t value = 0)
{
    PcColourState s{};
    std::memcpy(s.palette, power_on, sizeof s.palette);
    s.mode_control = blink ? 0x08 : 0x00;
    s.mono = mono;
    if (reg >= 0)
        s.palette[reg] = value;
    return s;
}

PcCellLook look(int fg, int bg, bool bold = false, bool blink = false, bool underline = false, bool reverse = false)
{
    PcCellLook l;
    l.fg = fg;
    l.bg = bg;
    l.bold = bold;
    l.blink = blink;
    l.underline = underline;
    l.reverse = reverse;
    return l;
}

// Renders a look as text for failure messages only.
std::string show(const PcCellLook& l)
{
    return "fg " + std::to_string(l.fg) + " bg " + std::to_string(l.bg) + (l.bold ? " bold" : "") +
           (l.blink ? " blink" : "") + (l.underline ? " underline" : "") + (l.reverse ? " reverse" : "");
}

}  // namespace

// pc_cell_look takes the attribute, the colour state and the terminal's colour count (256, 16, 8
// or 0). PC numbers blue as 1 and red as 4, while ANSI has them the other way round, so 1Eh
// becomes foreground 11 on background 4. With 8 colours a bright foreground is dropped to its dark
// colour plus bold. With 0 colours only bold and reverse remain.
TEST(PcTerminalMap, AttributesToTerminalColours)
{
    struct Case {
        const char* what;
        uint8_t attr;
        PcColourState st;
        int colours;
        PcCellLook want;
    };
    const Case cases[] = {
        {"grey on black", 0x07, state(true), 256, look(7, 0)},
        {"yellow on blue: PC blue is ANSI 4, PC yellow 14 is ANSI 11", 0x1E, state(true), 256, look(11, 4)},
        {"white on red", 0x4F, state(true), 16, look(15, 1)},
        {"cyan on brown", 0x63, state(true), 16, look(6, 3)},
        {"bit 7 blinks when the mode control says so", 0x9F, state(true), 256, look(15, 4, false, true)},
        {"bit 7 brightens the background otherwise", 0x9F, state(false), 256, look(15, 12)},
        {"8 colours: bright foreground is bold", 0x1E, state(true), 8, look(3, 4, true)},
        {"8 colours: bright background falls back to dark", 0x9F, state(false), 8, look(7, 4, true)},
        {"palette register set to a standard colour uses the terminal's own", 0x01, state(true, false, 1, 0x04), 256,
         look(1, 0)},
        {"palette register set to another colour: nearest xterm-256", 0x02, state(true, false, 2, 0x2A), 256,
         look(71, 0)},
        {"pure red on a 256-colour terminal", 0x20, state(true, false, 2, 0x24), 256, look(0, 196)},
        {"pure red on a 16-colour terminal: the nearest standard colour", 0x20, state(true, false, 2, 0x24), 16,
         look(0, 1)},
        {"mono: normal", 0x07, state(true, true), 256, look(7, 0)},
        {"mono: reverse", 0x70, state(true, true), 256, look(0, 7)},
        {"mono: underline", 0x01, state(true, true), 256, look(7, 0, false, false, true)},
        {"mono: bright", 0x0F, state(true, true), 256, look(15, 0)},
        {"mono: bright on 8 colours", 0x0F, state(true, true), 8, look(7, 0, true)},
        {"mono: invisible", 0x00, state(true, true), 256, look(0, 0)},
        {"mono: blink", 0x87, state(true, true), 256, look(7, 0, false, true)},
        {"no colours: background shows as reverse", 0x70, state(true), 0, look(7, 0, false, false, false, true)},
        {"no colours: bright is bold", 0x0F, state(true), 0, look(7, 0, true)},
    };
    for (const Case& c : cases) {
        const PcCellLook got = pc_cell_look(c.attr, c.st, c.colours);
        EXPECT_EQ(got, c.want) << c.what << ": got " << show(got) << ", want " << show(c.want);
    }
}

// An EGA colour byte has a low-intensity bit (AAh) and a high-intensity bit (55h) per channel. Red
// uses bits 2 and 5, green bits 1 and 4, blue bits 0 and 3. For example 14h has green-high and
// red-low, giving AAh,55h,00h.
TEST(PcTerminalMap, EgaColoursAsRgb)
{
    struct Case {
        uint8_t ega;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {0x14, 0xAA, 0x55, 0x00}, {0x3F, 0xFF, 0xFF, 0xFF}, {0x20, 0x55, 0x00, 0x00},
        {0x04, 0xAA, 0x00, 0x00}, {0x09, 0x00, 0x00, 0xFF}, {0x00, 0x00, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        uint8_t r, g, b;
        pc_ega_to_rgb8(c.ega, &r, &g, &b);
        EXPECT_EQ(r, c.r) << std::hex << int(c.ega);
        EXPECT_EQ(g, c.g) << std::hex << int(c.ega);
        EXPECT_EQ(b, c.b) << std::hex << int(c.ega);
    }
    // The 6x6x6 cube starts at index 16, so black is 16 and full white is 16+215 = 231.
    EXPECT_EQ(pc_ega_to_xterm256(0x3F), 231);
    EXPECT_EQ(pc_ega_to_xterm256(0x00), 16);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(pc_ega_to_standard16(power_on[c]), pc_colour_to_ansi(c)) << "colour " << c;
}

// pc_cursor_look reads the start scan line from the high byte and the end scan line from the low
// byte. Bit 5 of the start (2000h), a start below the end (0706h), or a row off a 25-row screen
// gives Hidden. Shapes that start just above the end (0607h, 090Ah, 0B0Ch) look like an underline,
// and taller ones like a block.
TEST(PcTerminalMap, CursorShapes)
{
    struct Case {
        uint16_t shape;
        int row;
        PcCursorLook want;
    };
    const Case cases[] = {
        {0x0607, 0, PcCursorLook::Underline}, {0x0407, 3, PcCursorLook::Block},   {0x0107, 24, PcCursorLook::Block},
        {0x090A, 0, PcCursorLook::Underline}, {0x060A, 0, PcCursorLook::Block},   {0x010A, 0, PcCursorLook::Block},
        {0x0B0C, 0, PcCursorLook::Underline}, {0x2607, 0, PcCursorLook::Hidden},  {0x2000, 0, PcCursorLook::Hidden},
        {0x0706, 0, PcCursorLook::Hidden},    {0x0607, 25, PcCursorLook::Hidden}, {0x0607, 50, PcCursorLook::Hidden},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc_cursor_look(c.shape, c.row, 25), c.want) << std::hex << c.shape << " row " << std::dec << c.row;
}

// pc_present_diff returns the indices whose 16-bit cell differs from shown, then updates shown. An
// empty or differently sized shown yields every index. Index 81 is row 1, column 1 on 80 columns,
// and an attribute-only change still counts.
TEST(PcTerminalMap, DiffFindsOnlyChangedCells)
{
    std::vector<uint16_t> now(80 * 25, 0x0720), shown;
    EXPECT_EQ(pc_present_diff(now, &shown).size(), now.size()) << "first present draws everything";
    EXPECT_TRUE(pc_present_diff(now, &shown).empty()) << "nothing changed";
    now[81] = 0x1E41;
    now[1999] = 0x0721;
    EXPECT_EQ(pc_present_diff(now, &shown), (std::vector<int>{81, 1999}));
    EXPECT_TRUE(pc_present_diff(now, &shown).empty());
    now[81] = 0x1F41;  // only the attribute
    EXPECT_EQ(pc_present_diff(now, &shown), (std::vector<int>{81}));
    std::vector<uint16_t> bigger(80 * 50, 0x0720);
    EXPECT_EQ(pc_present_diff(bigger, &shown).size(), bigger.size()) << "a new size redraws all";
}
