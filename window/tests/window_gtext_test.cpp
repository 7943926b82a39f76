// window_gtext_test.cpp - graphics-mode text: glyphs drawn into the four
// planes in known colours, the skip of unchanged cells, partial redraws when
// only one colour changes, window output drawn as glyphs, the software
// cursor, fonts in graphics mode, and the graphics controller underneath.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/pc_ports.h"
#include "pc/pc_vga_image.h"
#include "pc/pc_video.h"
#include "testing/scratch_dir.h"
#include "window/tests/window_test_support.h"
#include "window/window_screen.h"
#include "window/window_stack.h"
#include "window/window_vga.h"

namespace {

class GtextTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        PcRegs r{.ax = 0x0012};  // 640x480 16 colours
        pc_int10(r);
        ASSERT_EQ(vid_gtext_init(640, 480, 16, 16, -1, 0), 1);
        pc_test_read_cells_from(con_video, con_columns, con_rows);  // the program's text cells
    }
    static int pixel(int x, int y)
    {
        size_t byte = static_cast<size_t>(y) * 80 + x / 8;
        int colour = 0;
        for (int p = 0; p < 4; p++) colour |= (pc_vga.planes[p][byte] >> (7 - x % 8) & 1) << p;
        return colour;
    }
    static void set_pixel(int x, int y, int colour)
    {
        size_t byte = static_cast<size_t>(y) * 80 + x / 8;
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        for (int p = 0; p < 4; p++) {
            if (colour >> p & 1)
                pc_vga.planes[p][byte] |= bit;
            else
                pc_vga.planes[p][byte] &= static_cast<uint8_t>(~bit);
        }
    }
    static bool glyph_bit(uint8_t ch, int line, int x)
    {
        return pc_vga.int43_font[ch * con_glyph_height + line] >> (7 - x) & 1;
    }
    // Every pixel of cell (col, row) shows ch in the colours of attr; the
    // first wrong pixel is reported.
    static testing::AssertionResult cell_shows(int col, int row, uint8_t ch, uint8_t attr)
    {
        for (int line = 0; line < con_glyph_height; line++)
            for (int x = 0; x < 8; x++) {
                int want = glyph_bit(ch, line, x) ? (attr & 0x0F) : (attr >> 4);
                int got = pixel(col * 8 + x, row * con_cell_height + line);
                if (got != want)
                    return testing::AssertionFailure()
                           << "cell " << col << "," << row << " char " << int(ch) << " line " << line << " x " << x
                           << ": colour " << got << ", want " << want;
            }
        return testing::AssertionSuccess();
    }
    static std::vector<uint8_t> planes()
    {
        std::vector<uint8_t> v;
        for (auto& p : pc_vga.planes) v.insert(v.end(), p, p + 80 * 480);
        return v;
    }
};

TEST_F(GtextTest, GlyphsInKnownColours)
{
    struct Case {
        int16_t col, row;
        uint8_t ch;
        uint8_t attr;
    };
    const Case cases[] = {
        {0, 0, 'A', 0x1E},    {79, 24, 'g', 0x70}, {40, 12, 0x01, 0x0C},
        {41, 12, 0xB1, 0xF9}, {1, 0, 0xDB, 0x4F},  {2, 0, ' ', 0x60},
    };
    for (const Case& c : cases) {
        vid_gtext_set_attr(c.attr);
        EXPECT_EQ(vid_gtext_glyph(c.col, c.row, c.ch), 1);
        EXPECT_TRUE(cell_shows(c.col, c.row, c.ch, c.attr));
    }
    // Nothing else was painted: the cell right of 'A' and the row under it are still black.
    EXPECT_TRUE(cell_shows(3, 0, ' ', 0x00));
    EXPECT_TRUE(cell_shows(0, 1, ' ', 0x00));
    // Off-screen cells are refused.
    EXPECT_EQ(vid_gtext_glyph(80, 0, 'A'), 0);
    EXPECT_EQ(vid_gtext_glyph(0, 25, 'A'), 0);
    EXPECT_EQ(vid_gtext_glyph(-1, 0, 'A'), 0);
}

TEST_F(GtextTest, SameGlyphTwiceDrawsNothingTheSecondTime)
{
    wn_screen_put_cell(3, 3, 'X', 0x1E);
    EXPECT_TRUE(cell_shows(3, 3, 'X', 0x1E));
    set_pixel(24, 48, 9);  // a stray pixel in the cell shows whether it is drawn again
    std::vector<uint8_t> before = planes();
    vid_gtext_set_attr(0x1E);
    EXPECT_EQ(vid_gtext_glyph(3, 3, 'X'), 0);
    EXPECT_EQ(planes(), before);
    vid_gtext.skip_unchanged = 0;
    EXPECT_EQ(vid_gtext_glyph(3, 3, 'X'), 1);
    EXPECT_TRUE(cell_shows(3, 3, 'X', 0x1E));
}

