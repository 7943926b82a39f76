// pc_keymap.cpp - the table-driven decoder from terminal-library input to BIOS
// key words (see pc_keymap.h).
//
// Cursor and function keys are one table of the four words a PC gives for
// them (plain, with Shift, with Ctrl, with Alt); the library's fixed key
// codes, its extended capability names and the raw escape sequences that
// slip past it (a terminfo entry that lacks a key the terminal sends) all
// resolve through that table, so every route gives the same word.
#include "pc/pc_keymap.h"

#include <curses.h>

#include <cstring>

#include "pc/pc_keyboard.h"

namespace {

enum KeyId : uint8_t {
    K_UP, K_DOWN, K_LEFT, K_RIGHT, K_HOME, K_END, K_PGUP, K_PGDN, K_INS, K_DEL,
    K_F1, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10, K_F11, K_F12,
    K_COUNT
};

enum Mod : uint8_t { M_PLAIN, M_SHIFT, M_CTRL, M_ALT };

// Scan codes of the words each key gives: plain, Shift, Ctrl, Alt (ASCII 0).
constexpr uint8_t kKeyScan[K_COUNT][4] = {
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0},   // Up, Down
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D},   // Left, Right
    {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},   // Home, End
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1},   // PgUp, PgDn
    {0x52, 0x52, 0x92, 0xA2}, {0x53, 0x53, 0x93, 0xA3},   // Ins, Del
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},   // F1, F2
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},   // F3, F4
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},   // F5, F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},   // F7, F8
    {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},   // F9, F10
    {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},   // F11, F12
};

constexpr uint8_t kModShift[4] = {0, PC_SHIFT_LEFT, PC_SHIFT_CTRL, PC_SHIFT_ALT};

PcKey key_word(KeyId id, Mod mod)
{
    return PcKey{static_cast<uint16_t>(kKeyScan[id][mod] << 8), kModShift[mod]};
}

// The library's fixed key codes.
struct FixedKey { int code; KeyId id; Mod mod; };
const FixedKey kFixedKeys[] = {
    {KEY_UP, K_UP, M_PLAIN},       {KEY_DOWN, K_DOWN, M_PLAIN},
    {KEY_LEFT, K_LEFT, M_PLAIN},   {KEY_RIGHT, K_RIGHT, M_PLAIN},
    {KEY_HOME, K_HOME, M_PLAIN},   {KEY_END, K_END, M_PLAIN},
    {KEY_PPAGE, K_PGUP, M_PLAIN},  {KEY_NPAGE, K_PGDN, M_PLAIN},
    {KEY_IC, K_INS, M_PLAIN},      {KEY_DC, K_DEL, M_PLAIN},
    {KEY_A1, K_HOME, M_PLAIN},     {KEY_A3, K_PGUP, M_PLAIN},   // keypad corners
    {KEY_C1, K_END, M_PLAIN},      {KEY_C3, K_PGDN, M_PLAIN},
    {KEY_SR, K_UP, M_SHIFT},       {KEY_SF, K_DOWN, M_SHIFT},
    {KEY_SLEFT, K_LEFT, M_SHIFT},  {KEY_SRIGHT, K_RIGHT, M_SHIFT},
    {KEY_SHOME, K_HOME, M_SHIFT},  {KEY_SEND, K_END, M_SHIFT},
    {KEY_SPREVIOUS, K_PGUP, M_SHIFT}, {KEY_SNEXT, K_PGDN, M_SHIFT},
    {KEY_SIC, K_INS, M_SHIFT},     {KEY_SDC, K_DEL, M_SHIFT},
};

