// forms_loop.h - the form event loop: runs the children of one open window
// item as an interactive form (focus among tab stops, keys, hot keys, mouse
// hover, presses and auto-repeat, field editing and nested popup forms).
//
// The loop polls the keyboard and the mouse and calls kbd_idle_hook on every
// pass. When it returns, the last-input globals (kbd_event_kind, kbd_key,
// mou_col, mou_row, mou_button, mou_clicks) describe the last input.
#pragma once
#include <cstdint>

#include "forms/forms_set.h"
#include "window/window.h"

// Options of frm_run. Bit 0x0001 has no effect; nested forms run with 1.
constexpr uint16_t FRM_NESTED = 0x0001;
constexpr uint16_t FRM_EXIT_UNMATCHED = 0x0002;  // unmatched key, or press on no item in the window: -2
constexpr uint16_t FRM_EXIT_TAB = 0x0004;        // Tab returns -2 instead of moving the focus
constexpr uint16_t FRM_EXIT_ENTER = 0x0008;      // Enter returns -2 instead of activating
constexpr uint16_t FRM_EXIT_LEFT = 0x0010;
constexpr uint16_t FRM_EXIT_RIGHT = 0x0020;
constexpr uint16_t FRM_EXIT_UP = 0x0040;
constexpr uint16_t FRM_EXIT_DOWN = 0x0080;
constexpr uint16_t FRM_AUTO_EDIT = 0x0100;  // focused fields are edited at once; Enter moves on; Esc -1
// A wheel turn returns -2 with kbd_event_kind KBD_EVENT_WHEEL (kbd_poll_wheel).
// Without it the form drops wheel turns, so that none made over it is acted
// on by a form that runs after it.
constexpr uint16_t FRM_EXIT_WHEEL = 0x0200;

// Results besides an item index (at least 1).
constexpr int16_t FRM_CANCEL = -1;  // Esc, a press outside the window, Esc in a field under FRM_AUTO_EDIT
constexpr int16_t FRM_OPTION = -2;  // an exit option fired

// Runs the open window item at index as a form. Returns an item index, -1 or
// -2 as above; -1 at once when index is bad, not a window item or not open.
int16_t frm_run(WindowSet* set, int16_t index, uint16_t options);
// Moves the focus among the n children of window item win_index (m of them
// tab stops) by key: Left/Up back, any other forward, wrapping; key -1 moves
// it to the tab stop under mou_col, mou_row. Returns 0 when m < 2 (nothing
// done), else 1. *focus is the focus index in and out.
int frm_move_focus(WindowSet* set, int16_t win_index, Window* win, int16_t n, int16_t m, int key, int16_t* focus);
// Edits a text field item inside a running form and sets *pending_press /
// *pending_key (non-zero) when the next pass must handle the press or key
// that ended the edit. Returns the field editor's exit code, or 0 (no exit
// key: the form goes on) for an item without its field strings.
int16_t frm_edit_field(Window* win, SetItem* item, uint16_t options, int16_t* pending_press, int16_t* pending_key);
// Returns when no mouse button is down (at once without a mouse).
void frm_wait_release();
