// help_utf8.cpp - reading UTF-8 help text as code page 437.
#include "help/help_utf8.h"

#include <cstddef>
#include <cstdint>

#include "pc/pc_cp437.h"

namespace {

// The length of the UTF-8 sequence at s and its character, or 0 when s holds
// no well-formed sequence (overlong forms, surrogates and values past
// U+10FFFF included).
int decode(const unsigned char* s, char32_t* c)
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
        if ((s[i] & 0xC0) != 0x80)
            return 0;   // also stops at the terminator
        value = (value << 6) | (s[i] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *c = value;
    return length;
}

char to_cp437(char32_t c)
{
    const int code = pc_cp437_from_unicode(c);
    return code < 0 ? '?' : static_cast<char>(code);
}

}  // namespace

int hlp_utf8_to_cp437(char* line)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(line);
    bool multi_byte = false;
    for (size_t i = 0; s[i];) {
        char32_t c = 0;
        const int length = decode(s + i, &c);
        if (length == 0)
            return 0;
        multi_byte = multi_byte || length > 1;
        i += static_cast<size_t>(length);
    }
    if (!multi_byte)
        return 0;
    size_t out = 0;
    for (size_t i = 0; s[i];) {
        char32_t c = 0;
        const int length = decode(s + i, &c);
        line[out++] = length == 1 ? static_cast<char>(c) : to_cp437(c);
        i += static_cast<size_t>(length);
    }
    line[out] = '\0';
    return 1;
}