TEST_F(GtextTest, OneColourChangedRedrawsOnlyThatColoursPixels)
{
    struct Case {
        const char* what;
        uint8_t from, to;
        bool fg_kept;
    };
    const Case cases[] = {
        {"background only", 0x1E, 0x2E, true},
        {"foreground only", 0x1E, 0x1A, false},
    };
    const uint8_t ch = 'W';
    int fx = -1, fy = -1, bx = -1, by = -1;  // a foreground and a background pixel of the glyph
    for (int line = 0; line < 16; line++)
        for (int x = 0; x < 8; x++) {
            if (glyph_bit(ch, line, x) && fx < 0) {
                fx = x;
                fy = line;
            }
            if (!glyph_bit(ch, line, x) && bx < 0) {
                bx = x;
                by = line;
            }
        }
    ASSERT_GE(fx, 0);
    ASSERT_GE(bx, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wn_screen_put_cell(5, 2, ch, c.from);
        // Mark one pixel of each kind with a colour no draw would give it.
        set_pixel(40 + fx, 32 + fy, 7);
        set_pixel(40 + bx, 32 + by, 7);
        vid_gtext_set_attr(c.to);
        EXPECT_EQ(vid_gtext_glyph(5, 2, ch), 1);
        if (c.fg_kept) {
            EXPECT_EQ(pixel(40 + fx, 32 + fy), 7) << "foreground pixels are not drawn";
            EXPECT_EQ(pixel(40 + bx, 32 + by), c.to >> 4);
        } else {
            EXPECT_EQ(pixel(40 + fx, 32 + fy), c.to & 0x0F);
            EXPECT_EQ(pixel(40 + bx, 32 + by), 7) << "background pixels are not drawn";
        }
        // Every other pixel shows the new colours.
        set_pixel(40 + fx, 32 + fy, c.to & 0x0F);
        set_pixel(40 + bx, 32 + by, c.to >> 4);
        EXPECT_TRUE(cell_shows(5, 2, ch, c.to));
        wn_screen_put_cell(5, 2, ' ', 0x00);
    }
}

TEST_F(GtextTest, WindowOutputIsDrawnAsGlyphs)
{
    Window w;
    ASSERT_EQ(wn_create(5, 3, 30, 10, 1, 1, &w), 0);
    wn_push(&w);
    wn_puts("Hi!", &w);
    EXPECT_EQ(pc_test_char(6, 4), 'H');
    for (int i = 0; i < 3; i++) EXPECT_TRUE(cell_shows(6 + i, 4, static_cast<uint8_t>("Hi!"[i]), 0x4E));
    EXPECT_TRUE(cell_shows(5, 3, pc_test_char(5, 3), 0x4F)) << "frame corner";
    EXPECT_TRUE(cell_shows(30, 10, pc_test_char(30, 10), 0x4F)) << "frame corner";
    EXPECT_TRUE(cell_shows(20, 7, ' ', 0x4E)) << "cleared interior";
    EXPECT_TRUE(cell_shows(31, 10, ' ', 0x00)) << "outside the window";

    // A second window over the first: its cells are drawn, the covered ones of the first are not.
    Window v;
    ASSERT_EQ(wn_create(7, 4, 12, 6, 0, 1, &v), 0);
    v.attr = 0x2F;
    wn_push(&v);
    EXPECT_TRUE(cell_shows(7, 4, ' ', 0x2F));
    wn_remove(&v);
    EXPECT_TRUE(cell_shows(7, 4, 'i', 0x4E)) << "the first window repainted from its image";
    wn_remove(&w);
    EXPECT_TRUE(cell_shows(6, 4, ' ', 0x00)) << "the saved screen is back";
}

