// console_keyboard.cpp - key codes from the BIOS keyboard service, and the
// event poll that puts keys before mouse presses.
#include "console/console_input.h"
#include "console/console_internal.h"
#include "console/console_timer.h"
#include "pc/pc.h"

uint8_t kbd_event_kind = 0;
uint16_t kbd_key = 0;
uint16_t kbd_shift = 0;
uint16_t mou_col = 0;
uint16_t mou_row = 0;
uint8_t mou_button = 0;
uint8_t mou_clicks = 0;
uint32_t mou_last_poll = 0;
int16_t mou_wheel_rows = 0;
int16_t mou_wheel_cols = 0;
uint16_t mou_wheel_col = 0;
uint16_t mou_wheel_row = 0;
void (*kbd_idle_hook)() = nullptr;

// A non-zero low byte is the ASCII code, otherwise the scan code is offset by 100h. For example,
// Enter 1C0Dh gives 0Dh = 13, and F1 3B00h gives 100h + 3Bh = 13Bh.
static uint16_t kbd_code(uint16_t word)
{
    return pc_lo(word) != 0 ? pc_lo(word) : static_cast<uint16_t>(0x100 + pc_hi(word));
}

// Reads the key word first and then asks for the shift state, so kbd_shift is the state just after
// the key was taken. Both kbd_key and kbd_shift are left set.
uint16_t kbd_read()
{
    PcRegs r;
    r.ax = 0x0000;
    pc_int16(r);
    uint16_t word = r.ax;
    PcRegs s;
    s.ax = 0x0200;
    pc_int16(s);
    kbd_shift = pc_lo(s.ax);
    kbd_key = kbd_code(word);
    return kbd_key;
}

// ZF set means no key is waiting. A waiting word of 0000h is turned into FFFFh, whose low byte
// gives code FFh, so it stays apart from the 0 that means "none".
uint16_t kbd_peek()
{
    PcRegs r;
    r.ax = 0x0100;
    pc_int16(r);
    if (r.zf)
        return 0;
    return kbd_code(r.ax == 0 ? 0xFFFF : r.ax);
}

// A non-zero AL from this service means a character is ready.
static bool kbd_key_waiting()
{
    PcRegs r;
    r.ax = 0x0B00;
    pc_int21(r);
    return pc_lo(r.ax) != 0;
}

// Press counts can exceed what the 8-bit click count holds; many presses
// stay "many" rather than wrapping round to few.
static uint8_t mou_click_count(uint32_t presses) { return static_cast<uint8_t>(presses > 255 ? 255 : presses); }

// A waiting key always wins. The mouse is asked only when a driver is present and more than 2
// ticks have passed: with the last poll at 100, clock 102 skips and 103 polls. If the clock has
// gone back below the last poll, the mouse is polled at once.
int kbd_poll_event()
{
    if (kbd_key_waiting()) {
        kbd_event_kind = 0;
        kbd_read();
        return 1;
    }
    if (mou_present == 0)
        return 0;
    uint32_t now = pc_clock();
    if (now >= mou_last_poll && now - mou_last_poll <= 2)
        return 0;
    mou_last_poll = now;
    // Buttons are tried left, right, middle, and the first with presses is reported. Presses on
    // later buttons stay counted in the driver for the next poll.
    for (uint16_t button = 0; button < 3; ++button) {
        MouseInfo info;
        mou_press_info(button, &info);
        if (info.count == 0)
            continue;
        mou_col = info.col;
        mou_row = info.row;
        mou_button = static_cast<uint8_t>(button);
        // After a single press, this waits 4 ticks and asks again, so a second press in that time
        // makes mou_clicks 2. A count already above 1 is used as it stands.
        if (info.count == 1) {
            tmr_delay(4);
            MouseInfo again;
            mou_press_info(button, &again);
            mou_clicks = mou_click_count(1u + again.count);
        } else {
            mou_clicks = mou_click_count(info.count);
        }
        kbd_event_kind = 1;
        return 1;
    }
    return 0;
}

// Does not check mou_present itself; without a driver mou_wheel_info answers all zeros, so this
// returns 0.
int kbd_poll_wheel()
{
    MouseWheel wheel;
    mou_wheel_info(&wheel);
    if (wheel.rows == 0 && wheel.cols == 0)
        return 0;
    mou_wheel_rows = wheel.rows;
    mou_wheel_cols = wheel.cols;
    mou_wheel_col = wheel.col;
    mou_wheel_row = wheel.row;
    kbd_event_kind = KBD_EVENT_WHEEL;
    return 1;
}

// Loops until kbd_poll_event reports an event, so it only ever returns 1.
int kbd_wait_event()
{
    for (;;) {
        if (kbd_idle_hook)
            kbd_idle_hook();
        int r = kbd_poll_event();
        if (r)
            return r;
        pc_idle_for_input();  // presents and sleeps until input or the next tick
    }
}

void kbd_set_idle(void (*hook)()) { kbd_idle_hook = hook; }

// Also clears mou_present, which is defined with the mouse calls.
void console_input_reset()
{
    kbd_event_kind = 0;
    kbd_key = 0;
    kbd_shift = 0;
    mou_col = 0;
    mou_row = 0;
    mou_button = 0;
    mou_clicks = 0;
    mou_present = 0;
    mou_last_poll = 0;
    mou_wheel_rows = 0;
    mou_wheel_cols = 0;
    mou_wheel_col = 0;
    mou_wheel_row = 0;
    kbd_idle_hook = nullptr;
}
