// pc.cpp - starting, stopping and idling the virtual PC.
#include "pc/pc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "pc/pc_internal.h"
#include "pc/pc_signals.h"
#include "pc/pc_snapshot.h"
#include "pc/pc_terminal.h"

// Read by the timer thread too (tones); it runs only while a backend is open.
static std::atomic<PcTerminal*> pc_term{nullptr};
static bool pc_real_clock_running;
// Passes of input waits in a row that found the script run out but a press
// still unread.
static int pc_starved_passes;
// Manual-clock idle passes in a row with nothing scripted and no key buffered.
static long pc_empty_idle_passes;

PcTerminal* pc_terminal() { return pc_term; }

void pc_reset()
{
    pc_memory_reset();
    pc_video_reset();
    pc_dos_reset();
    pc_timer_reset();
    pc_kbd_reset();
    pc_mouse_reset_state();
    pc_curses_input_reset();
    pc_starved_passes = 0;
    pc_empty_idle_passes = 0;
    pc_vector_set(0x08, pc_bios_int08);
}

int pc_start(const PcOptions& options, std::string* why)
{
    if (pc_term)
        pc_stop();

    pc_reset();
    pc_clock_use(options.clock);

    // The signals are taken before the real terminal is touched, so that
    // none can end the program between a change and its undo; a start that
    // fails gives them back. The headless backend leaves the test process's
    // signals alone.
    const bool real_terminal = options.backend != PcBackend::Headless;
    if (real_terminal)
        pc_signals_take();
    PcTerminal* term =
        real_terminal ? pc_make_curses_terminal() : pc_make_headless_terminal_rows(options.headless_rows);
    int rows = 25;
    std::string reason;
    if (term->open(&rows, &reason) != 0) {
        delete term;
        pc_signals_give_back();
        if (why)
            *why = reason;
        return -1;
    }
    pc_term = term;

    // The screen model: 80 columns and the rows the terminal offers. More than
    // 25 rows means the 8x8 font is loaded, as the BIOS does for 43/50 lines.
    pc_vga.rows = static_cast<uint8_t>(rows);
    pc_vga.char_height = rows > 25 ? 8 : 16;

    if (options.snapshot)
        pc_snapshot_load(options.snapshot, pc_vga.rows, pc_vga.columns);

    if (options.clock == PcClockKind::Real) {
        pc_timer_start_real();
        pc_real_clock_running = true;
    }
    return 0;
}

int pc_start_terminal(const char* program, const char* snapshot)
{
    PcOptions options;
    options.backend = PcBackend::Curses;
    options.clock = PcClockKind::Real;
    options.snapshot = snapshot;
    std::string why;
    if (pc_start(options, &why) != 0) {
        std::fprintf(stderr, "%s: %s\n", program, why.c_str());
        return -1;
    }
    return 0;
}

void pc_stop()
{
    if (!pc_term)
        return;
    PcTerminal* term = pc_term.load();
    term->present();
    if (pc_real_clock_running) {
        pc_timer_stop_real();
        pc_real_clock_running = false;
    }
    term->tone(0);
    term->close();
    pc_signals_give_back();  // after the terminal is back as it was
    pc_term = nullptr;
    delete term;
}

void pc_present()
{
    if (PcTerminal* term = pc_term.load())
        term->present();
}

// One fast tick of the sped-up timer (about 91 a second).
constexpr int PC_IDLE_WAIT_MS = 11;

void pc_idle()
{
    PcTerminal* term = pc_term.load();
    if (!term)
        return;
    term->present();
    if (pc_clock_kind() == PcClockKind::Real) {
        term->pump_input(PC_IDLE_WAIT_MS);
    } else {
        // A loop that waits for input through plain pc_idle instead of
        // pc_idle_for_input would spin for ever once the script is out;
        // hours of emulated time with nothing to deliver mean just that.
        if (term->input_exhausted() && !pc_kbd_waiting()) {
            if (++pc_empty_idle_passes > PC_IDLE_EMPTY_LIMIT) {
                std::fputs(
                    "headless PC: a million idle passes with nothing scripted; "
                    "the program seems to wait for input that will never come\n",
                    stderr);
                std::abort();
            }
        } else {
            pc_empty_idle_passes = 0;
        }
        term->pump_input(0);
        pc_clock_advance(1);
    }
}

void pc_idle_for_input()
{
    PcTerminal* term = pc_term.load();
    if (!term) {
        std::fputs("virtual PC: waiting for input, but the PC is not started\n", stderr);
        std::abort();
    }
    if (term->input_exhausted() && !pc_kbd_waiting()) {
        if (!pc_mouse_press_unread() || ++pc_starved_passes > PC_INPUT_GRACE_PASSES) {
            std::fputs("headless PC: the input script ran out while the program waits for input\n", stderr);
            std::abort();
        }
    } else {
        pc_starved_passes = 0;
    }
    pc_idle();
}