TEST_F(GtextTest, SoftwareCursor)
{
    wn_screen_put_cell(10, 4, 'Q', 0x1E);
    int16_t col = -1, row = -1;
    wn_cursor_set(10, 4);
    wn_cursor_get(&col, &row);
    EXPECT_EQ(col, 10);
    EXPECT_EQ(row, 4);
    // Shape 1 (set by the start) is the upper half block, in the cell's colours swapped.
    EXPECT_TRUE(cell_shows(10, 4, 0xDF, 0xE1));
    EXPECT_EQ(pc_test_char(10, 4), 'Q') << "the text buffer keeps the character";

    wn_cursor_set(11, 4);
    EXPECT_TRUE(cell_shows(10, 4, 'Q', 0x1E));
    EXPECT_TRUE(cell_shows(11, 4, 0xDF, 0x00));

    struct Case {
        int16_t shape;
        uint8_t glyph;
    };
    for (Case c : {Case{0, 0x5F}, Case{2, 0xDB}, Case{1, 0xDF}}) {
        wn_cursor_shape(c.shape);
        wn_cursor_set(10, 4);
        EXPECT_TRUE(cell_shows(10, 4, c.glyph, 0xE1)) << "shape " << c.shape;
    }

    // The cursor's foreground is the cell's background without its bright bit.
    wn_screen_put_cell(20, 4, 'R', 0xA3);
    wn_cursor_set(20, 4);
    EXPECT_TRUE(cell_shows(20, 4, 0xDF, 0x32));
    // A cell written while the cursor sits on it shows its new contents when the cursor leaves.
    wn_screen_put_cell(20, 4, 'S', 0x4E);
    wn_cursor_set(10, 4);
    EXPECT_TRUE(cell_shows(20, 4, 'S', 0x4E));

    wn_cursor_hide();
    EXPECT_TRUE(cell_shows(10, 4, 'Q', 0x1E)) << "hidden: the cell shows again";
    EXPECT_EQ(vid_gtext.cursor_drawn, 0);
    wn_cursor_restore();
    EXPECT_TRUE(cell_shows(10, 4, 0xDF, 0xE1) || cell_shows(10, 4, 0xDB, 0xE1) || cell_shows(10, 4, 0x5F, 0xE1));
}

TEST_F(GtextTest, InitWithoutMemoryLeavesTextModeOutput)
{
    vid_reset();
    con_init();
    uint8_t* video = con_video;
    wn_alloc_fail_after(0);
    EXPECT_EQ(vid_gtext_init(640, 480, 16, 16, -1, 0), 0);
    EXPECT_EQ(vid_gtext_active, 0);
    EXPECT_EQ(con_video, video);
}

TEST_F(GtextTest, FontsInGraphicsMode)
{
    std::vector<uint8_t> font(8 * 256);
    for (size_t i = 0; i < font.size(); i++) font[i] = static_cast<uint8_t>(0x81 ^ i);
    const uint8_t select_before = pc_vga.font_select;
    vid_font_load(font.data(), 3, 0, 256, 8, 0);
    EXPECT_EQ(con_glyph_height, 8);
    EXPECT_EQ(con_cell_height, 8);
    EXPECT_NE(pc_vga.int43_font, font.data()) << "the graphics font is a copy";
    std::vector<uint8_t> expect = font;
    font.assign(font.size(), 0);  // the caller reuses its buffer
    EXPECT_EQ(std::memcmp(pc_vga.int43_font, expect.data(), expect.size()), 0);
    vid_gtext_set_attr(0x1F);
    EXPECT_EQ(vid_gtext_glyph(2, 2, 'A'), 1);
    EXPECT_TRUE(cell_shows(2, 2, 'A', 0x1F));

    vid_rom_font_8x14(0, 0);
    EXPECT_EQ(pc_vga.int43_font, pc_rom_font(14));
    EXPECT_EQ(con_glyph_height, 14);
    EXPECT_EQ(con_cell_height, 14);
    EXPECT_EQ(vid_gtext.bytes_per_line, 80);
    EXPECT_EQ(vid_gtext_glyph(4, 3, 'Z'), 1);
    EXPECT_TRUE(cell_shows(4, 3, 'Z', 0x1F));

    vid_font_select(0, 1);
    EXPECT_EQ(pc_vga.font_select, select_before) << "no block select in graphics mode";
}

