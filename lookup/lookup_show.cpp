// lookup_show.cpp: results as text: the field labels, code page 437 into
// UTF-8, control bytes made visible.
#include "lookup/lookup_show.h"

#include <cstdio>

namespace lookup {

// Offsets and widths come from s_calldat itself, so a field of a delivered record is the width
// bytes at record + offset. The entry order here is the print order.
const LkpShowField LKP_SHOW_FIELDS[LKP_SHOW_FIELD_COUNT] = {
    {"Call", offsetof(s_calldat, Call), sizeof(s_calldat::Call)},
    {"Last name", offsetof(s_calldat, LastName), sizeof(s_calldat::LastName)},
    {"Suffix", offsetof(s_calldat, Suffix), sizeof(s_calldat::Suffix)},
    {"First name", offsetof(s_calldat, FirstName), sizeof(s_calldat::FirstName)},
    {"Initial", offsetof(s_calldat, Initial), sizeof(s_calldat::Initial)},
    {"Expires", offsetof(s_calldat, ExpDate), sizeof(s_calldat::ExpDate)},
    {"Born", offsetof(s_calldat, BirDate), sizeof(s_calldat::BirDate)},
    {"Address", offsetof(s_calldat, Addr), sizeof(s_calldat::Addr)},
    {"City", offsetof(s_calldat, City), sizeof(s_calldat::City)},
    {"State", offsetof(s_calldat, State), sizeof(s_calldat::State)},
    {"Zip", offsetof(s_calldat, Zip), sizeof(s_calldat::Zip)},
    {"Class", offsetof(s_calldat, LClass), sizeof(s_calldat::LClass)},
    {"Old call", offsetof(s_calldat, OldC), sizeof(s_calldat::OldC)},
};

namespace {

// Unicode code points of the bytes 80h to FFh of code page 437.
constexpr uint16_t CP437_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

// Bytes below 80h are returned as they are (41h gives 'A'). Higher bytes index the table from 0,
// so 82h reads entry 2, U+00E9.
uint32_t lkp_cp437_code_point(uint8_t b) { return b < 0x80 ? b : CP437_HIGH[b - 0x80]; }

std::string lkp_cp437_to_utf8(uint8_t b)
{
    uint32_t cp = lkp_cp437_code_point(b);
    std::string out;
    // Every code point in the table is below 10000h, so three UTF-8 bytes always suffice. Worked
    // example: U+00E9 is below 800h, so it becomes C0h|(E9h>>6) = C3h, then 80h|(E9h&3Fh) = A9h.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void lkp_show_bytes(const uint8_t* p, size_t n, std::string& out)
{
    for (size_t i = 0; i < n; ++i) {
        // Printable ASCII is copied as it is. 7Fh falls through to the escape branch, together
        // with 00h to 1Fh.
        if (p[i] >= 0x20 && p[i] < 0x7F) {
            out += static_cast<char>(p[i]);
        } else if (p[i] >= 0x80) {
            out += lkp_cp437_to_utf8(p[i]);
        } else {
            char hex[8];
            // A tab (09h) becomes the four characters \x09. The 8-byte buffer holds those four
            // plus the NUL.
            std::snprintf(hex, sizeof hex, "\\x%02X", p[i]);
            out += hex;
        }
    }
}

void lkp_show_text(const uint8_t* p, size_t n, std::string& out)
{
    // Stops at the first NUL, or at n when the field fills its whole width without one.
    size_t len = 0;
    while (len < n && p[len] != 0) ++len;
    lkp_show_bytes(p, len, out);
}

std::string lkp_show_message(const uint8_t* buf)
{
    size_t len = 0;
    while (len < LKP_RESULT_SIZE && buf[len] != 0) ++len;
    // Drops only one trailing line break, the one the two "Can't open" messages end with. A buffer
    // with no NUL in its 256 bytes is shown whole.
    if (len > 0 && buf[len - 1] == '\n')
        --len;
    std::string out;
    lkp_show_bytes(buf, len, out);
    return out;
}

}  // namespace lookup
