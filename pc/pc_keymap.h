// pc_keymap.h - turns what the terminal library delivers into BIOS key words.
//
// A pure decoder: it is fed the characters and key codes that ncursesw's
// wget_wch returns, with the time each arrived, and hands back BIOS key words
// (scan code high, ASCII low) with the shift state that goes with them. It does
// no I/O and keeps no clock of its own, so every timing case is testable.
//
// ESC is held back until the next input or until it has waited esc_wait_ms:
// followed at once by a letter or digit it is an Alt combination, by '[' or
// 'O' and more it starts a sequence the library did not know (dropped whole,
// except an SGR mouse report, which it reads: PcMouseReport), alone it is
// the Esc key. Input with no PC counterpart is dropped, never
// turned into some other key.
#pragma once
#include <cstdint>

// The Esc wait, the one setting for both waits a lone Esc goes through: the
// terminal library's wait for the rest of a sequence it knows (ESCDELAY),
// then the decoder's for a key that would make it an Alt combination. Both
// together stay well inside one fast tick (about 11 ms), so an Esc alone
// reaches the program at the next poll.
constexpr int PC_ESC_WAIT_MS = 4;

struct PcKey {
    uint16_t word;  // BIOS key word; 0000h is Ctrl-Break
    uint8_t shift;  // PC_SHIFT_* bits held for it
};

struct PcKeyBinding {
    int code;  // key code the library assigned at run time
    PcKey key;
};

// A mouse report in the terminal's SGR form (ESC [ < b ; col ; row M, or m
// for a release), read by the decoder itself where the library is told not
// to: the library reads the sideways wheel (b 66, 67) as a right-button
// press. col and row count from 0; code is b as the terminal sent it (low
// two bits the button, 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 wheel).
struct PcMouseReport {
    int code;
    int col, row;
    bool release;
};

struct PcKeyDecoder {
    enum class State : uint8_t { Ground, Esc, Sequence, Ss3 };
    State state = State::Ground;
    int64_t since_ms = 0;  // when the held ESC or sequence byte arrived
    static constexpr int kMaxSequence = 16;
    char sequence[kMaxSequence];  // parameter bytes after ESC [ or ESC O
    int sequence_len = 0;
    bool overlong = false;  // more parameter bytes than kept: the sequence is dropped
    int esc_wait_ms = PC_ESC_WAIT_MS;
    static constexpr int kMaxBindings = 64;
    PcKeyBinding bindings[kMaxBindings];
    int binding_count = 0;
    bool mouse_ready = false;  // a mouse report completed by the last feed
    PcMouseReport mouse{};
};

// Most keys one call can hand back (a held ESC resolved plus the new key).
constexpr int PC_KEYMAP_MAX_OUT = 2;

// Names of the terminfo capabilities for keys the library has no fixed code
// for (Ctrl-Left "kLFT5", Ctrl-Home "kHOM5", ...), null-terminated. The input
// pump asks the library which code each one got and binds it.
extern const char* const pc_keymap_extended_names[];
// Binds a run-time code to one of those names; false for an unknown name or
// a full table.
bool pc_keymap_bind(PcKeyDecoder& d, int code, const char* name);

// A character (is_code false: a Unicode code point) or a library key code
// (is_code true, KEY_*) arrived at now_ms. Returns how many keys were written to out.
// When the input completed an SGR mouse report, d.mouse_ready is set and
// d.mouse holds it (the caller takes it and clears the flag); a damaged one
// gives nothing.
int pc_keymap_feed(PcKeyDecoder& d, bool is_code, uint32_t value, int64_t now_ms, PcKey* out);
// Nothing more arrived up to now_ms: resolves a held ESC that has waited long
// enough (Esc key) and drops a sequence left unfinished. Returns keys written (0 or 1).
int pc_keymap_timeout(PcKeyDecoder& d, int64_t now_ms, PcKey* out);
// Milliseconds until pc_keymap_timeout has something to resolve, or -1 when
// nothing is held.
int pc_keymap_wait_ms(const PcKeyDecoder& d, int64_t now_ms);

// The key code a program computes from a word: the ASCII byte when it is not
// 0, else 100h + the scan code.
inline uint16_t pc_key_code(uint16_t word)
{
    return (word & 0xFF) ? static_cast<uint16_t>(word & 0xFF) : static_cast<uint16_t>(0x100 + (word >> 8));
}
