// console_input.h - keys, the mouse and the last input event.
//
// Keys come from the BIOS keyboard service as key codes: the ASCII byte when
// it is not 0, else 100h + the scan code (Enter 13, Esc 27, F1 13Bh, Up 148h).
// The mouse is polled through its driver at most once every 3 run-time clock
// ticks; a press followed by another press of the same button within the
// 4 ticks after it was noticed is one event with mou_clicks 2.
//
// The last-event globals are written here and by the form loop, and read by
// every layer above after kbd_wait_event, kbd_poll_event or its own polling.
//
// Nothing here fails or reports failure. Without a mouse driver
// (mou_present 0) no mouse press arrives, mou_reset answers status 0 and the
// other mouse calls change nothing.
#pragma once
#include <cstdint>

// Key codes of the keys the layers above name.
constexpr uint16_t KBD_BACKSPACE = 8, KBD_TAB = 9, KBD_CTRL_ENTER = 10, KBD_ENTER = 13, KBD_ESC = 27;
constexpr uint16_t KBD_SHIFT_TAB = 0x10F;
constexpr uint16_t KBD_F1 = 0x13B, KBD_F10 = 0x144;
constexpr uint16_t KBD_HOME = 0x147, KBD_UP = 0x148, KBD_PGUP = 0x149, KBD_LEFT = 0x14B, KBD_RIGHT = 0x14D,
                   KBD_END = 0x14F, KBD_DOWN = 0x150, KBD_PGDN = 0x151, KBD_INS = 0x152, KBD_DEL = 0x153;
constexpr uint16_t KBD_CTRL_LEFT = 0x173, KBD_CTRL_RIGHT = 0x174, KBD_CTRL_END = 0x175, KBD_CTRL_PGDN = 0x176,
                   KBD_CTRL_HOME = 0x177, KBD_CTRL_PGUP = 0x184;

// Kinds of the last input event.
constexpr uint8_t KBD_EVENT_KEY = 0, KBD_EVENT_MOUSE = 1, KBD_EVENT_WHEEL = 2;

// The last input event.
extern uint8_t kbd_event_kind;  // KBD_EVENT_*: 0 keyboard, 1 mouse press, 2 wheel turn
extern uint16_t kbd_key;        // key code of the last key read
extern uint16_t kbd_shift;      // BIOS shift-state byte read right after it
extern uint16_t mou_col;        // text cell of the last reported press
extern uint16_t mou_row;
extern uint8_t mou_button;  // 0 left, 1 right, 2 middle
extern uint8_t mou_clicks;  // 1 single press, 2 or more a double press

// The last wheel turn (kbd_poll_wheel): rows turned down (negative: up),
// columns turned right (negative: left), and the cell it was turned over.
// A turn is no press: mou_col, mou_row, mou_button and mou_clicks keep the
// last press.
extern int16_t mou_wheel_rows;
extern int16_t mou_wheel_cols;
extern uint16_t mou_wheel_col;
extern uint16_t mou_wheel_row;

extern uint16_t mou_present;    // the driver's reset status: non-zero when a driver answered
extern uint32_t mou_last_poll;  // run-time clock value of the last mouse poll

// Called once per pass by every waiting loop when set; none at start.
extern void (*kbd_idle_hook)();

// Waits for a key, removes it, sets kbd_key and kbd_shift; returns the code.
uint16_t kbd_read();
// The code of the key waiting, left in the buffer; 0 when none. The BIOS's
// Ctrl-Break entry (word 0000h) reads as FFh.
uint16_t kbd_peek();
// One check without waiting: a key (which always wins) or a mouse press.
// Returns 1 and fills the last-event globals, or 0.
int kbd_poll_event();
// One check of the wheel: when it was turned since the last check, fills
// the wheel globals, sets kbd_event_kind to KBD_EVENT_WHEEL and returns 1;
// else 0 with nothing changed. Turns that came in since the last check are
// added up into one event. kbd_poll_event never reports turns: callers that
// want them ask here (the form loop does with FRM_EXIT_WHEEL).
int kbd_poll_wheel();
// Calls the idle hook and kbd_poll_event in turn until an event; returns 1.
int kbd_wait_event();
void kbd_set_idle(void (*hook)());

// The mouse driver's answer about the buttons: buttons down (bit 0 left,
// 1 right, 2 middle), presses or releases counted, and a text cell.
struct MouseInfo {
    uint16_t state;
    uint16_t count;
    uint16_t col;
    uint16_t row;
};

void mou_reset(uint16_t* status, uint16_t* buttons);
// Resets the driver and records whether one is there; when it is, confines
// the pointer to the screen.
void mou_init();
// Resets the driver once more when present, then forgets it.
void mou_term();
void mou_show();  // present only
void mou_hide();  // present only; hides nest, each needs a show
// Buttons down and the pointer's cell; info->count is left as it was.
void mou_get_state(MouseInfo* info);
void mou_set_pos(int16_t col, int16_t row);
// Presses (releases) of `button` since the last such query, and the cell of
// the last one; the driver clears its count.
void mou_press_info(uint16_t button, MouseInfo* info);
void mou_release_info(uint16_t button, MouseInfo* info);
// The wheel turned since the last call (rows down, columns right, the cell of
// the last turn); the driver clears its counts. All 0 without a driver.
struct MouseWheel {
    int16_t rows;
    int16_t cols;
    uint16_t col;
    uint16_t row;
};
void mou_wheel_info(MouseWheel* wheel);
void mou_set_x_range(int16_t min_col, int16_t max_col);
void mou_set_y_range(int16_t min_row, int16_t max_row);
void mou_text_cursor(uint16_t type, uint16_t screen_mask, uint16_t cursor_mask);
// Motion counts (mickeys) since the last call.
void mou_motion(int16_t* horizontal, int16_t* vertical);
void mou_pen_on();
void mou_pen_off();
void mou_set_ratio(int16_t horizontal, int16_t vertical);
