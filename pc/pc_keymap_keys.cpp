// pc_keymap_keys.cpp - what each key and character of the terminal is as a
// BIOS key word: the tables of the PC keyboard and the library's key codes.
//
// Cursor and function keys are one table of the four words a PC gives for
// them (plain, with Shift, with Ctrl, with Alt); the library's fixed key
// codes, its extended capability names and the raw escape sequences that
// slip past it (a terminfo entry that lacks a key the terminal sends) all
// resolve through that table, so every route gives the same word.
#include <curses.h>

#include <cstring>

#include "pc/pc_cp437.h"
#include "pc/pc_keyboard.h"
#include "pc/pc_keymap.h"
#include "pc/pc_keymap_internal.h"

namespace keymap {

namespace {

// Scan codes of the words each key gives: plain, Shift, Ctrl, Alt (ASCII 0).
constexpr uint8_t kKeyScan[K_COUNT][4] = {
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0},  // Up, Down
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D},  // Left, Right
    {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},  // Home, End
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1},  // PgUp, PgDn
    {0x52, 0x52, 0x92, 0xA2}, {0x53, 0x53, 0x93, 0xA3},  // Ins, Del
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},  // F1, F2
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},  // F3, F4
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F5, F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},  // F7, F8
    {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},  // F9, F10
    {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F11, F12
};

constexpr uint8_t kModShift[4] = {0, PC_SHIFT_LEFT, PC_SHIFT_CTRL, PC_SHIFT_ALT};

// The library's fixed key codes.
struct FixedKey {
    int code;
    KeyId id;
    Mod mod;
};
const FixedKey kFixedKeys[] = {
    {KEY_UP, K_UP, M_PLAIN},       {KEY_DOWN, K_DOWN, M_PLAIN},  {KEY_LEFT, K_LEFT, M_PLAIN},
    {KEY_RIGHT, K_RIGHT, M_PLAIN}, {KEY_HOME, K_HOME, M_PLAIN},  {KEY_END, K_END, M_PLAIN},
    {KEY_PPAGE, K_PGUP, M_PLAIN},  {KEY_NPAGE, K_PGDN, M_PLAIN}, {KEY_IC, K_INS, M_PLAIN},
    {KEY_DC, K_DEL, M_PLAIN},      {KEY_A1, K_HOME, M_PLAIN},    {KEY_A3, K_PGUP, M_PLAIN},  // keypad corners
    {KEY_C1, K_END, M_PLAIN},      {KEY_C3, K_PGDN, M_PLAIN},    {KEY_SR, K_UP, M_SHIFT},
    {KEY_SF, K_DOWN, M_SHIFT},     {KEY_SLEFT, K_LEFT, M_SHIFT}, {KEY_SRIGHT, K_RIGHT, M_SHIFT},
    {KEY_SHOME, K_HOME, M_SHIFT},  {KEY_SEND, K_END, M_SHIFT},   {KEY_SPREVIOUS, K_PGUP, M_SHIFT},
    {KEY_SNEXT, K_PGDN, M_SHIFT},  {KEY_SIC, K_INS, M_SHIFT},    {KEY_SDC, K_DEL, M_SHIFT},
};

// Extended capability names: suffix 5/6 Ctrl (and Ctrl-Shift), 3/4/7 Alt
// combinations; kUP/kDN are the shifted arrows the standard set lacks.
struct NamedKey {
    const char* name;
    KeyId id;
    Mod mod;
};
const NamedKey kNamedKeys[] = {
    {"kUP5", K_UP, M_CTRL},    {"kDN5", K_DOWN, M_CTRL},   {"kLFT5", K_LEFT, M_CTRL}, {"kRIT5", K_RIGHT, M_CTRL},
    {"kHOM5", K_HOME, M_CTRL}, {"kEND5", K_END, M_CTRL},   {"kPRV5", K_PGUP, M_CTRL}, {"kNXT5", K_PGDN, M_CTRL},
    {"kIC5", K_INS, M_CTRL},   {"kDC5", K_DEL, M_CTRL},    {"kUP6", K_UP, M_CTRL},    {"kDN6", K_DOWN, M_CTRL},
    {"kLFT6", K_LEFT, M_CTRL}, {"kRIT6", K_RIGHT, M_CTRL}, {"kHOM6", K_HOME, M_CTRL}, {"kEND6", K_END, M_CTRL},
    {"kPRV6", K_PGUP, M_CTRL}, {"kNXT6", K_PGDN, M_CTRL},  {"kUP3", K_UP, M_ALT},     {"kDN3", K_DOWN, M_ALT},
    {"kLFT3", K_LEFT, M_ALT},  {"kRIT3", K_RIGHT, M_ALT},  {"kHOM3", K_HOME, M_ALT},  {"kEND3", K_END, M_ALT},
    {"kPRV3", K_PGUP, M_ALT},  {"kNXT3", K_PGDN, M_ALT},   {"kIC3", K_INS, M_ALT},    {"kDC3", K_DEL, M_ALT},
    {"kUP", K_UP, M_SHIFT},    {"kDN", K_DOWN, M_SHIFT},
};

