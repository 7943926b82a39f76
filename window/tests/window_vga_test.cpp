// window_vga_test.cpp - palette registers and EGA colours, blink and line
// graphics, font block select, fonts from ROM and from files (bad files
// included), and the character generator services behind them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dosfile/dosfile.h"
#include "pc/pc_video.h"
#include "testing/scratch_dir.h"
#include "window/tests/window_test_support.h"
#include "window/window_vga.h"

namespace {

// Adds a scratch directory to the started PC of WindowTest, so every font file these tests write
// or remove lies under one directory.
class VgaTest : public WindowTest {
protected:
    ScratchDir scratch{"window_vga"};
    // Joins name onto the scratch directory without creating anything, which is how the
    // missing-file case gets a path to a file that does not exist.
    std::string temp_path(const std::string& name) const { return scratch / name; }
    // Writes length bytes where byte i is i * 7 + 1 (wrapping at 256), so the first byte is 1 and
    // the last byte depends on the length. The stream closes when the function returns, so the
    // bytes are in the file before the caller reads it.
    std::string write_pattern_file(const std::string& name, size_t length) const
    {
        std::string path = temp_path(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < length; i++) out.put(static_cast<char>(i * 7 + 1));
        return path;
    }
};

// The cases show each channel level adding its own bits: red 2 gives 0x04, green 1 gives 0x10, so
// (2, 1, 0) gives 0x04 + 0x10 = 0x14.
TEST_F(VgaTest, RgbToEgaAndBack)
{
    struct Case {
        int16_t r, g, b;
        uint8_t ega;
    };
    const Case cases[] = {
        {3, 3, 3, 0x3F}, {2, 0, 0, 0x04}, {1, 0, 0, 0x20}, {0, 2, 0, 0x02}, {0, 1, 0, 0x10},
        {0, 0, 2, 0x01}, {0, 0, 1, 0x08}, {2, 1, 0, 0x14}, {0, 0, 0, 0x00}, {1, 1, 1, 0x38},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vid_rgb_to_ega(c.r, c.g, c.b), c.ega) << "rgb " << c.r << c.g << c.b;
        int16_t r = -1, g = -1, b = -1;
        // The call's return value is compared with the blue level, so besides filling the three
        // outputs it also hands back b.
        EXPECT_EQ(vid_ega_to_rgb(c.ega, &r, &g, &b), c.b) << "ega " << int(c.ega);
        EXPECT_EQ(r, c.r) << "ega " << int(c.ega);
        EXPECT_EQ(g, c.g) << "ega " << int(c.ega);
        EXPECT_EQ(b, c.b) << "ega " << int(c.ega);
    }
    // All 64 six-bit values must survive the trip to levels and back, so no two EGA values share
    // one (r, g, b).
    for (int ega = 0; ega < 64; ega++) {
        int16_t r, g, b;
        vid_ega_to_rgb(static_cast<uint8_t>(ega), &r, &g, &b);
        EXPECT_EQ(vid_rgb_to_ega(r, g, b), ega);
    }
}

// Blink is bit 0x08 and line graphics bit 0x04 in the mode control register. Each call rewrites
// the whole register, so the other bit keeps its last setting: after line graphics on, blink off
// leaves 0x04. Any non-zero argument counts as on, as 7 gives 0x08. Palette register 16, the
// hardware value and vid_mode_control must agree after every step.
TEST_F(VgaTest, BlinkAndLineGraphicsWriteTheWholeModeControlRegister)
{
    struct Step {
        void (*call)(int16_t);
        int16_t on;
        uint8_t reg;
    };
    const Step steps[] = {
        {vid_set_blink, 0, 0x00}, {vid_set_blink, 1, 0x08},         {vid_set_line_graphics, 1, 0x0C},
        {vid_set_blink, 0, 0x04}, {vid_set_line_graphics, 0, 0x00}, {vid_set_blink, 7, 0x08},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.call(s.on);
        EXPECT_EQ(pc_vga.mode_control, s.reg) << "step " << n;
        EXPECT_EQ(vid_get_palette_reg(16), s.reg) << "step " << n;
        EXPECT_EQ(vid_mode_control, s.reg) << "step " << n;
        n++;
    }
}

