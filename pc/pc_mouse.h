// pc_mouse.h - the mouse driver (INT 33h functions 0-0Fh).
//
// The driver counts in its own units (pixels: 8 per text column, the cell
// height per text row). The terminal backends report the pointer and buttons
// through pc_mouse_report; the driver keeps button state, per-button press and
// release counts with the position of the last press/release, motion counters,
// ranges and the show/hide counter.
//
// Besides the functions of the original driver, function 11h reads the wheel:
// AX = 574Dh ("WM", a wheel is there), BX = rows turned down since the last
// call, CX = columns turned right (both signed), SI, DI = where the last turn
// happened; the driver clears both counts.
//
// None of these can fail; unknown INT 33h functions change nothing.
#pragma once
#include <cstdint>

#include "pc/pc_regs.h"

void pc_int33(PcRegs& r);

// Whether a driver answers the reset (function 0). Set by the terminal backend
// when the terminal reports the mouse; tests set it directly.
void pc_mouse_set_installed(bool installed);
// A report from the pointing device: position in driver units (clamped to the
// ranges), and the buttons now down (bit 0 left, 1 right, 2 middle). A button
// that goes down counts a press at that position, one that goes up a release.
void pc_mouse_report(int x, int y, uint8_t buttons);
// A turn of the wheel at a position in driver units: steps_down rows (negative:
// away from the user) and steps_right columns (negative: left; the terminal
// sends these for a sideways wheel, or a wheel turned with Shift held). The
// driver adds them up until function 11h reads them; the pointer moves there
// first. A turn is never a press: no button state or press count changes.
void pc_mouse_wheel(int x, int y, int steps_down, int steps_right);
// The show/hide counter (0 = shown, below 0 hidden), for tests: the terminal
// draws its own pointer, so nothing is shown from it.
int pc_mouse_visible_level();
