// pc_keyboard.h - the BIOS keyboard buffer and INT 16h.
//
// The buffer holds 16-bit key words (scan code high, ASCII low) as the BIOS
// keeps them; the terminal backends push what the user types, tests push
// words directly. The shift-state byte is INT 16h AH=02h's answer.
//
// Only pc_kbd_push can fail (a full buffer).
#pragma once
#include <cstdint>

#include "pc/pc_regs.h"

// INT 16h: AH=00h waits for a key (presenting and polling the terminal meanwhile,
// see pc_idle_for_input) and removes it, AX = the word; AH=01h peeks: zf set when no key, else AX = the
// word left in the buffer; AH=02h: AL = shift state.
void pc_int16(PcRegs& r);

// Appends a key word; a full buffer (15 words, as the BIOS's) drops it and
// returns false.
bool pc_kbd_push(uint16_t word);
bool pc_kbd_waiting();
// Words the buffer can still take.
int pc_kbd_free();
// The shift state of the keys pushed from now on. INT 16h AH=02h answers the
// state of the key last removed (or this one while the buffer is empty).
void pc_kbd_set_shift(uint8_t shift_state);

// Shift-state bits of the BIOS.
constexpr uint8_t PC_SHIFT_RIGHT = 0x01, PC_SHIFT_LEFT = 0x02, PC_SHIFT_CTRL = 0x04, PC_SHIFT_ALT = 0x08;