TEST_F(VgaTest, PaletteRegistersAndShadows)
{
    // A single register write must reach both the hardware palette and the value read back.
    vid_set_palette_reg(6, 0x06);
    EXPECT_EQ(pc_vga.palette[6], 0x06);
    EXPECT_EQ(vid_get_palette_reg(6), 0x06);

    const uint8_t table[16] = {0x3F, 0x3E, 0x3D, 0x3C, 0x3B, 0x3A, 0x39, 0x38,
                               0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00};
    vid_set_palette(table);
    uint8_t back[16] = {};
    vid_get_palette(back);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(back[i], table[i]) << "register " << i;
        EXPECT_EQ(pc_vga.palette[i], table[i]) << "register " << i;
    }
}

// Index 16 is left out of the list because it is the mode control register, which is a valid
// index. Every other index outside 0..16 must read as 0 and change neither the shadow nor the
// hardware.
TEST_F(VgaTest, OutOfRangePaletteIndexesChangeNothing)
{
    const PcVga before = pc_vga;
    uint8_t shadow[VID_PALETTE_REGS];
    std::memcpy(shadow, vid_palette, sizeof shadow);
    for (int16_t index : {-1, 17, 18, 255, 1000, -32768}) {
        vid_set_palette_reg(index, 0x2A);
        EXPECT_EQ(vid_get_palette_reg(index), 0) << "index " << index;
    }
    EXPECT_EQ(std::memcmp(shadow, vid_palette, sizeof shadow), 0);
    EXPECT_EQ(std::memcmp(before.palette, pc_vga.palette, 16), 0);
    EXPECT_EQ(before.mode_control, pc_vga.mode_control);

    // The BIOS call itself: indexes it does not keep are ignored, values keep 6 bits.
    PcRegs r{.ax = 0x1000, .bx = pc_word(0xFF, 0x20)};
    // BL 0x20 names a register that is not kept, so the write has no effect. BL 3 with BH 0xFF
    // then stores only the low six bits, giving 0x3F.
    pc_int10(r);
    EXPECT_EQ(std::memcmp(before.palette, pc_vga.palette, 16), 0);
    r.bx = pc_word(0xFF, 0x03);
    pc_int10(r);
    EXPECT_EQ(pc_vga.palette[3], 0x3F);
}

TEST_F(VgaTest, PaletteBiosCalls)
{
    uint8_t table[17];
    for (int i = 0; i < 17; i++) table[i] = static_cast<uint8_t>(0x40 + i);  // bit 6 is not kept
    // Function 1002h loads sixteen registers and the overscan byte from the table. Each entry 0x40
    // + i comes back as i once bit 6 is dropped.
    PcRegs r{.ax = 0x1002, .ptr = table};
    pc_int10(r);
    for (int i = 0; i < 16; i++) EXPECT_EQ(pc_vga.palette[i], i) << "register " << i;
    // Function 1007h reads register BL into BH.
    r = PcRegs{.ax = 0x1007, .bx = 0x0005};
    pc_int10(r);
    EXPECT_EQ(pc_hi(r.bx), 5);
    uint8_t back[17];
    std::memset(back, 0xEE, sizeof back);
    // Function 1009h fills 17 bytes. The 0xEE fill shows that byte 16 is written: it reads 0 even
    // though the table sent 0x50.
    r = PcRegs{.ax = 0x1009, .ptr = back};
    pc_int10(r);
    EXPECT_EQ(back[15], 15);
    EXPECT_EQ(back[16], 0) << "overscan";
    struct Step {
        uint8_t bl;
        uint8_t mode_control;
    };
    // Starting from 0x0C, BL 0 clears the blink bit and BL 1 sets it. BL 2 also sets it here, and
    // the line graphics bit 0x04 stays through every step.
    pc_vga.mode_control = 0x0C;
    for (Step s : {Step{0, 0x04}, Step{1, 0x0C}, Step{2, 0x0C}, Step{0, 0x04}}) {
        r = PcRegs{.ax = 0x1003, .bx = s.bl};
        pc_int10(r);
        EXPECT_EQ(pc_vga.mode_control, s.mode_control) << "BL " << int(s.bl);
    }
}

