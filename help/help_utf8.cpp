// help_utf8.cpp - reading UTF-8 help text as code page 437.
#include "help/help_utf8.h"

#include <cstdint>
#include <cstring>

#include "pc/pc_cp437.h"
#include "pc/pc_utf8.h"

int hlp_utf8_pc_char(char32_t c)
{
    const int code = pc_cp437_from_unicode(c);
    // A c that is itself 09h to 0Dh passes, so the tab, line ends and form feed keep their
    // meaning; any other code point whose glyph sits there gives -1.
    if (code >= 0x09 && code <= 0x0D && c != static_cast<char32_t>(code))
        return -1;
    return code;
}

void hlp_utf8_test_feed(HlpUtf8Test* test, const unsigned char* bytes, size_t n)
{
    // Once a piece was invalid, later pieces are ignored and the result stays 0.
    if (test->invalid)
        return;
    size_t i = 0;
    // First complete a sequence the last piece cut.
    while (test->pending_length > 0 && i < n) {
        // The cut sequence grows one byte at a time; a negative length means it is still
        // incomplete, and 0 means it is damaged.
        test->pending[test->pending_length++] = bytes[i++];
        char32_t c = 0;
        const int length = pc_utf8_decode(test->pending, test->pending_length, &c);
        if (length == 0) {
            test->invalid = true;
            return;
        }
        if (length > 0) {
            test->multi_byte = true;
            test->pending_length = 0;
        }
    }
    while (i < n) {
        if (bytes[i] < 0x80) {  // the common case: ASCII, eight bytes at a time where it can
            uint64_t word;
            // The mask tests the top bit of all eight bytes; a word holding a byte of 80h or more
            // ends the fast loop, and the byte loop stops on that byte.
            while (i + 8 <= n && (std::memcpy(&word, bytes + i, sizeof word), (word & 0x8080808080808080ull) == 0))
                i += 8;
            while (i < n && bytes[i] < 0x80) i++;
            continue;
        }
        char32_t c = 0;
        const int length = pc_utf8_decode(bytes + i, n - i, &c);
        if (length == 0) {
            test->invalid = true;
            return;
        }
        if (length < 0) {
            // A sequence cut by the piece's end is kept so that the next feed completes it.
            test->pending_length = n - i;
            std::memcpy(test->pending, bytes + i, test->pending_length);
            return;
        }
        test->multi_byte = true;
        i += static_cast<size_t>(length);
    }
}

int hlp_utf8_test_result(const HlpUtf8Test* test)
{
    // A file of pure ASCII gives 0, since multi_byte is never set.
    return !test->invalid && test->pending_length == 0 && test->multi_byte ? 1 : 0;
}

static void note_unmapped(HlpUnmapped* unmapped, char32_t c)
{
    if (!unmapped)
        return;
    unmapped->count++;
    for (int i = 0; i < unmapped->kept; i++)
        if (unmapped->chars[i] == c)
            return;
    if (unmapped->kept < HLP_UTF8_UNMAPPED_MAX)
        unmapped->chars[unmapped->kept++] = c;
    else
        unmapped->more = true;
}

size_t hlp_utf8_to_pc(const unsigned char* raw, size_t n, char* out, size_t out_size, HlpUnmapped* unmapped)
{
    size_t written = 0;
    // The written + 1 < out_size test keeps room for the terminator; with out_size 1, only the
    // terminator is written.
    for (size_t i = 0; i < n && written + 1 < out_size;) {
        char32_t c = 0;
        const int length = pc_utf8_decode(raw + i, n - i, &c);
        if (length <= 0) {  // a damaged sequence: one "?" per byte
            out[written++] = '?';
            i++;
            continue;
        }
        i += static_cast<size_t>(length);
        // A one-byte character is copied as it is, so a tab or a line end passes unchanged.
        if (length == 1) {
            out[written++] = static_cast<char>(c);
            continue;
        }
        const int code = hlp_utf8_pc_char(c);
        if (code < 0)
            note_unmapped(unmapped, c);
        out[written++] = code < 0 ? '?' : static_cast<char>(code);
    }
    out[written] = '\0';
    return written;
}