// Extended capability names: suffix 5/6 Ctrl (and Ctrl-Shift), 3/4/7 Alt
// combinations; kUP/kDN are the shifted arrows the standard set lacks.
struct NamedKey { const char* name; KeyId id; Mod mod; };
const NamedKey kNamedKeys[] = {
    {"kUP5", K_UP, M_CTRL},     {"kDN5", K_DOWN, M_CTRL},
    {"kLFT5", K_LEFT, M_CTRL},  {"kRIT5", K_RIGHT, M_CTRL},
    {"kHOM5", K_HOME, M_CTRL},  {"kEND5", K_END, M_CTRL},
    {"kPRV5", K_PGUP, M_CTRL},  {"kNXT5", K_PGDN, M_CTRL},
    {"kIC5", K_INS, M_CTRL},    {"kDC5", K_DEL, M_CTRL},
    {"kUP6", K_UP, M_CTRL},     {"kDN6", K_DOWN, M_CTRL},
    {"kLFT6", K_LEFT, M_CTRL},  {"kRIT6", K_RIGHT, M_CTRL},
    {"kHOM6", K_HOME, M_CTRL},  {"kEND6", K_END, M_CTRL},
    {"kPRV6", K_PGUP, M_CTRL},  {"kNXT6", K_PGDN, M_CTRL},
    {"kUP3", K_UP, M_ALT},      {"kDN3", K_DOWN, M_ALT},
    {"kLFT3", K_LEFT, M_ALT},   {"kRIT3", K_RIGHT, M_ALT},
    {"kHOM3", K_HOME, M_ALT},   {"kEND3", K_END, M_ALT},
    {"kPRV3", K_PGUP, M_ALT},   {"kNXT3", K_PGDN, M_ALT},
    {"kIC3", K_INS, M_ALT},     {"kDC3", K_DEL, M_ALT},
    {"kUP", K_UP, M_SHIFT},     {"kDN", K_DOWN, M_SHIFT},
};

// Scan codes of the printable characters on a US keyboard, from 20h; bit 7
// marks the characters typed with Shift.
constexpr uint8_t S = 0x80;
constexpr uint8_t kPrintable[95] = {
    0x39, 0x02 | S, 0x28 | S, 0x04 | S, 0x05 | S, 0x06 | S, 0x08 | S, 0x28,       //  !"#$%&'
    0x0A | S, 0x0B | S, 0x09 | S, 0x0D | S, 0x33, 0x0C, 0x34, 0x35,                // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,                                // 01234567
    0x09, 0x0A, 0x27 | S, 0x27, 0x33 | S, 0x0D, 0x34 | S, 0x35 | S,                // 89:;<=>?
    0x03 | S, 0x1E | S, 0x30 | S, 0x2E | S, 0x20 | S, 0x12 | S, 0x21 | S, 0x22 | S, // @ABCDEFG
    0x23 | S, 0x17 | S, 0x24 | S, 0x25 | S, 0x26 | S, 0x32 | S, 0x31 | S, 0x18 | S, // HIJKLMNO
    0x19 | S, 0x10 | S, 0x13 | S, 0x1F | S, 0x14 | S, 0x16 | S, 0x2F | S, 0x11 | S, // PQRSTUVW
    0x2D | S, 0x15 | S, 0x2C | S, 0x1A, 0x2B, 0x1B, 0x07 | S, 0x0C | S,           // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,                                // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,                                // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,                                // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A | S, 0x2B | S, 0x1B | S, 0x29 | S,                      // xyz{|}~
};

// Control characters: Ctrl-letters carry the letter's scan code; 08h, 09h,
// 0Ah, 0Dh are the Backspace, Tab, Ctrl-Enter and Enter keys.
PcKey control_key(uint32_t c)
{
    switch (c) {
    case 0x00: return {0x0300, PC_SHIFT_CTRL};   // Ctrl-@
    case 0x08: return {0x0E08, 0};
    case 0x09: return {0x0F09, 0};
    case 0x0A: return {0x1C0A, PC_SHIFT_CTRL};
    case 0x0D: return {0x1C0D, 0};
    case 0x1B: return {0x011B, 0};
    case 0x1C: return {0x2B1C, PC_SHIFT_CTRL};
    case 0x1D: return {0x1B1D, PC_SHIFT_CTRL};
    case 0x1E: return {0x071E, PC_SHIFT_CTRL};
    case 0x1F: return {0x0C1F, PC_SHIFT_CTRL};
    case 0x7F: return {0x0E08, 0};                // the Backspace key as ^?
    default: {
        uint8_t scan = kPrintable['a' + c - 1 - 0x20] & 0x7F;
        return {static_cast<uint16_t>(scan << 8 | c), PC_SHIFT_CTRL};
    }
    }
}

