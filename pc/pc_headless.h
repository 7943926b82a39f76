// pc_headless.h - the headless terminal backend's script and counters, for tests.
//
// The headless backend shows nothing: tests read video memory and the pc_vga
// record directly. Its input is a queue filled by the test; each pc_idle
// pass delivers the next queued item, or nothing when the queue is empty.
// A wait that only input can end (pc_idle_for_input: INT 16h AH=00h, the
// console's event wait) finding the queue empty aborts the test with a
// message: the script has run out. Opening the backend (pc_start) empties
// the queue and the counters.
#pragma once
#include <cstdint>

// A key word (scan code high, ASCII low) for the BIOS keyboard buffer.
void pc_headless_queue_key(uint16_t word);
// A mouse report in driver units (pc_mouse_report).
void pc_headless_queue_mouse(int x, int y, uint8_t buttons);
// A turn of the wheel in driver units (pc_mouse_wheel).
void pc_headless_queue_wheel(int x, int y, int steps_down, int steps_right);
// The next `passes` pump_input calls deliver nothing (return false).
void pc_headless_queue_wait(int passes);
void pc_headless_queue_clear();
// Items still queued (a wait counts as one item).
int pc_headless_queue_size();

// Calls of present(), suspend() and resume() since the backend was opened.
int pc_headless_present_count();
int pc_headless_suspend_count();
int pc_headless_resume_count();
