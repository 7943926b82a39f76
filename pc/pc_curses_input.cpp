// pc_curses_input.cpp - the input side of the ncursesw terminal: keys to the
// BIOS keyboard buffer, mouse reports to the mouse driver.
//
// The terminal runs raw (Ctrl-C, Ctrl-S, Ctrl-Z are keys like any other), the
// library's escape wait is the Esc wait (PC_ESC_WAIT_MS) so a lone Esc lands
// within one fast tick, and its click resolution is off: the program counts double
// presses from the driver's press counts itself. The library is asked for
// presses and releases only: with click events in its mask it folds a press
// and release that arrive in one read into a click, even with a click
// interval of 0, and a double click read in two parts lost a press that way.
// The wheel arrives as presses of buttons 4 (up) and 5 (down) and goes to
// the driver's wheel count, never to its buttons; with Shift held it turns
// sideways. Where the terminal reports the mouse in the SGR form, the
// reports are read by the key decoder instead of the library, which takes
// the sideways wheel (buttons 66 and 67) for a right-button press that is
// never released. The mouse modes the library switches on for this mask report
// presses and releases only (1000, with 1006 where the terminal has it), not
// drags or motion (1002, 1003): a Shift-drag stays the terminal's own
// selection, so text can still be copied.
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "pc/pc_internal.h"
#include "pc/pc_keyboard.h"
#include "pc/pc_keymap.h"
#include "pc/pc_mouse.h"

namespace {

constexpr int kMaxReadsPerPump = 512;       // a flood of input cannot keep a pump from returning
constexpr int kColumnUnits = 8;             // driver units per text column
constexpr int kRowUnits = 8;                // and per text row (the cell height of the text modes)
constexpr unsigned kResizeCheckPasses = 8;  // quiet pumps between reads that catch a resize
constexpr int kMaxMouseRun = 64;            // reports the library can queue from one read (it keeps 8)

PcKeyDecoder g_decoder;
bool g_mouse = false;
uint8_t g_buttons = 0;        // driver button bits down as the terminal told us
unsigned g_quiet_passes = 0;  // pumps in a row that found nothing to read

int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void push_keys(const PcKey* keys, int n)
{
    for (int i = 0; i < n; ++i) {
        pc_kbd_set_shift(keys[i].shift);
        pc_kbd_push(keys[i].word);  // a full buffer drops the key, as the BIOS does
    }
}

void bind_extended_keys()
{
    for (int i = 0; pc_keymap_extended_names[i]; ++i) {
        char* seq = tigetstr(pc_keymap_extended_names[i]);
        if (!seq || seq == reinterpret_cast<char*>(-1))
            continue;
        int code = key_defined(seq);
        if (code > 0)
            pc_keymap_bind(g_decoder, code, pc_keymap_extended_names[i]);
    }
}

// One mouse event from the library: buttons going down and up at a cell.
void mouse_event(const MEVENT& ev)
{
    struct Map {
        mmask_t pressed, released, clicked, dbl, tpl;
        uint8_t bit;
    };
    static const Map kMap[] = {
        {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED, BUTTON1_TRIPLE_CLICKED, 0x01},
        {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, BUTTON3_DOUBLE_CLICKED, BUTTON3_TRIPLE_CLICKED, 0x02},
        {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, BUTTON2_DOUBLE_CLICKED, BUTTON2_TRIPLE_CLICKED, 0x04},
    };
    int x = ev.x * kColumnUnits, y = ev.y * kRowUnits;
    const int wheel = (ev.bstate & BUTTON4_PRESSED) ? -1 : (ev.bstate & BUTTON5_PRESSED) ? 1 : 0;
    if (wheel != 0) {
        if (ev.bstate & BUTTON_SHIFT)
            pc_mouse_wheel(x, y, 0, wheel);
        else
            pc_mouse_wheel(x, y, wheel, 0);
        return;
    }
    pc_mouse_report(x, y, g_buttons);  // the move comes first
    for (const Map& m : kMap) {
        // Clicks are not asked for; should a library report them anyway,
        // each is a press and a release (after the release of a press
        // already reported, so no press goes uncounted).
        int clicks = (ev.bstate & m.clicked) ? 1 : (ev.bstate & m.dbl) ? 2 : (ev.bstate & m.tpl) ? 3 : 0;
        if (clicks > 0 && (g_buttons & m.bit)) {
            g_buttons &= static_cast<uint8_t>(~m.bit);
            pc_mouse_report(x, y, g_buttons);
        }
        for (int i = 0; i < clicks; ++i) {
            pc_mouse_report(x, y, static_cast<uint8_t>(g_buttons | m.bit));
            pc_mouse_report(x, y, g_buttons);
        }
        if (ev.bstate & m.pressed) {
            g_buttons |= m.bit;
            pc_mouse_report(x, y, g_buttons);
        }
        if (ev.bstate & m.released) {
            g_buttons &= static_cast<uint8_t>(~m.bit);
            pc_mouse_report(x, y, g_buttons);
        }
    }
}

// A mouse report the key decoder read (SGR form).
void sgr_report(const PcMouseReport& m)
{
    const int x = m.col * kColumnUnits, y = m.row * kRowUnits;
    if (m.code & 128)
        return;  // buttons 8 to 11: nothing on a PC mouse
    if (m.code & 64) {
        if (m.release)
            return;
        static const int kDown[4] = {-1, 1, 0, 0}, kRight[4] = {0, 0, -1, 1};
        const int b = m.code & 3;
        if ((m.code & 4) && kDown[b] != 0)  // Shift turns the wheel sideways
            pc_mouse_wheel(x, y, 0, kDown[b]);
        else
            pc_mouse_wheel(x, y, kDown[b], kRight[b]);
        return;
    }
    static const uint8_t kBit[4] = {0x01, 0x04, 0x02, 0x00};   // left, middle, right, none
    const uint8_t bit = (m.code & 32) ? 0 : kBit[m.code & 3];  // motion moves only
    if (m.release)
        g_buttons &= static_cast<uint8_t>(~bit);
    else
        g_buttons |= bit;
    pc_mouse_report(x, y, g_buttons);
}

// Keys typed after wheel turns that the program has not read yet wait here
// for the next pump: the program takes a waiting key before the wheel, and
// the key must not overtake the turns made before it. The form loop reads
// the wheel on its next pass, before it waits again.
PcKey g_held[PC_KEYMAP_MAX_OUT];
int g_held_count = 0;

// Keys from the decoder, and the mouse report it may have completed.
// Returns false when keys were held back (the pump reads no further).
bool take_decoded(const PcKey* keys, int n)
{
    if (n > 0 && pc_mouse_wheel_unread()) {
        for (int i = 0; i < n; ++i) g_held[i] = keys[i];
        g_held_count = n;
        return false;
    }
    push_keys(keys, n);
    if (g_decoder.mouse_ready) {
        g_decoder.mouse_ready = false;
        sgr_report(g_decoder.mouse);
    }
    return true;
}

}  // namespace