TEST_F(GtextTest, GlyphsTallerThanTheFontAreNotDrawn)
{
    // Mode 0Dh points INT 43h at the 8-line font; a start asking for 16-line
    // glyphs must not read past the end of that table.
    vid_reset();
    con_init();
    PcRegs r{.ax = 0x000D};
    pc_int10(r);
    ASSERT_EQ(pc_vga.int43_font, pc_rom_font(8));
    ASSERT_EQ(vid_gtext_init(320, 200, 16, 16, -1, 0), 1);
    vid_gtext_set_attr(0x1F);
    EXPECT_EQ(vid_gtext_glyph(0, 0, 0xFF), 0);
    vid_rom_font_8x8(0, 0);
    EXPECT_EQ(con_glyph_height, 8);
    EXPECT_EQ(vid_gtext.bytes_per_line, 40);
    EXPECT_EQ(vid_gtext_glyph(39, 24, 0xFF), 1);  // a blank glyph: background colour 1 only
    // Scan lines are 40 bytes apart on a 320-pixel page.
    for (int line = 0; line < 8; line++) {
        const size_t at = static_cast<size_t>(24 * 8 + line) * 40 + 39;
        EXPECT_EQ(pc_vga.planes[0][at], 0xFF) << "line " << line;
        EXPECT_EQ(pc_vga.planes[1][at], 0x00) << "line " << line;
    }
}

TEST_F(GtextTest, GlyphsTallerThanAProgramsOwnFontAreNotDrawn)
{
    // A program's own table installed with INT 10h AX=1121h holds 256 glyphs
    // of CX lines; 16-line cells must not read 16 lines per glyph from it.
    std::vector<uint8_t> table(256 * 2, 0xFF);
    PcRegs r{.ax = 0x1121, .cx = 2, .ptr = table.data()};
    pc_int10(r);
    ASSERT_EQ(pc_vga.int43_font, table.data());
    vid_gtext_set_attr(0x1E);
    EXPECT_EQ(vid_gtext_glyph(0, 0, 0xFF), 0);
    // Glyphs as tall as the table are drawn from it.
    r.ax = 0x1121;
    r.cx = 16;
    std::vector<uint8_t> tall(256 * 16, 0xFF);
    r.ptr = tall.data();
    pc_int10(r);
    EXPECT_EQ(vid_gtext_glyph(0, 0, 0xFF), 1);
    EXPECT_EQ(pixel(0, 15), 0x0E);
}