TEST_F(VgaTest, FontSelectBlockValues)
{
    struct Case {
        int16_t a, b;
        uint8_t bl;
    };
    // Block A goes to bits 0-1 plus bit 4, and block B to bits 2-3 plus bit 5. For example, (6, 2)
    // gives 0x02 + 0x10 from A and 0x08 from B, so 0x1A. (9, 8) masks to (1, 0), so 0x01.
    const Case cases[] = {
        {0, 1, 0x04}, {4, 5, 0x34}, {0, 0, 0x00}, {3, 4, 0x23},
        {7, 7, 0x3F}, {6, 2, 0x1A}, {9, 8, 0x01},  // only the low three bits of each block count
    };
    for (const Case& c : cases) {
        vid_font_select(c.a, c.b);
        EXPECT_EQ(pc_vga.font_select, c.bl) << "blocks " << c.a << ", " << c.b;
    }
}

TEST_F(VgaTest, FontFileHeightsAndBadFiles)
{
    struct Case {
        const char* name;
        long length;
        size_t buffer;
        int16_t height;
    };
    // The height is length / 256. A file is accepted only when its length is a non-zero multiple
    // of 256, gives 1..32 lines and fits the buffer: 4097 and 300 are not multiples, 8448 exceeds
    // 8192, 4096 exceeds 4095, and 33 * 256 gives 33 lines.
    const Case cases[] = {
        {"16.fnt", 4096, 8192, 16},
        {"14.fnt", 14 * 256, 8192, 14},
        {"8.fnt", 2048, 2048, 8},
        {"32.fnt", 8192, 8192, 32},
        {"1.fnt", 256, 8192, 1},
        {"empty.fnt", 0, 8192, 0},
        {"odd.fnt", 4097, 8192, 0},
        {"short.fnt", 300, 8192, 0},
        {"toolong.fnt", 8192 + 256, 8192, 0},  // longer than the buffer: refused
        {"toolong2.fnt", 4096, 4095, 0},
        {"tall.fnt", 33 * 256, 33 * 256, 0},  // more lines than a glyph can have
        {"missing.fnt", -1, 8192, 0},
    };
    for (const Case& c : cases) {
        // A negative length means no file is written, so the load meets a path that does not
        // exist.
        std::string path =
            c.length >= 0 ? write_pattern_file(c.name, static_cast<size_t>(c.length)) : temp_path(c.name);
        // The buffer is exactly as large as the caller says, so a read past it shows under ASan.
        std::vector<uint8_t> buffer(c.buffer, 0xEE);
        EXPECT_EQ(vid_font_load_file(buffer.data(), buffer.size(), path.c_str()), c.height) << c.name;
        if (c.height == 0) {
            bool untouched = true;
            for (uint8_t b : buffer) untouched = untouched && b == 0xEE;
            EXPECT_TRUE(untouched) << c.name << ": a refused file leaves the buffer as it was";
        } else {
            // The pattern's first byte is 1 and its last is ((length - 1) * 7 + 1) mod 256. These
            // prove the whole file was copied to the start of the buffer.
            EXPECT_EQ(buffer[0], 1);
            EXPECT_EQ(buffer[static_cast<size_t>(c.length) - 1], static_cast<uint8_t>((c.length - 1) * 7 + 1));
        }
        std::remove(path.c_str());
    }
    uint8_t buffer[256];
    // A directory path exists but is not a font file, so it must also return 0.
    EXPECT_EQ(vid_font_load_file(buffer, sizeof buffer, scratch.path.c_str()), 0) << "a directory";
    std::string fifo = temp_path("pipe.fnt");
    // Opening a FIFO for reading blocks until a writer appears. The expectation therefore relies
    // on the loader refusing the path without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(vid_font_load_file(buffer, sizeof buffer, fifo.c_str()), 0) << "a pipe is refused, not waited on";
    std::remove(fifo.c_str());
}

