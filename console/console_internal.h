// console_internal.h - how the console's modules reach each other.
// Not for use above console/.
#pragma once
#include <cstdint>

#include "pc/pc_regs.h"

// Each module's own part of con_reset: program-start values, hardware untouched.
void con_video_reset();
void console_timer_reset();
void console_input_reset();

// The DOS get and set interrupt vector services (INT 21h AH=35h, AH=25h).
PcIsr con_get_vector(uint8_t number);
void con_set_vector(uint8_t number, PcIsr isr);
