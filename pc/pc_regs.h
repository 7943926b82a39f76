// pc_regs.h - the register record passed to the virtual PC's interrupt services.
//
// Software interrupts of the emulated BIOS, DOS and mouse driver take and return
// their values in this record, as the real services do in the CPU registers.
// A far pointer that a service takes or returns in a segment register pair
// (ES:BP, ES:DI, ES:BX, DS:DX) travels in `ptr`; an interrupt vector in `isr`.
#pragma once
#include <cstdint>

using PcIsr = void (*)();

struct PcRegs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint8_t* ptr = nullptr;  // the far pointer of the call (ES:BP, ES:DI, ...)
    PcIsr isr = nullptr;     // an interrupt vector (INT 21h AH=25h/35h)
    bool zf = false;         // zero flag on return (INT 16h AH=01h: set = no key)
};

inline uint8_t pc_lo(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
inline uint8_t pc_hi(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint16_t pc_word(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>((hi << 8) | lo); }
inline void pc_set_lo(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0xFF00) | v); }
inline void pc_set_hi(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }
