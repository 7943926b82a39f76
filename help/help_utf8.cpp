// help_utf8.cpp - reading UTF-8 help text as code page 437.
#include "help/help_utf8.h"

#include <cstring>

#include "pc/pc_cp437.h"

int hlp_utf8_decode(const unsigned char* s, size_t n, char32_t* c)
{
    const unsigned char lead = s[0];
    int length;
    char32_t value;
    char32_t least;
    if (lead < 0x80) {
        *c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; i++) {
        if (static_cast<size_t>(i) >= n)
            return -1;   // checked in full once the rest is there
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *c = value;
    return length;
}

int hlp_utf8_pc_char(char32_t c)
{
    const int code = pc_cp437_from_unicode(c);
    if (code >= 0x09 && code <= 0x0D && c != static_cast<char32_t>(code))
        return -1;
    return code;
}

void hlp_utf8_test_feed(HlpUtf8Test* test, const unsigned char* bytes, size_t n)
{
    if (test->invalid)
        return;
    size_t i = 0;
    // First complete a sequence the last piece cut.
    while (test->pending_length > 0 && i < n) {
        test->pending[test->pending_length++] = bytes[i++];
        char32_t c = 0;
        const int length = hlp_utf8_decode(test->pending, test->pending_length, &c);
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
        if (bytes[i] < 0x80) {   // the common case, one byte at a time
            i++;
            continue;
        }
        char32_t c = 0;
        const int length = hlp_utf8_decode(bytes + i, n - i, &c);
        if (length == 0) {
            test->invalid = true;
            return;
        }
        if (length < 0) {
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

size_t hlp_utf8_to_pc(const unsigned char* raw, size_t n, char* out, size_t out_size,
                      HlpUnmapped* unmapped)
{
    size_t written = 0;
    for (size_t i = 0; i < n && written + 1 < out_size;) {
        char32_t c = 0;
        const int length = hlp_utf8_decode(raw + i, n - i, &c);
        if (length <= 0) {   // a damaged sequence: one "?" per byte
            out[written++] = '?';
            i++;
            continue;
        }
        i += static_cast<size_t>(length);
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
