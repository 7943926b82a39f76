// pc_keymap_fuzz.cpp: libFuzzer target for the terminal key decoder. The input
// is a run of 6-byte events: a kind byte (bit 0: library key code, bit 1: a
// timeout poll instead of input, bit 2: bind the value to an extended key
// name), a 32-bit value and a time step in milliseconds. Every key handed
// back must fit the output array; the sanitizers report the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc/pc_keymap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PcKeyDecoder d;
    if (size > 0) {
        d.esc_wait_ms = data[0] % 64;
        ++data;
        --size;
    }
    int names = 0;
    while (pc_keymap_extended_names[names] != nullptr) ++names;
    int64_t now = 0;
    for (; size >= 6; data += 6, size -= 6) {
        uint8_t kind = data[0];
        uint32_t value;
        std::memcpy(&value, data + 1, 4);
        now += data[5];
        if (kind & 8)
            value &= 0xFFF;  // mostly small values: the ones with meaning
        PcKey out[PC_KEYMAP_MAX_OUT + 1];
        std::memset(out, 0xA5, sizeof out);
        int n;
        if (kind & 4) {
            pc_keymap_bind(d, static_cast<int>(value),
                           (kind & 0x80) ? "kXYZ9" : pc_keymap_extended_names[(kind >> 4) % names]);
            continue;
        }
        if (kind & 2)
            n = pc_keymap_timeout(d, now, out);
        else
            n = pc_keymap_feed(d, kind & 1, value, now, out);
        if (n < 0 || n > PC_KEYMAP_MAX_OUT)
            std::abort();
        if (out[PC_KEYMAP_MAX_OUT].word != 0xA5A5)
            std::abort();
        int w = pc_keymap_wait_ms(d, now);
        if (w < -1)
            std::abort();
        if (d.sequence_len < 0 || d.sequence_len > PcKeyDecoder::kMaxSequence)
            std::abort();
        if (d.binding_count < 0 || d.binding_count > PcKeyDecoder::kMaxBindings)
            std::abort();
    }
    // Whatever is held resolves once enough time has passed.
    PcKey out[PC_KEYMAP_MAX_OUT];
    pc_keymap_timeout(d, now + 100000, out);
    if (pc_keymap_wait_ms(d, now + 100000) != -1)
        std::abort();
    return 0;
}