TEST_F(GtextTest, GraphicsControllerWriteAndReadModes)
{
    struct Case {
        const char* what;
        uint8_t mode, set_reset, enable, bit_mask, map_mask, data;
        uint8_t latch_fill;  // every plane holds this before the write
        uint8_t plane[4];    // each plane after
    };
    const Case cases[] = {
        {"mode 0 data to all planes", 0x00, 0x00, 0x00, 0xFF, 0x0F, 0xA5, 0x00, {0xA5, 0xA5, 0xA5, 0xA5}},
        {"mode 0 bit mask keeps latches", 0x00, 0x00, 0x00, 0x0F, 0x0F, 0xFF, 0xF0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"mode 0 set/reset planes 0 and 2", 0x00, 0x05, 0x0F, 0xFF, 0x0F, 0x3C, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
        {"mode 0 set/reset on plane 1 only", 0x00, 0x00, 0x02, 0xFF, 0x0F, 0x3C, 0xFF, {0x3C, 0x00, 0x3C, 0x3C}},
        {"mode 0 map mask planes 0 and 3", 0x00, 0x00, 0x00, 0xFF, 0x09, 0x11, 0x00, {0x11, 0x00, 0x00, 0x11}},
        {"mode 2 colour 6 under mask F0", 0x02, 0x00, 0x00, 0xF0, 0x0F, 0x06, 0x0F, {0x0F, 0xFF, 0xFF, 0x0F}},
        {"mode 1 latches copied", 0x01, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x5A, {0x5A, 0x5A, 0x5A, 0x5A}},
    };
    const uint16_t at = 1000;
    for (const Case& c : cases) {
        for (auto& p : pc_vga.planes) p[at] = c.latch_fill;
        pc_outw(0x3CE, static_cast<uint16_t>(c.mode << 8 | 5));
        pc_outw(0x3CE, static_cast<uint16_t>(c.set_reset << 8 | 0));
        pc_outw(0x3CE, static_cast<uint16_t>(c.enable << 8 | 1));
        pc_outw(0x3CE, static_cast<uint16_t>(c.bit_mask << 8 | 8));
        pc_outw(0x3C4, static_cast<uint16_t>(c.map_mask << 8 | 2));
        (void)pc_vmem_read(0xA000, at);
        pc_vmem_write(0xA000, at, c.data);
        for (int p = 0; p < 4; p++) EXPECT_EQ(pc_vga.planes[p][at], c.plane[p]) << c.what << ", plane " << p;
    }
    pc_outw(0x3C4, 0x0F02);

    // Read mode 0 gives the selected plane; read mode 1 compares colours.
    const uint8_t fill[4] = {0xF0, 0xCC, 0x00, 0xFF};
    for (int p = 0; p < 4; p++) pc_vga.planes[p][at] = fill[p];
    pc_outw(0x3CE, 0x0005);
    for (int p = 0; p < 4; p++) {
        pc_outw(0x3CE, static_cast<uint16_t>(p << 8 | 4));
        EXPECT_EQ(pc_vmem_read(0xA000, at), fill[p]) << "read map " << p;
    }
    pc_outw(0x3CE, 0x0805);                     // read mode 1
    pc_outw(0x3CE, 0x0B02);                     // colour 1011b
    pc_outw(0x3CE, 0x0F07);                     // all planes count
    EXPECT_EQ(pc_vmem_read(0xA000, at), 0xC0);  // pixels 0 and 1 are colour 1011b
    pc_outw(0x3CE, 0x0907);                     // planes 0 and 3 only
    EXPECT_EQ(pc_vmem_read(0xA000, at), 0xF0);
    pc_outw(0x3CE, 0x0007);  // no plane counts: everything matches
    EXPECT_EQ(pc_vmem_read(0xA000, at), 0xFF);
}

TEST_F(GtextTest, PictureOfTheGraphicsPage)
{
    // Leaves a picture in the build tree for a person to look at
    // (convert window_gtext_sample.ppm window_gtext_sample.png).
    Window w;
    ASSERT_EQ(wn_create(2, 1, 40, 12, 2, 1, &w), 0);
    w.title = " Graphics-mode text ";
    wn_push(&w);
    for (uint8_t a = 0; a < 16; a++) {
        w.attr = static_cast<uint8_t>(a << 4 | (15 - a));
        wn_puts("Colour ", &w);
    }
    Window v;
    ASSERT_EQ(wn_create(30, 8, 60, 20, 1, 1, &v), 0);
    v.attr = 0x1F;
    v.flags |= WN_WRAP;
    wn_push(&v);
    for (int c = 0; c < 256; c++)  // the whole font
        wn_putc(static_cast<uint8_t>(c), &v);
    vid_set_palette_reg(1, vid_rgb_to_ega(0, 1, 3));  // a lighter blue
    // This run's own file, put in place at the end: the suite runs this binary
    // twice at once (each test alone, and all of them shuffled).
    const std::string sample = std::string(KOV_BINARY_DIR) + "/window_gtext_sample.ppm";
    const std::string path = sample + "." + std::to_string(getpid());
    ASSERT_EQ(pc_vga_write_ppm(path.c_str(), 640, 480), 0);
    const std::string header = "P6\n640 480\n255\n";
    const std::string image = read_file(path);
    ASSERT_EQ(image.size(), header.size() + 640 * 480 * 3);
    ASSERT_EQ(image.substr(0, header.size()), header);
    // Every pixel is the colour its four plane bits select through the
    // palette, each gun's two bits as 0, 55h, AAh or FFh.
    auto rgb_at = [&](int x, int y) {
        const size_t at = header.size() + 3 * (static_cast<size_t>(y) * 640 + x);
        return (static_cast<uint8_t>(image[at]) << 16) | (static_cast<uint8_t>(image[at + 1]) << 8) |
               static_cast<uint8_t>(image[at + 2]);
    };
    auto ega_rgb = [](uint8_t ega) {
        auto gun = [ega](int two_thirds, int one_third) {
            return 0x55 * (2 * (ega >> two_thirds & 1) + (ega >> one_third & 1));
        };
        return gun(2, 5) << 16 | gun(1, 4) << 8 | gun(0, 3);
    };
    int wrong = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (rgb_at(x, y) != ega_rgb(pc_vga.palette[pixel(x, y)]) && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
    // What a person sees: the black screen outside the windows, the lighter
    // blue of v's background, the white of a letter on black in w.
    EXPECT_EQ(rgb_at(639, 479), 0x000000);
    EXPECT_EQ(rgb_at(31 * 8, 9 * 16), 0x0055FF) << "palette register 1 as set";
    bool white = false;
    for (int y = 2 * 16; y < 3 * 16; y++)
        for (int x = 3 * 8; x < 4 * 8; x++) white = white || rgb_at(x, y) == 0xFFFFFF;
    EXPECT_TRUE(white) << "the C of the first word, white on black";
    EXPECT_EQ(pc_vga_write_ppm(path.c_str(), 641, 480), -1);
    EXPECT_EQ(pc_vga_write_ppm(path.c_str(), 640, 900), -1);
    EXPECT_EQ(std::rename(path.c_str(), sample.c_str()), 0);
    wn_remove(&v);
    wn_remove(&w);
}

}  // namespace
