// pc_keymap_internal.h - the key tables' side of the decoder, shared by the
// two halves of pc_keymap. Not for use outside pc/.
#pragma once
#include <cstdint>

#include "pc/pc_keymap.h"

namespace keymap {

enum KeyId : uint8_t {
    K_UP,
    K_DOWN,
    K_LEFT,
    K_RIGHT,
    K_HOME,
    K_END,
    K_PGUP,
    K_PGDN,
    K_INS,
    K_DEL,
    K_F1,
    K_F2,
    K_F3,
    K_F4,
    K_F5,
    K_F6,
    K_F7,
    K_F8,
    K_F9,
    K_F10,
    K_F11,
    K_F12,
    K_COUNT
};

enum Mod : uint8_t { M_PLAIN, M_SHIFT, M_CTRL, M_ALT };

// The word key `id` gives with modifier `mod`, and the shift state held for it.
PcKey key_word(KeyId id, Mod mod);
// A control character (00h-1Fh, 7Fh) as the key that types it.
PcKey control_key(uint32_t c);
// A character typed without Alt; false when a PC keyboard cannot type it.
bool char_key(uint32_t c, PcKey* key);
// A character typed with Alt (the terminal sent ESC before it); false when none.
bool alt_key(uint32_t c, PcKey* key);
// A library key code (KEY_*), fixed or bound at run time; false when unknown.
bool code_key(const PcKeyDecoder& d, uint32_t code, PcKey* key);
// xterm's modifier parameter (1 + 1 Shift, 2 Alt, 4 Ctrl) as one modifier.
Mod modifier(int param);
// The key of a final letter (CSI A, SS3 P, ...) or a number before '~'.
bool letter_key(char final, KeyId* id);
bool tilde_key(int n, KeyId* id);
// A character with xterm's modifier parameter ("CSI code ; modifier u").
bool modified_char(int c, int param, PcKey* key);

}  // namespace keymap