// Code page 437 characters 80h-FFh as Unicode: what a PC keyboard types above ASCII.
const uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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
    for (int i = 0; i < 128; ++i) {
        if (kCp437High[i] == c) {
            *key = PcKey{static_cast<uint16_t>(0x80 + i), 0};   // typed as Alt+keypad: scan 0
            return true;
        }
    }
    return false;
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
        if (scan >= 0x02 && scan <= 0x0A)   // shifted digits: Alt with that digit
            word = static_cast<uint16_t>((0x78 + scan - 0x02) << 8);
        else
            word = static_cast<uint16_t>(scan << 8);
    } else if (c == 0x7F || c == 0x08)
        word = 0x0E00;   // Alt-Backspace
    else if (c == 0x09)
        word = 0xA500;   // Alt-Tab
    else if (c == 0x0D)
        word = 0x1C00;   // Alt-Enter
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
        int n = c - KEY_F(0) - 1;      // 0-based over F1..F60
        int bank = n / 12, f = n % 12; // xterm: F13-F24 Shift, F25-F48 Ctrl (and Ctrl-Shift), F49-F60 Alt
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
    if (bits & 4) return M_CTRL;
    if (bits & 2) return M_ALT;
    if (bits & 1) return M_SHIFT;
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
    case 1: case 7: *id = K_HOME; return true;
    case 2: *id = K_INS; return true;
    case 3: *id = K_DEL; return true;
    case 4: case 8: *id = K_END; return true;
    case 5: *id = K_PGUP; return true;
    case 6: *id = K_PGDN; return true;
    case 11: case 12: case 13: case 14: case 15: *id = static_cast<KeyId>(K_F1 + n - 11); return true;
    case 17: case 18: case 19: case 20: case 21: *id = static_cast<KeyId>(K_F6 + n - 17); return true;
    case 23: case 24: *id = static_cast<KeyId>(K_F11 + n - 23); return true;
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
    case 27:
        *key = PcKey{0x011B, 0};
        return true;
    case 8:
    case 127:
        *key = alt ? PcKey{0x0E00, PC_SHIFT_ALT} : PcKey{0x0E08, 0};
        return true;
    default:
        break;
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
        return false;   // Ctrl with a key the PC gives no code for
    }
    return char_key(static_cast<uint32_t>(c), key);
}

// A complete ESC [ or ESC O sequence the library passed through as
// characters. Only the xterm forms of the keys in the table are taken; any
// other sequence (private markers, odd parameters) gives nothing.
bool sequence_key(const char* params, int len, char final, PcKey* key)
{
    constexpr int kMaxParams = 3;
    int values[kMaxParams] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (int i = 0; i < len; ++i) {
        char ch = params[i];
        if (ch >= '0' && ch <= '9') {
            values[count] = values[count] * 10 + (ch - '0');
            if (values[count] > 0x10FFFF)
                return false;
            digits = true;
        } else if (ch == ';') {
            if (++count >= kMaxParams)
                return false;
        } else if (!(len == 1 && ch == '[')) {
            return false;
        }
    }
    int n = count + (digits || count > 0 ? 1 : 0);
    KeyId id;
    if (len == 1 && params[0] == '[') {   // the Linux console's F1-F5: ESC [ [ A-E
        if (final < 'A' || final > 'E')
            return false;
        *key = key_word(static_cast<KeyId>(K_F1 + final - 'A'), M_PLAIN);
        return true;
    }
    if (final == 'Z' && n == 0) {
        *key = {0x0F00, PC_SHIFT_LEFT};
        return true;
    }
    if (final == 'u' && (n == 1 || n == 2))
        return modified_char(values[0], n == 2 ? values[1] : 1, key);
    if (final == '~' && n == 3 && values[0] == 27)
        return modified_char(values[2], values[1], key);
    if (final == '~') {
        if (n < 1 || n > 2 || !tilde_key(values[0], &id))
            return false;
        *key = key_word(id, modifier(n == 2 ? values[1] : 1));
        return true;
    }
    if (!letter_key(final, &id))
        return false;
    if (n == 0) {
        *key = key_word(id, M_PLAIN);
        return true;
    }
    if (n == 2 && values[0] == 1) {
        *key = key_word(id, modifier(values[1]));
        return true;
    }
    return false;
}