TEST_F(VgaTest, FontSaveAndLoadRoundTrip)
{
    std::vector<uint8_t> font(14 * 256);
    for (size_t i = 0; i < font.size(); i++) font[i] = static_cast<uint8_t>(i * 13);
    std::string path = temp_path("saved.fnt");
    // A save returns 1 on success and 0 on failure. Height 14 writes 14 * 256 bytes.
    EXPECT_EQ(vid_font_save_file(font.data(), path.c_str(), 14), 1);
    std::vector<uint8_t> back(8192);
    EXPECT_EQ(vid_font_load_file(back.data(), back.size(), path.c_str()), 14);
    EXPECT_TRUE(std::equal(font.begin(), font.end(), back.begin()));
    // Saving again truncates: a shorter font leaves no bytes of the longer one.
    EXPECT_EQ(vid_font_save_file(font.data(), path.c_str(), 8), 1);
    // Reading back height 8 rather than 14 proves the second save truncated the file to 2048
    // bytes.
    EXPECT_EQ(vid_font_load_file(back.data(), back.size(), path.c_str()), 8);
    std::remove(path.c_str());

    // Heights 0 and 33 lie outside the 1..32 range a load accepts. A directory that does not exist
    // makes the open fail.
    EXPECT_EQ(vid_font_save_file(font.data(), path.c_str(), 0), 0);
    EXPECT_EQ(vid_font_save_file(font.data(), path.c_str(), 33), 0);
    EXPECT_EQ(vid_font_save_file(font.data(), "/nonexistent-dir/x.fnt", 14), 0);
}

// The font files go through the file layer: its failures, short reads and
// names in another case reach the font calls as they reach any reader.
namespace font_int24 {
int calls = 0;
uint16_t code = 0;
// Counts calls and keeps the last error code for the cases to check. Its return value 0 is passed
// back to the file layer.
int handler(uint16_t, uint16_t errcode, const uint8_t*)
{
    ++calls;
    code = errcode;
    return 0;
}
}  // namespace font_int24