// Scan codes of the printable characters on a US keyboard, from 20h; bit 7
// marks the characters typed with Shift.
constexpr uint8_t S = 0x80;
constexpr uint8_t kPrintable[95] = {
    0x39,     0x02 | S, 0x28 | S, 0x04 | S, 0x05 | S, 0x06 | S, 0x08 | S, 0x28,      //  !"#$%&'
    0x0A | S, 0x0B | S, 0x09 | S, 0x0D | S, 0x33,     0x0C,     0x34,     0x35,      // ()*+,-./
    0x0B,     0x02,     0x03,     0x04,     0x05,     0x06,     0x07,     0x08,      // 01234567
    0x09,     0x0A,     0x27 | S, 0x27,     0x33 | S, 0x0D,     0x34 | S, 0x35 | S,  // 89:;<=>?
    0x03 | S, 0x1E | S, 0x30 | S, 0x2E | S, 0x20 | S, 0x12 | S, 0x21 | S, 0x22 | S,  // @ABCDEFG
    0x23 | S, 0x17 | S, 0x24 | S, 0x25 | S, 0x26 | S, 0x32 | S, 0x31 | S, 0x18 | S,  // HIJKLMNO
    0x19 | S, 0x10 | S, 0x13 | S, 0x1F | S, 0x14 | S, 0x16 | S, 0x2F | S, 0x11 | S,  // PQRSTUVW
    0x2D | S, 0x15 | S, 0x2C | S, 0x1A,     0x2B,     0x1B,     0x07 | S, 0x0C | S,  // XYZ[\]^_
    0x29,     0x1E,     0x30,     0x2E,     0x20,     0x12,     0x21,     0x22,      // `abcdefg
    0x23,     0x17,     0x24,     0x25,     0x26,     0x32,     0x31,     0x18,      // hijklmno
    0x19,     0x10,     0x13,     0x1F,     0x14,     0x16,     0x2F,     0x11,      // pqrstuvw
    0x2D,     0x15,     0x2C,     0x1A | S, 0x2B | S, 0x1B | S, 0x29 | S,            // xyz{|}~
};

}  // namespace

PcKey key_word(KeyId id, Mod mod) { return PcKey{static_cast<uint16_t>(kKeyScan[id][mod] << 8), kModShift[mod]}; }

// Control characters: Ctrl-letters carry the letter's scan code; 08h, 09h,
// 0Ah, 0Dh are the Backspace, Tab, Ctrl-Enter and Enter keys.
PcKey control_key(uint32_t c)
{
    switch (c) {
    case 0x00: return {0x0300, PC_SHIFT_CTRL};  // Ctrl-@
    case 0x08: return {0x0E08, 0};
    case 0x09: return {0x0F09, 0};
    case 0x0A: return {0x1C0A, PC_SHIFT_CTRL};
    case 0x0D: return {0x1C0D, 0};
    case 0x1B: return {0x011B, 0};
    case 0x1C: return {0x2B1C, PC_SHIFT_CTRL};
    case 0x1D: return {0x1B1D, PC_SHIFT_CTRL};
    case 0x1E: return {0x071E, PC_SHIFT_CTRL};
    case 0x1F: return {0x0C1F, PC_SHIFT_CTRL};
    case 0x7F: return {0x0E08, 0};  // the Backspace key as ^?
    default: {
        uint8_t scan = kPrintable['a' + c - 1 - 0x20] & 0x7F;
        return {static_cast<uint16_t>(scan << 8 | c), PC_SHIFT_CTRL};
    }
    }
}

