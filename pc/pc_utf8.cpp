// pc_utf8.cpp - decoding and encoding UTF-8.
#include "pc/pc_utf8.h"

int pc_utf8_decode(const unsigned char* s, size_t n, char32_t* c)
{
    // Lead bytes C0h and C1h could only start overlong two-byte forms, and F5h and above only
    // values past U+10FFFF, so they fall to the final branch and return 0.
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
        // least is the smallest value that needs this length: E0 80 80 builds 0, below 800h, so it
        // is rejected as overlong.
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; i++) {
        // A short buffer gives -1 only when every byte read so far is a continuation byte; the
        // range checks then wait for the full sequence.
        if (static_cast<size_t>(i) >= n)
            return -1;  // checked in full once the rest is there
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *c = value;
    return length;
}

void pc_utf8_append(char32_t c, std::string* out)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    // Example: U+00E9 is below 800h, so it becomes C0h|(E9h>>6) = C3h, then 80h|(E9h&3Fh) = A9h.
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