TEST_F(VgaTest, FontFileFailuresShortReadsAndNamesInAnyCase)
{
    std::vector<uint8_t> font(16 * 256);
    for (size_t i = 0; i < font.size(); i++) font[i] = static_cast<uint8_t>(i * 5 + 3);
    const std::string lower = temp_path("case.fnt");
    const std::string upper = temp_path("CASE.FNT");
    // The file is saved under a lower-case name and then reached through an upper-case one.
    ASSERT_EQ(vid_font_save_file(font.data(), lower.c_str(), 16), 1);
    std::vector<uint8_t> back(8192, 0);

    // Named in another case: the same file is read, and saved over.
    EXPECT_EQ(vid_font_load_file(back.data(), back.size(), upper.c_str()), 16);
    EXPECT_TRUE(std::equal(font.begin(), font.end(), back.begin()));
    // Saving under the other case writes over the existing file, as the stat calls below show:
    // only the lower-case name exists, and it holds 8 * 256 bytes.
    EXPECT_EQ(vid_font_save_file(font.data(), upper.c_str(), 8), 1);
    struct stat st;
    EXPECT_NE(::stat(upper.c_str(), &st), 0) << "no second file beside the first";
    ASSERT_EQ(::stat(lower.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 8 * 256);

    struct Case {
        const char* what;
        DosOp op;  // fails once with err, or a short read when err is 0
        int err;
        int handler_calls;
        uint16_t code;
    } cases[] = {
        {"device error on the read", DOS_OP_READ, EIO, 1, 0x0B},
        {"read stops short", DOS_OP_READ, 0, 0, 0},
        {"open refused", DOS_OP_OPEN, EACCES, 0, 0},
        {"device gone at the open", DOS_OP_OPEN, ENXIO, 1, 0x01},
    };
    for (const Case& c : cases) {
        // Resets the file layer and re-registers the handler for each case, so a fault or count
        // from the previous case cannot carry over.
        dos_reset();
        dos_harderr(font_int24::handler);
        font_int24::calls = 0;
        if (c.err != 0)
            dos_test_fail(c.op, 1, c.err);
        else
            dos_test_short_read(1, 1000);
        // Every failure or short read makes the load return 0. Only EIO and ENXIO reach the
        // handler, with codes 0x0B and 0x01; EACCES does not reach it.
        EXPECT_EQ(vid_font_load_file(back.data(), back.size(), lower.c_str()), 0) << c.what;
        EXPECT_EQ(font_int24::calls, c.handler_calls) << c.what;
        if (c.handler_calls != 0) {
            EXPECT_EQ(font_int24::code, c.code) << c.what;
        }
    }

    // A save whose write fails leaves no partial file behind; the handler hears of it.
    dos_reset();
    dos_harderr(font_int24::handler);
    font_int24::calls = 0;
    const std::string fresh = temp_path("fresh.fnt");
    // The first write fails with EIO. The save must then return 0, remove the file it created, and
    // report code 0x0A to the handler once.
    dos_test_fail(DOS_OP_WRITE, 1, EIO);
    EXPECT_EQ(vid_font_save_file(font.data(), fresh.c_str(), 16), 0);
    EXPECT_NE(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(font_int24::calls, 1);
    EXPECT_EQ(font_int24::code, 0x0A);
    // Resets the file layer again at the end of the test.
    dos_reset();
    std::remove(lower.c_str());
}

TEST_F(VgaTest, UserFontGoesIntoTheMaskedBlock)
{
    const uint8_t glyphs[2 * 8] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const uint8_t rows_before = pc_vga.rows;
    // The block is masked to three bits, so 9 becomes 1. Glyphs sit 32 bytes apart in a block, so
    // 'A' starts at 'A' * 32. Only the first 8 bytes of each slot are filled and 'C' stays 0.
    vid_font_load(glyphs, 9, 'A', 2, 8, 0);  // block 9 is block 1
    EXPECT_EQ(pc_vga.font_height[1], 8);
    EXPECT_EQ(std::memcmp(&pc_vga.font[1]['A' * 32], glyphs, 8), 0);
    EXPECT_EQ(std::memcmp(&pc_vga.font[1]['B' * 32], glyphs + 8, 8), 0);
    EXPECT_EQ(pc_vga.font[1]['C' * 32], 0);
    // With the last argument 0, the character height stays at 16.
    EXPECT_EQ(pc_vga.char_height, 16) << "no recalculation asked";

    // Last argument 1 sets the character height to the font's 8 lines, but the row count stays as
    // the terminal set it.
    vid_font_load(glyphs, 2, 0, 1, 8, 1);
    EXPECT_EQ(pc_vga.char_height, 8);
    EXPECT_EQ(pc_vga.rows, rows_before) << "the terminal fixes the row count";

    // A count running past glyph 255 and an impossible height stay inside the block.
    std::vector<uint8_t> many(300 * 8, 0x5A);
    // Starting at 250, only glyphs 250..255 are written, out of the 300 asked for. Glyph 249 stays
    // 0 and nothing goes past the block.
    vid_font_load(many.data(), 3, 250, 300, 8, 0);
    EXPECT_EQ(pc_vga.font[3][255 * 32], 0x5A);
    EXPECT_EQ(pc_vga.font[3][249 * 32], 0);
    vid_font_load(many.data(), 4, 0, 1, 40, 0);
    EXPECT_EQ(pc_vga.font_height[4], 0) << "height 40 refused";
}

// ROM fonts are packed at height bytes per glyph but stored 32 bytes apart in a block. Hence the
// comparison of rom + 'A' * height with font[block]['A' * 32].
TEST_F(VgaTest, RomFontsIntoBlocksAndFontInfo)
{
    struct Case {
        void (*load)(int16_t, int16_t);
        int height;
        int16_t block;
        int16_t selector;
    };
    const Case cases[] = {
        {vid_rom_font_8x8, 8, 1, 3},
        {vid_rom_font_8x14, 14, 2, 2},
        {vid_rom_font_8x16, 16, 5, 6},
    };
    for (const Case& c : cases) {
        c.load(c.block, 1);
        const uint8_t* rom = pc_rom_font(c.height);
        ASSERT_NE(rom, nullptr);
        EXPECT_EQ(pc_vga.font_height[c.block], c.height);
        EXPECT_EQ(std::memcmp(&pc_vga.font[c.block]['A' * 32], rom + 'A' * c.height, c.height), 0) << c.height;
        EXPECT_EQ(pc_vga.char_height, c.height);
        int16_t bytes = 0, last_row = 0;
        // Selectors 3, 2 and 6 answer the ROM 8x8, 8x14 and 8x16 tables. The call also reports
        // bytes per glyph and the screen's last row.
        EXPECT_EQ(vid_font_info(c.selector, &bytes, &last_row), rom) << "selector " << c.selector;
        EXPECT_EQ(bytes, c.height);
        EXPECT_EQ(last_row, con_rows - 1);
    }
    int16_t bytes = 0;
    // Selector 4 points at the upper half of the 8x8 table, 128 glyphs of 8 bytes in. The null
    // outputs are accepted, and selector 99 answers null.
    EXPECT_EQ(vid_font_info(4, &bytes, nullptr), pc_rom_font(8) + 128 * 8);
    EXPECT_EQ(vid_font_info(99, nullptr, nullptr), nullptr);
}

TEST_F(VgaTest, FontInfoPointerSelectors)
{
    // Selectors 0 and 1 answer the INT 1Fh and INT 43h pointers as they stand.
    std::vector<uint8_t> upper(128 * 8, 0x3C);
    // Function 1120h sets the INT 1Fh table that selector 0 returns.
    PcRegs r{.ax = 0x1120, .ptr = upper.data()};
    pc_int10(r);
    r = PcRegs{.ax = 0x1122};  // graphics font: ROM 8x14
    pc_int10(r);
    int16_t bytes = 0;
    EXPECT_EQ(vid_font_info(0, nullptr, nullptr), upper.data());
    EXPECT_EQ(vid_font_info(1, &bytes, nullptr), pc_rom_font(14));
    EXPECT_EQ(bytes, 14);
    // The 9-dot alternate lists are empty here: they end at once with character 0.
    for (int16_t selector : {5, 7}) {
        // Each of these lists starts with 0, which the test's own comment reads as an empty list.
        const uint8_t* list = vid_font_info(selector, nullptr, nullptr);
        ASSERT_NE(list, nullptr) << "selector " << selector;
        EXPECT_EQ(list[0], 0) << "selector " << selector;
    }
}

// The built-in fonts are generated data: check shapes whose code page 437
// position is unmistakable, in all three heights.
TEST_F(VgaTest, RomFontGlyphShapes)
{
    for (int h : {8, 14, 16}) {
        const uint8_t* f = pc_rom_font(h);
        ASSERT_NE(f, nullptr);
        // ROM glyphs are packed, so glyph ch starts at ch * h.
        auto glyph = [&](int ch) { return f + ch * h; };
        auto count_bits = [&](int ch) {
            int n = 0;
            for (int i = 0; i < h; i++) n += __builtin_popcount(glyph(ch)[i]);
            return n;
        };
        SCOPED_TRACE(testing::Message() << "height " << h);
        EXPECT_EQ(count_bits(0x00), 0);
        EXPECT_EQ(count_bits(0x20), 0);
        // A full block lights all 8 bits of every line, so 8 * h bits.
        EXPECT_EQ(count_bits(0xDB), 8 * h) << "full block";
        for (int i = 0; i < h; i++) {
            EXPECT_EQ(glyph(0xDD)[i], 0xF0) << "left half block, line " << i;
            EXPECT_EQ(glyph(0xDE)[i], 0x0F) << "right half block, line " << i;
        }
        EXPECT_EQ(glyph(0xDF)[0], 0xFF) << "upper half block";
        EXPECT_EQ(glyph(0xDC)[h - 1], 0xFF) << "lower half block";
        EXPECT_EQ(glyph(0xDF)[h - 1], 0x00);
        int full_lines = 0;
        for (int i = 0; i < h; i++) full_lines += glyph(0xC4)[i] == 0xFF;
        EXPECT_GE(full_lines, 1) << "box-drawing horizontal line spans the cell";
        for (int ch : {0x01, 0x03, 0x10, 0x7F, 0x41, 0x80, 0xB0, 0xE0, 0xFB, 0xFE})
            EXPECT_GT(count_bits(ch), 0) << "glyph " << ch;
        EXPECT_GT(count_bits(0xB2), count_bits(0xB1)) << "dark shade over medium shade";
        EXPECT_GT(count_bits(0xB1), count_bits(0xB0)) << "medium shade over light shade";
        EXPECT_NE(std::memcmp(glyph('A'), glyph('B'), h), 0);
    }
    // Only heights 8, 14 and 16 have ROM tables.
    EXPECT_EQ(pc_rom_font(9), nullptr);
}

TEST_F(VgaTest, FontFileIntoBlockOneForBrightCharacters)
{
    // What the help markup's FONT command does with a file.
    std::vector<uint8_t> font(14 * 256);
    for (size_t i = 0; i < font.size(); i++) font[i] = static_cast<uint8_t>(i);
    std::string path = temp_path("font14.fnt");
    ASSERT_EQ(vid_font_save_file(font.data(), path.c_str(), 14), 1);
    std::vector<uint8_t> buffer(8192);
    int16_t h = vid_font_load_file(buffer.data(), buffer.size(), path.c_str());
    ASSERT_EQ(h, 14);
    // Loads all 256 glyphs into block 1 at the file's height. Selecting blocks (0, 1) gives 0x04,
    // as FontSelectBlockValues traces.
    vid_font_load(buffer.data(), 1, 0, 256, h, 0);
    vid_font_select(0, 1);
    EXPECT_EQ(pc_vga.font_select, 0x04);
    EXPECT_EQ(pc_vga.font_height[1], 14);
    // Glyph 200 sits at 200 * 14 in the packed file and at 200 * 32 in the block.
    EXPECT_EQ(std::memcmp(&pc_vga.font[1][200 * 32], &font[200 * 14], 14), 0);
    std::remove(path.c_str());
}

TEST_F(VgaTest, CharacterGeneratorCallsStayInsideTheTables)
{
    // Hostile register values straight at the BIOS: nothing outside the tables is touched (ASan).
    std::vector<uint8_t> src(256 * 255, 0x77);
    // AX 1100h with BH 255 bytes a glyph, BL 0xFF for the block, and CX and DX at 0xFFFF. The
    // expectation shows the write landing in block 7, on the last byte of glyph 255's 32-byte
    // slot.
    PcRegs r{.ax = 0x1100,
             .bx = pc_word(255, 0xFF),
             .cx = 0xFFFF,
             .dx = 0xFFFF,
             .ptr = src.data()};  // 255 bytes a glyph, block 255
    pc_int10(r);
    EXPECT_EQ(pc_vga.font[7][255 * 32 + 31], 0x77);
    // BH 0 asks for a glyph height of 0, so block 1 keeps font_height 0.
    r = PcRegs{.ax = 0x1110, .bx = pc_word(0, 1), .cx = 1, .ptr = src.data()};  // height 0 loads nothing
    pc_int10(r);
    EXPECT_EQ(pc_vga.font_height[1], 0);
    const uint8_t* int43 = pc_vga.int43_font;
    // AX 1121h with no table pointer must leave the INT 43h font pointer as it was.
    r = PcRegs{.ax = 0x1121, .cx = 16};  // graphics font with no table: ignored
    pc_int10(r);
    EXPECT_EQ(pc_vga.int43_font, int43);
    // BL 0xFF through function 1103h keeps only the six select bits, giving 0x3F.
    r = PcRegs{.ax = 0x1103, .bx = 0xFF};
    pc_int10(r);
    EXPECT_EQ(pc_vga.font_select, 0x3F);
}

}  // namespace