// A character typed without Alt; false when a PC keyboard cannot type it.
bool char_key(uint32_t c, PcKey* key)
{
    if (c < 0x20 || c == 0x7F) {
        *key = control_key(c);
        return true;
    }
    if (c < 0x7F) {
        uint8_t entry = kPrintable[c - 0x20];
        *key = PcKey{static_cast<uint16_t>((entry & 0x7F) << 8 | c),
                     static_cast<uint8_t>((entry & S) ? PC_SHIFT_LEFT : 0)};
        return true;
    }
    // Above ASCII a PC keyboard types the upper half of its character set.
    int code = pc_cp437_from_unicode(c);
    if (code < 0x80)
        return false;
    *key = PcKey{static_cast<uint16_t>(code), 0};  // typed as Alt+keypad: scan 0
    return true;
}

// A character typed with Alt (the terminal sent ESC before it).
bool alt_key(uint32_t c, PcKey* key)
{
    uint16_t word;
    if (c >= '1' && c <= '9')
        word = static_cast<uint16_t>((0x78 + c - '1') << 8);
    else if (c == '0' || c == ')')
        word = 0x8100;
    else if (c == '-' || c == '_')
        word = 0x8200;
    else if (c == '=' || c == '+')
        word = 0x8300;
    else if (c == ' ')
        word = 0x3920;
    else if (c > 0x20 && c < 0x7F) {
        uint8_t scan = kPrintable[c - 0x20] & 0x7F;
        if (scan >= 0x02 && scan <= 0x0A)  // shifted digits: Alt with that digit
            word = static_cast<uint16_t>((0x78 + scan - 0x02) << 8);
        else
            word = static_cast<uint16_t>(scan << 8);
    } else if (c == 0x7F || c == 0x08)
        word = 0x0E00;  // Alt-Backspace
    else if (c == 0x09)
        word = 0xA500;  // Alt-Tab
    else if (c == 0x0D)
        word = 0x1C00;  // Alt-Enter
    else
        return false;
    *key = PcKey{word, PC_SHIFT_ALT};
    return true;
}

