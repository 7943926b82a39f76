// pc_cp437_test.cpp - the code page 437 table against the C library's own
// converter, and the glyphs of the control codes.
#include <gtest/gtest.h>

#include <iconv.h>
#include <set>

#include "pc/pc_cp437.h"

// Each code from 0x20 to 0xFF is fed to the C library's CP437 to UTF-32LE converter one byte at a
// time, and pc_cp437_to_unicode must give the same code point; codes below 0x20 are checked by
// glyph in the next test instead.
TEST(PcCp437, UpperHalfAgreesWithIconv)
{
    // iconv_open returns (iconv_t)-1 when the pair is not supported, so a C library without the
    // table skips the test rather than failing it.
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library has no CP437 converter";
    for (int code = 0x20; code < 0x100; ++code) {
        if (code == 0x7F)
            continue;  // DEL: the PC shows a house, the converter a control code
        char in = static_cast<char>(code);
        char* inp = &in;
        size_t inleft = 1;
        char32_t out = 0;
        char* outp = reinterpret_cast<char*>(&out);
        // Room for exactly one 4-byte UTF-32 unit, which is what a single CP437 byte converts to.
        size_t outleft = sizeof out;
        // iconv returns (size_t)-1 on failure; ASSERT stops at the first rejected code and prints
        // it in hex.
        ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<size_t>(-1)) << std::hex << code;
        EXPECT_EQ(static_cast<uint32_t>(pc_cp437_to_unicode(static_cast<uint8_t>(code))), static_cast<uint32_t>(out))
            << "code " << std::hex << code;
    }
    iconv_close(cd);
}

TEST(PcCp437, ControlCodesShowTheirGlyphs)
{
    struct Case {
        uint8_t code;
        char32_t glyph;
    };
    // Code 0x00 shows a blank, and 0x7F shows the house glyph; the last four entries come from the
    // upper half.
    const Case cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},
        {0x0F, U'☼'}, {0x10, U'►'}, {0x11, U'◄'}, {0x13, U'‼'}, {0x14, U'¶'}, {0x15, U'§'}, {0x18, U'↑'},
        {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1C, U'∟'}, {0x1E, U'▲'}, {0x1F, U'▼'}, {0x7F, U'⌂'},
        {0xC9, U'╔'}, {0xDA, U'┌'}, {0xB3, U'│'}, {0xDB, U'█'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(pc_cp437_to_unicode(c.code)), static_cast<uint32_t>(c.glyph))
            << "code " << std::hex << int(c.code);
}

TEST(PcCp437, EveryCodeHasItsOwnPrintableGlyph)
{
    // A glyph already in the set makes insert return false, so any two codes sharing a glyph fail;
    // code 0 is left out because its blank is also the glyph of 0x20.
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        const char32_t g = pc_cp437_to_unicode(static_cast<uint8_t>(code));
        // No code from 1 to 255 may map to a C0 control, so every one can be printed.
        EXPECT_GE(static_cast<uint32_t>(g), 0x20u) << "code " << std::hex << code;
        EXPECT_TRUE(seen.insert(g).second) << "code " << std::hex << code << " repeats a glyph";
    }
}

TEST(PcCp437, AsciiStandInsKeepBoxesReadable)
{
    EXPECT_EQ(pc_cp437_to_ascii('A'), 'A');
    EXPECT_EQ(pc_cp437_to_ascii(0xC9), '+');
    EXPECT_EQ(pc_cp437_to_ascii(0xCD), '-');
    EXPECT_EQ(pc_cp437_to_ascii(0xBA), '|');
    EXPECT_EQ(pc_cp437_to_ascii(0x00), ' ');
    // The check covers all 256 codes, 0x00 and 0x7F included: each must give a printable ASCII
    // character from 0x20 to 0x7E.
    for (int code = 0; code < 256; ++code) {
        const char c = pc_cp437_to_ascii(static_cast<uint8_t>(code));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << std::hex << code;
    }
}

// The round trip starts at 1 because code 0's blank maps back to 0x20, not 0.
TEST(PcCp437, ReverseLookupFindsTheCodeOfEveryGlyph)
{
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(pc_cp437_from_unicode(pc_cp437_to_unicode(static_cast<uint8_t>(code))), code)
            << "code " << std::hex << code;
    EXPECT_EQ(pc_cp437_from_unicode(U'\0'), 0) << "ASCII is itself";
    EXPECT_EQ(pc_cp437_from_unicode(U'~'), '~');
    EXPECT_EQ(pc_cp437_from_unicode(U'\u00A0'), 0xFF) << "no-break space";
    // Characters with no CP437 code give -1, including 0x110000, which lies past the end of
    // Unicode.
    for (char32_t none : {U'\u20AC', U'\u00A4', U'\u4E2D', U'\U0001F600', char32_t{0x110000}})
        EXPECT_EQ(pc_cp437_from_unicode(none), -1) << std::hex << static_cast<uint32_t>(none);
}
