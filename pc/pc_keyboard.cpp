// pc_keyboard.cpp - the BIOS keyboard buffer, the shift-state byte and INT 16h.
//
// Only the main thread touches the buffer: the terminal backends fill it while
// pumping input, the program empties it through INT 16h.
#include "pc/pc_keyboard.h"

#include "pc/pc.h"
#include "pc/pc_internal.h"

namespace {

constexpr int kCapacity = 15;  // the BIOS's 32-byte ring holds 15 words

uint16_t g_ring[kCapacity];
// The shift state each buffered key was typed with. A terminal delivers typed-
// ahead keys in a burst, so the state "now" would be the last key's; the
// state read right after a key is taken is that key's own.
uint8_t g_ring_shift[kCapacity];
int g_head = 0;
int g_count = 0;
uint8_t g_shift = 0;       // what INT 16h AH=02h answers
uint8_t g_next_shift = 0;  // the state keys pushed from now on carry

uint16_t pop()
{
    uint16_t w = g_ring[g_head];
    g_shift = g_ring_shift[g_head];
    g_head = (g_head + 1) % kCapacity;
    --g_count;
    return w;
}

}  // namespace

bool pc_kbd_push(uint16_t word)
{
    if (g_count == kCapacity)
        return false;
    g_ring[(g_head + g_count) % kCapacity] = word;
    g_ring_shift[(g_head + g_count) % kCapacity] = g_next_shift;
    ++g_count;
    return true;
}

bool pc_kbd_waiting() { return g_count > 0; }

int pc_kbd_free() { return kCapacity - g_count; }

void pc_kbd_set_shift(uint8_t shift_state)
{
    g_next_shift = shift_state;
    if (g_count == 0)
        g_shift = shift_state;
}

void pc_kbd_reset()
{
    g_head = 0;
    g_count = 0;
    g_shift = 0;
    g_next_shift = 0;
}

void pc_int16(PcRegs& r)
{
    switch (pc_hi(r.ax)) {
    case 0x00:
    case 0x10:
        while (g_count == 0) pc_idle_for_input();
        r.ax = pop();
        break;
    case 0x01:
    case 0x11:
        r.zf = g_count == 0;
        if (!r.zf)
            r.ax = g_ring[g_head];
        break;
    case 0x02:
    case 0x12: pc_set_lo(r.ax, g_shift); break;
    default: break;
    }
}