using State = PcKeyDecoder::State;

constexpr PcKey kEscKey = {0x011B, 0};

void start_sequence(PcKeyDecoder& d, State state, int64_t now_ms)
{
    d.state = state;
    d.since_ms = now_ms;
    d.sequence_len = 0;
    d.overlong = false;
}

// A character or key code with nothing held.
int ground(PcKeyDecoder& d, bool is_code, uint32_t value, int64_t now_ms, PcKey* out)
{
    if (is_code)
        return code_key(d, value, out) ? 1 : 0;
    if (value == 0x1B) {
        d.state = State::Esc;
        d.since_ms = now_ms;
        return 0;
    }
    return char_key(value, out) ? 1 : 0;
}

}  // namespace

const char* const pc_keymap_extended_names[] = {
    "kUP5", "kDN5", "kLFT5", "kRIT5", "kHOM5", "kEND5", "kPRV5", "kNXT5", "kIC5", "kDC5",
    "kUP6", "kDN6", "kLFT6", "kRIT6", "kHOM6", "kEND6", "kPRV6", "kNXT6",
    "kUP3", "kDN3", "kLFT3", "kRIT3", "kHOM3", "kEND3", "kPRV3", "kNXT3", "kIC3", "kDC3",
    "kUP", "kDN", nullptr,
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

int pc_keymap_feed(PcKeyDecoder& d, bool is_code, uint32_t value, int64_t now_ms, PcKey* out)
{
    switch (d.state) {
    case State::Ground:
        return ground(d, is_code, value, now_ms, out);
    case State::Esc:
        if (!is_code && value == '[') {
            start_sequence(d, State::Sequence, now_ms);
            return 0;
        }
        if (!is_code && value == 'O') {
            start_sequence(d, State::Ss3, now_ms);
            return 0;
        }
        if (!is_code && value != 0x1B && alt_key(value, out)) {
            d.state = State::Ground;
            return 1;
        }
        // Anything else after ESC: the ESC was the Esc key on its own.
        d.state = State::Ground;
        out[0] = kEscKey;
        return 1 + ground(d, is_code, value, now_ms, out + 1);
    case State::Sequence:
    case State::Ss3: {
        bool ss3 = d.state == State::Ss3;
        bool console_f = !ss3 && d.sequence_len == 0 && value == '[';
        if (!is_code && ((value >= 0x20 && value <= 0x3F && !(ss3 && value > '9' && value != ';')) || console_f)) {
            if (d.sequence_len < PcKeyDecoder::kMaxSequence)
                d.sequence[d.sequence_len++] = static_cast<char>(value);
            else
                d.overlong = true;
            d.since_ms = now_ms;
            return 0;
        }
        if (!is_code && value >= 0x40 && value <= 0x7E) {
            d.state = State::Ground;
            if (d.overlong)
                return 0;
            if (ss3 && !(value >= 'A' && value <= 'S'))
                return 0;
            return sequence_key(d.sequence, d.sequence_len, static_cast<char>(value), out) ? 1 : 0;
        }
        // Broken off by something that cannot continue it: drop what was
        // collected and take the new input on its own.
        d.state = State::Ground;
        return ground(d, is_code, value, now_ms, out);
    }
    }
    return 0;
}

int pc_keymap_timeout(PcKeyDecoder& d, int64_t now_ms, PcKey* out)
{
    if (d.state == State::Ground || now_ms - d.since_ms < d.esc_wait_ms)
        return 0;
    State was = d.state;
    d.state = State::Ground;
    if (was == State::Esc) {
        out[0] = kEscKey;
        return 1;
    }
    // ESC [ or ESC O with nothing after: Alt-[ and Alt-O (Alt-Shift-o).
    if (d.sequence_len == 0)
        return alt_key(was == State::Ss3 ? 'O' : '[', out) ? 1 : 0;
    return 0;
}

int pc_keymap_wait_ms(const PcKeyDecoder& d, int64_t now_ms)
{
    if (d.state == State::Ground)
        return -1;
    int64_t left = d.since_ms + d.esc_wait_ms - now_ms;
    return left < 0 ? 0 : static_cast<int>(left);
}
