// help_utf8.h - help files written in UTF-8: the test that decides how a
// file is read, and turning UTF-8 text into the PC's character set.
#pragma once
#include <cstddef>
#include <cstdint>

// The PC character (code page 437) that shows c, or -1 when there is none.
// The glyphs of 09h to 0Dh count as none: in a help file those bytes are the
// tab, line ends and the form feed, and would not show as the glyph.
int hlp_utf8_pc_char(char32_t c);

// Incremental test of a whole file: feed it the file's bytes in pieces in
// order. The file is read as UTF-8 when every piece was valid, the last
// sequence is complete, and at least one character took more than one byte.
struct HlpUtf8Test {
    unsigned char pending[4];  // the start of a sequence cut by a piece's end
    size_t pending_length;
    bool invalid;
    bool multi_byte;
};
void hlp_utf8_test_feed(HlpUtf8Test* test, const unsigned char* bytes, size_t n);
// 1 when the bytes fed so far are read as UTF-8 (above), else 0.
int hlp_utf8_test_result(const HlpUtf8Test* test);

// Characters of one line that the PC does not have, in order of appearance,
// each once; at most HLP_UTF8_UNMAPPED_MAX are kept.
constexpr int HLP_UTF8_UNMAPPED_MAX = 16;
struct HlpUnmapped {
    int count;  // every such character, repeats included
    int kept;
    bool more;  // there were others than the kept ones
    char32_t chars[HLP_UTF8_UNMAPPED_MAX];
};

// Turns the n bytes of UTF-8 text at raw into PC characters in out, "?" for
// a character the PC does not have (noted in *unmapped when it is not null)
// and for each byte of a damaged sequence, then a terminator. Writes at most
// out_size - 1 characters (out_size >= 1); the rest is dropped. Returns the
// number of characters written.
size_t hlp_utf8_to_pc(const unsigned char* raw, size_t n, char* out, size_t out_size, HlpUnmapped* unmapped);
