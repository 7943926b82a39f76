// pc_internal.h - how the modules of the virtual PC reach each other.
// Not for use above pc/.
#pragma once
#include <cstdint>

#include "pc/pc_regs.h"

// Port handlers of the timer module (20h, 40h-43h, 61h) and the VGA (3C0h-3DFh).
void pc_timer_port_out(uint16_t port, uint8_t value);
uint8_t pc_timer_port_in(uint16_t port);
void pc_vga_port_out(uint16_t port, uint8_t value);
uint8_t pc_vga_port_in(uint16_t port);

// Power-on reset of each module (pc_reset calls them all).
void pc_memory_reset();
void pc_video_reset();
void pc_dos_reset();
void pc_timer_reset();
void pc_kbd_reset();
void pc_mouse_reset_state();
void pc_timer_start_real();  // starts the tick thread (real clock)
void pc_timer_stop_real();

// INT 10h groups served by the VGA module: AH=10h (palette and attribute
// controller) and AH=11h (character generator and font information).
void pc_int10_palette(PcRegs& r);
void pc_int10_font(PcRegs& r);

// Input side of the ncursesw backend (keys and mouse to BIOS words and driver
// reports). Setup runs once after initscr; pump reads what is waiting (up to
// timeout_ms) and returns true when anything arrived; reset forgets a half-read
// key sequence, the buttons held and the pump's pass count (pc_reset calls it).
void pc_curses_input_reset();
void pc_curses_input_setup();
bool pc_curses_input_pump(int timeout_ms);

// Whether the mouse driver holds a press that no one has read (function 05h).
bool pc_mouse_press_unread();
// Whether the driver holds wheel turns that no one has read (function 11h).
bool pc_mouse_wheel_unread();

// The shadow buffer of the DESQview that pc_dos_set_desqview installed, or null.
extern uint8_t* pc_desqview_shadow;