bool code_key(const PcKeyDecoder& d, uint32_t code, PcKey* key)
{
    int c = static_cast<int>(code);
    for (const FixedKey& f : kFixedKeys) {
        if (f.code == c) {
            *key = key_word(f.id, f.mod);
            return true;
        }
    }
    if (c >= KEY_F(1) && c <= KEY_F(60)) {
        int n = c - KEY_F(0) - 1;       // 0-based over F1..F60
        int bank = n / 12, f = n % 12;  // xterm: F13-F24 Shift, F25-F48 Ctrl (and Ctrl-Shift), F49-F60 Alt
        static constexpr Mod kBank[5] = {M_PLAIN, M_SHIFT, M_CTRL, M_CTRL, M_ALT};
        *key = key_word(static_cast<KeyId>(K_F1 + f), kBank[bank]);
        return true;
    }
    switch (c) {
    case KEY_BACKSPACE: *key = {0x0E08, 0}; return true;
    case KEY_ENTER: *key = {0x1C0D, 0}; return true;
    case KEY_BTAB: *key = {0x0F00, PC_SHIFT_LEFT}; return true;
    case KEY_BREAK: *key = {0x0000, PC_SHIFT_CTRL}; return true;
    default: break;
    }
    for (int i = 0; i < d.binding_count; ++i) {
        if (d.bindings[i].code == c) {
            *key = d.bindings[i].key;
            return true;
        }
    }
    return false;
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
Mod modifier(int param)
{
    int bits = param > 1 ? param - 1 : 0;
    if (bits & 4)
        return M_CTRL;
    if (bits & 2)
        return M_ALT;
    if (bits & 1)
        return M_SHIFT;
    return M_PLAIN;
}

bool letter_key(char final, KeyId* id)
{
    switch (final) {
    case 'A': *id = K_UP; return true;
    case 'B': *id = K_DOWN; return true;
    case 'C': *id = K_RIGHT; return true;
    case 'D': *id = K_LEFT; return true;
    case 'H': *id = K_HOME; return true;
    case 'F': *id = K_END; return true;
    case 'P': *id = K_F1; return true;
    case 'Q': *id = K_F2; return true;
    case 'R': *id = K_F3; return true;
    case 'S': *id = K_F4; return true;
    default: return false;
    }
}

bool tilde_key(int n, KeyId* id)
{
    switch (n) {
    case 1:
    case 7: *id = K_HOME; return true;
    case 2: *id = K_INS; return true;
    case 3: *id = K_DEL; return true;
    case 4:
    case 8: *id = K_END; return true;
    case 5: *id = K_PGUP; return true;
    case 6: *id = K_PGDN; return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: *id = static_cast<KeyId>(K_F1 + n - 11); return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: *id = static_cast<KeyId>(K_F6 + n - 17); return true;
    case 23:
    case 24: *id = static_cast<KeyId>(K_F11 + n - 23); return true;
    default: return false;
    }
}

// A character key with xterm's modifier parameter, as terminals send them in
// the "CSI code ; modifier u" and "CSI 27 ; modifier ; code ~" forms
// (Ctrl-Enter, Shift-Tab and the like when the plain byte cannot say it).
bool modified_char(int c, int param, PcKey* key)
{
    int bits = param > 1 ? param - 1 : 0;
    bool shift = bits & 1, alt = bits & 2, ctrl = bits & 4;
    switch (c) {
    case 13:
        *key = ctrl ? PcKey{0x1C0A, PC_SHIFT_CTRL} : alt ? PcKey{0x1C00, PC_SHIFT_ALT} : PcKey{0x1C0D, 0};
        return true;
    case 9:
        if (alt)
            return alt_key(9, key);
        *key = ctrl ? PcKey{0x9400, PC_SHIFT_CTRL} : shift ? PcKey{0x0F00, PC_SHIFT_LEFT} : PcKey{0x0F09, 0};
        return true;
    case 27: *key = PcKey{0x011B, 0}; return true;
    case 8:
    case 127: *key = alt ? PcKey{0x0E00, PC_SHIFT_ALT} : PcKey{0x0E08, 0}; return true;
    default: break;
    }
    if (c >= 'a' && c <= 'z' && shift && !ctrl)
        c -= 'a' - 'A';
    if (alt)
        return alt_key(static_cast<uint32_t>(c), key);
    if (ctrl) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            *key = control_key(static_cast<uint32_t>((c | 0x20) - 'a' + 1));
            return true;
        }
        if (c == '@' || c == ' ' || c == '2') {
            *key = PcKey{0x0300, PC_SHIFT_CTRL};
            return true;
        }
        return false;  // Ctrl with a key the PC gives no code for
    }
    return char_key(static_cast<uint32_t>(c), key);
}

}  // namespace keymap

using namespace keymap;

const char* const pc_keymap_extended_names[] = {
    "kUP5",  "kDN5",  "kLFT5", "kRIT5", "kHOM5", "kEND5", "kPRV5", "kNXT5", "kIC5",  "kDC5",  "kUP6",
    "kDN6",  "kLFT6", "kRIT6", "kHOM6", "kEND6", "kPRV6", "kNXT6", "kUP3",  "kDN3",  "kLFT3", "kRIT3",
    "kHOM3", "kEND3", "kPRV3", "kNXT3", "kIC3",  "kDC3",  "kUP",   "kDN",   nullptr,
};

bool pc_keymap_bind(PcKeyDecoder& d, int code, const char* name)
{
    if (!name)
        return false;
    for (const NamedKey& k : kNamedKeys) {
        if (std::strcmp(k.name, name) != 0)
            continue;
        PcKey key = key_word(k.id, k.mod);
        for (int i = 0; i < d.binding_count; ++i) {
            if (d.bindings[i].code == code) {
                d.bindings[i].key = key;
                return true;
            }
        }
        if (d.binding_count == PcKeyDecoder::kMaxBindings)
            return false;
        d.bindings[d.binding_count++] = PcKeyBinding{code, key};
        return true;
    }
    return false;
}