void pc_curses_input_reset()
{
    g_decoder = PcKeyDecoder{};
    g_mouse = false;
    g_buttons = 0;
    g_quiet_passes = 0;
    g_held_count = 0;
}

void pc_curses_input_setup()
{
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(PC_ESC_WAIT_MS);
    g_decoder = PcKeyDecoder{};
    bind_extended_keys();

    mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED | BUTTON3_PRESSED |
                     BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED | REPORT_MOUSE_POSITION;
    mmask_t got = mousemask(wanted, nullptr);
    mouseinterval(0);
    g_mouse = got != 0 && has_mouse() == TRUE;
    // SGR reports reach the decoder as characters once the library no
    // longer takes their introducer for its mouse key.
    const char* kmous = tigetstr("kmous");
    if (g_mouse && kmous && kmous != reinterpret_cast<char*>(-1) && std::strcmp(kmous, "\033[<") == 0)
        define_key(kmous, 0);
    g_buttons = 0;
    pc_mouse_set_installed(g_mouse);
}

bool pc_curses_input_pump(int timeout_ms)
{
    // Keys stay with the terminal while the BIOS buffer is full, so typing
    // ahead (or a paste) is delayed rather than lost.
    bool room = pc_kbd_free() >= PC_KEYMAP_MAX_OUT;
    if (g_held_count > 0) {
        // One pass of the program has had the turns to take: the keys go in
        // now, whether it took them or not (a loop that reads only keys, the
        // field editor's, leaves turns where they are).
        if (!room)
            return false;
        push_keys(g_held, g_held_count);
        g_held_count = 0;
        return true;
    }
    int wait = timeout_ms < 0 ? 0 : timeout_ms;
    int held = room ? pc_keymap_wait_ms(g_decoder, now_ms()) : -1;
    if (held >= 0 && held < wait)
        wait = held;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = room ? poll(&p, 1, wait) : poll(nullptr, 0, wait);  // full: just wait
    // Nothing to read: skip the library's own read, which costs several
    // system calls, except now and then so it still notices a resize
    // (it learns of that from a signal, not from the input).
    PcKey keys[PC_KEYMAP_MAX_OUT];
    if ((ready == 0 || !room) && ++g_quiet_passes % kResizeCheckPasses != 0) {
        if (room)
            push_keys(keys, pc_keymap_timeout(g_decoder, now_ms(), keys));
        return false;
    }

    bool arrived = false;
    for (int reads = 0; reads < kMaxReadsPerPump && pc_kbd_free() >= PC_KEYMAP_MAX_OUT; ++reads) {
        wint_t ch = 0;
        int r = wget_wch(stdscr, &ch);
        if (r == ERR)
            break;
        arrived = true;
        if (r == KEY_CODE_YES && ch == KEY_MOUSE) {
            // The library hands back the reports of one read newest first;
            // the driver must see them in the order they happened.
            MEVENT run[kMaxMouseRun];
            int n = 0;
            MEVENT ev;
            while (getmouse(&ev) == OK)
                if (n < kMaxMouseRun)
                    run[n++] = ev;
            while (n > 0) mouse_event(run[--n]);
            continue;
        }
        if (r == KEY_CODE_YES && ch == KEY_RESIZE)
            continue;  // the presenter notices the new size itself
        if (!take_decoded(keys,
                          pc_keymap_feed(g_decoder, r == KEY_CODE_YES, static_cast<uint32_t>(ch), now_ms(), keys)))
            return true;
    }
    if (pc_kbd_free() >= PC_KEYMAP_MAX_OUT)
        push_keys(keys, pc_keymap_timeout(g_decoder, now_ms(), keys));
    return arrived;
}
