// pc_terminal.h - the one seam between the virtual PC and a real terminal.
//
// Two backends implement it: the ncursesw terminal and a headless twin for
// tests. Only pc/ sees this header.
//
// Only open can fail (-1 with the reason, nothing changed); the other calls
// report nothing.
#pragma once
#include <cstdint>
#include <string>

class PcTerminal {
public:
    virtual ~PcTerminal() = default;
    // Takes over the terminal (alternate screen). Stores the text rows the
    // screen model will have (50, 43 or 25 by what the terminal offers).
    // Returns 0, or -1 with a one-line reason in *why (the terminal was not touched).
    virtual int open(int* rows, std::string* why) = 0;
    // Gives the terminal back as it was before open.
    virtual void close() = 0;
    // Mirrors video memory, cursor and attribute controller to the terminal,
    // writing only what changed since the last call.
    virtual void present() = 0;
    // Waits up to timeout_ms for input and delivers what arrived to the BIOS
    // keyboard buffer and the mouse driver. Returns true when anything arrived.
    virtual bool pump_input(int timeout_ms) = 0;
    // Whether no input can ever arrive again: a test's script has run out.
    // A real terminal can always deliver more.
    virtual bool input_exhausted() const { return false; }
    // The speaker: a tone starts (hz > 0) or stops (hz == 0).
    virtual void tone(uint32_t hz) = 0;
    // Around running another program on the terminal.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

PcTerminal* pc_terminal();  // the backend in use (never null after pc_start)
PcTerminal* pc_make_curses_terminal();
PcTerminal* pc_make_headless_terminal();               // 25 rows
PcTerminal* pc_make_headless_terminal_rows(int rows);  // 25, 43 or 50 (others give 25)
