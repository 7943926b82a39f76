// dbbuild_text.cpp: text between the input files (UTF-8) and the table's
// character set, code page 437 (the PC's), which the table's header names.
#include "dbbuild/dbbuild.h"
#include "lookup/lookup_show.h"

namespace {

// The code page 437 byte of code point cp, or 0 when it has none.
uint8_t cp437_byte(uint32_t cp)
{
    if (cp >= 0x20 && cp < 0x7F)
        return static_cast<uint8_t>(cp);
    for (int b = 0x80; b <= 0xFF; ++b)
        if (lookup::lkp_cp437_code_point(static_cast<uint8_t>(b)) == cp)
            return static_cast<uint8_t>(b);
    return 0;
}

// Decodes one UTF-8 sequence at s[i]: the code point, and i moved past it.
// A byte that does not start a well-formed, shortest-form sequence is taken
// alone and gives 0xFFFFFFFF.
uint32_t next_code_point(const std::string& s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int more;
    uint32_t cp, min;
    if (c >= 0xC2 && c <= 0xDF)
        more = 1, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        more = 2, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        more = 3, cp = c & 0x07, min = 0x10000;
    else
        return 0xFFFFFFFF;
    size_t j = i;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFFFFFF;
    i = j;
    return cp;
}

}  // namespace

std::string dbb_to_cp437(const std::string& text, size_t* replaced)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint8_t b = cp437_byte(next_code_point(text, i));
        if (b == 0) {
            b = '?';
            if (replaced)
                ++*replaced;
        }
        out += static_cast<char>(b);
    }
    return out;
}

std::string dbb_cp437_to_utf8(uint8_t b) { return lookup::lkp_cp437_to_utf8(b); }

bool dbb_has_control(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}
