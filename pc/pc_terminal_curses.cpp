// pc_terminal_curses.cpp - the real terminal: ncursesw output side. Mirrors the
// text memory, the cursor and the attribute controller onto the terminal,
// writing only cells that changed; sounds tones. Keys and mouse come through
// the input side (pc_curses_input_setup / pc_curses_input_pump).
#include "pc/pc.h"
#include "pc/pc_cp437.h"
#include "pc/pc_internal.h"
#include "pc/pc_signals.h"
#include "pc/pc_terminal.h"
#include "pc/pc_terminal_map.h"
#include "pc/pc_terminal_probe.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

bool codeset_is_utf8()
{
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// The first of LC_ALL, LC_CTYPE, LANG that is set, as the C library picks it.
const char* ctype_locale_name()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return v;
    }
    return nullptr;
}

// The user's locale for the character type; when it is unset, C, POSIX or not
// installed here, the terminal is taken to be UTF-8 (as every current terminal
// is) and C.UTF-8 is used so that the box drawing characters can be written.
// An installed locale with another character set is the user's statement
// about the terminal: kept, and the screen falls back to ASCII stand-ins.
bool choose_locale()
{
    // Only the character type: numbers and messages keep the program's locale.
    std::setlocale(LC_CTYPE, "");
    if (codeset_is_utf8())
        return true;
    const char* name = ctype_locale_name();
    const bool unset = !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
    if (!unset && std::setlocale(LC_CTYPE, nullptr) != nullptr &&
        std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") != 0)
        return false;
    for (const char* candidate : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, candidate) && codeset_is_utf8())
            return true;
    return false;
}

// A terminfo string capability, or "" when the terminal has none.
std::string capability(const char* name)
{
    const char* s = tigetstr(const_cast<char*>(name));
    return (s == nullptr || s == reinterpret_cast<const char*>(-1)) ? std::string() : std::string(s);
}

// The bytes that give the terminal back when a signal ends the program and
// endwin cannot be called: cancel a sequence being written (CAN), mouse
// reporting off (every mode ncurses may have set), attributes off, cursor
// shown, keypad mode off, the normal screen back.
std::string give_back_text()
{
    std::string text = "\030";
    if (!capability("kmous").empty())
        text += "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
    for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) text += capability(cap);
    return text;
}

std::string unknown_terminal()
{
    const char* term = std::getenv("TERM");
    return std::string("unknown terminal type \"") + (term ? term : "") + "\"";
}

// Size of the terminal on standard output, from the kernel, else terminfo.
bool terminal_size(int* rows, int* cols, std::string* why)
{
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        *rows = ws.ws_row;
        *cols = ws.ws_col;
        return true;
    }
    if (!isatty(STDOUT_FILENO)) {
        *why = "standard output is not a terminal";
        return false;
    }
    if (!pc_terminal_probe(STDOUT_FILENO, rows, cols)) {
        *why = unknown_terminal();
        return false;
    }
    if (*rows <= 0 || *cols <= 0) {
        *why = "the terminal's size is unknown";
        return false;
    }
    return true;
}

class CursesTerminal final : public PcTerminal {
public:
    int open(int* rows, std::string* why) override
    {
        std::string reason;
        int term_rows = 0, term_cols = 0;
        if (!terminal_size(&term_rows, &term_cols, &reason)) {
            *why = reason;
            return -1;
        }
        if (term_rows < 25 || term_cols < 80) {
            *why = "terminal too small: " + std::to_string(term_cols) + "x" + std::to_string(term_rows) +
                   ", at least 80x25 is needed";
            return -1;
        }
        // newterm would take the screen's memory with it on failure: ask first.
        if (!pc_terminal_probe(STDOUT_FILENO, nullptr, nullptr)) {
            *why = unknown_terminal();
            return -1;
        }
        utf8_ = choose_locale();

        std::fflush(stdout);
        screen_ = newterm(nullptr, stdout, stdin);
        if (!screen_) {
            *why = unknown_terminal();
            return -1;
        }
        set_term(screen_);
        if (has_colors()) {
            start_color();
            colours_ = COLORS;
        }
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        leaveok(stdscr, FALSE);
        scrollok(stdscr, FALSE);
        curs_set(0);
        cursor_ = PcCursorLook::Hidden;
        pc_curses_input_setup();

        long mode = 0;
        if (ioctl(STDOUT_FILENO, KDGETMODE, &mode) == 0)
            console_fd_.store(STDOUT_FILENO);

        // From here on a signal that ends the program gives the terminal back.
        pc_signals_terminal_taken(give_back_text(), console_fd_.load());

        *rows = term_rows >= 50 ? 50 : term_rows >= 43 ? 43 : 25;
        lines_ = LINES;
        cols_ = COLS;
        shown_.clear();
        return 0;
    }

    void close() override
    {
        if (!screen_)
            return;
        tone(0);
        console_fd_.store(-1);
        pc_signals_terminal_taken(std::string(), -1);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        std::fflush(stdout);
    }

    void present() override;

    bool pump_input(int timeout_ms) override
    {
        if (!screen_ || suspended_)
            return false;
        return pc_curses_input_pump(timeout_ms);
    }

    // Called from the timer thread: only a system call or an atomic flag here.
    void tone(uint32_t hz) override
    {
        const int fd = console_fd_.load();
        if (fd >= 0) {
            const long period = hz ? static_cast<long>(PC_TIMER_HZ / hz) : 0;
            ioctl(fd, KIOCSOUND, period);
        } else if (hz > 0) {
            bell_pending_.store(true);
        }
    }

    void suspend() override
    {
        if (!screen_ || suspended_)
            return;
        tone(0);
        // The other program owns the terminal meanwhile: nothing to give back.
        pc_signals_terminal_taken(std::string(), -1);
        endwin();
        std::fflush(stdout);
        suspended_ = true;
    }

    void resume() override
    {
        if (!screen_ || !suspended_)
            return;
        suspended_ = false;
        pc_signals_terminal_taken(give_back_text(), console_fd_.load());
        clearok(curscr, TRUE);  // the other program drew over everything
        shown_.clear();
        present();
    }

private:
    void show_size_notice();
    void draw_cell(int row, int col, uint16_t cell, const PcColourState& state);

    SCREEN* screen_ = nullptr;
    bool utf8_ = true;
    bool suspended_ = false;
    int colours_ = 0;
    int lines_ = 0, cols_ = 0;
    std::vector<uint16_t> shown_;  // the cells the terminal shows now
    std::vector<uint16_t> now_;    // the cells video memory holds, refilled each present
    PcColourState shown_state_{};
    uint8_t shown_mode_ = 0xFF;
    PcCursorLook cursor_ = PcCursorLook::Hidden;
    bool notice_shown_ = false;  // the terminal is too small and says so
    int cursor_row_ = -1, cursor_col_ = -1;
    std::atomic<int> console_fd_{-1};
    std::atomic<bool> bell_pending_{false};
};

void CursesTerminal::draw_cell(int row, int col, uint16_t cell, const PcColourState& state)
{
    const uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
    const PcCellLook look = pc_cell_look(static_cast<uint8_t>(cell >> 8), state, colours_);
    attr_t attrs = A_NORMAL;
    if (look.bold)
        attrs |= A_BOLD;
    if (look.blink)
        attrs |= A_BLINK;
    if (look.underline)
        attrs |= A_UNDERLINE;
    if (look.reverse)
        attrs |= A_REVERSE;
    // Pair 0 is light grey on black (start_color without default colours):
    // the most common cells then need no colour change at all, and ncurses
    // ends every update by going back to it.
    int pair = 0;
    if (colours_ >= 8 && !(look.fg == 7 && look.bg == 0)) {
        pair = alloc_pair(look.fg, look.bg);
        if (pair < 0)
            pair = 0;
    }
    wchar_t text[2] = {
        utf8_ ? static_cast<wchar_t>(pc_cp437_to_unicode(ch)) : static_cast<wchar_t>(pc_cp437_to_ascii(ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, attrs, 0, &pair);
    mvwadd_wch(stdscr, row, col, &cc);
}

// A terminal smaller than the screen model shows one centred line saying so
// instead of a clipped screen; video memory goes on changing meanwhile and
// is shown whole once the terminal is large enough again.
void CursesTerminal::show_size_notice()
{
    if (!notice_shown_) {
        notice_shown_ = true;
        shown_.clear();
        const std::string text = std::string(program_invocation_short_name) + " needs " +
                                 std::to_string(pc_vga.columns) + "x" + std::to_string(pc_vga.rows);
        const int width = std::min<int>(static_cast<int>(text.size()), cols_);
        werase(stdscr);
        wattrset(stdscr, A_NORMAL);
        wcolor_set(stdscr, 0, nullptr);
        mvwaddnstr(stdscr, lines_ / 2, (cols_ - width) / 2, text.c_str(), width);
        if (cursor_ != PcCursorLook::Hidden) {
            curs_set(0);
            cursor_ = PcCursorLook::Hidden;
        }
        leaveok(stdscr, TRUE);
        wrefresh(stdscr);
    }
    if (bell_pending_.exchange(false))
        beep();
}

void CursesTerminal::present()
{
    if (!screen_ || suspended_)
        return;
    bool dirty = false;

    // The size is asked on every pass, so that the screen follows a resize
    // at the next present however the signal fell; a storm of resizes costs
    // one redraw at the size it ended on.
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
        resize_term(ws.ws_row, ws.ws_col);
    if (LINES != lines_ || COLS != cols_) {  // the terminal was resized
        lines_ = LINES;
        cols_ = COLS;
        shown_.clear();
        notice_shown_ = false;
        werase(stdscr);
        clearok(curscr, TRUE);
        dirty = true;
    }
    if (lines_ < pc_vga.rows || cols_ < pc_vga.columns) {
        show_size_notice();
        return;
    }

    PcColourState state{};
    std::memcpy(state.palette, pc_vga.palette, sizeof state.palette);
    state.mode_control = pc_vga.mode_control;
    state.mono = pc_vga.mode == 7;
    if (std::memcmp(state.palette, shown_state_.palette, sizeof state.palette) != 0 ||
        state.mode_control != shown_state_.mode_control || state.mono != shown_state_.mono ||
        pc_vga.mode != shown_mode_) {
        shown_state_ = state;
        shown_mode_ = pc_vga.mode;
        shown_.clear();  // every cell may look different now
    }

    const int rows = std::min<int>(pc_vga.rows, lines_);
    const int cols = std::min<int>(pc_vga.columns, cols_);
    const bool text_mode = pc_vga.mode <= 3 || pc_vga.mode == 7;
    const uint16_t seg = pc_vga.mode == 7 ? PC_SEG_TEXT_MONO : PC_SEG_TEXT_COLOR;
    // The copy lives in the backend so that an idle pass allocates nothing.
    std::vector<uint16_t>& now = now_;
    now.assign(static_cast<size_t>(rows) * cols, 0x0720);
    if (text_mode) {
        const uint8_t* text = pc_mem(seg, 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const size_t off = 2 * (static_cast<size_t>(r) * pc_vga.columns + c);
                if (off + 1 < 0x8000)
                    now[static_cast<size_t>(r) * cols + c] = static_cast<uint16_t>(text[off] | (text[off + 1] << 8));
            }
    }
    const bool first = shown_.size() != now.size();
    if (first && !dirty) {
        werase(stdscr);  // rows and columns beyond the model stay blank
        dirty = true;
    }
    if (now != shown_) {
        for (int i : pc_present_diff(now, &shown_)) {
            draw_cell(i / cols, i % cols, now[static_cast<size_t>(i)], state);
            dirty = true;
        }
    }

    const PcCursorLook look =
        text_mode ? pc_cursor_look(pc_vga.cursor_shape, pc_vga.cursor_row, rows) : PcCursorLook::Hidden;
    const PcCursorLook shown_look = pc_vga.cursor_col >= cols ? PcCursorLook::Hidden : look;
    if (shown_look != cursor_) {
        cursor_ = shown_look;
        if (shown_look == PcCursorLook::Hidden)
            curs_set(0);
        else if (shown_look == PcCursorLook::Underline || curs_set(2) == ERR)
            curs_set(1);
        // A hidden cursor can stay wherever drawing left it: no move back.
        leaveok(stdscr, shown_look == PcCursorLook::Hidden ? TRUE : FALSE);
        dirty = true;
    }
    if (cursor_ != PcCursorLook::Hidden && (pc_vga.cursor_row != cursor_row_ || pc_vga.cursor_col != cursor_col_))
        dirty = true;
    if (cursor_ != PcCursorLook::Hidden) {
        cursor_row_ = pc_vga.cursor_row;
        cursor_col_ = pc_vga.cursor_col;
        wmove(stdscr, cursor_row_, cursor_col_);
    }

    if (bell_pending_.exchange(false)) {
        beep();
        dirty = true;
    }
    if (dirty)
        wrefresh(stdscr);
}

}  // namespace

PcTerminal* pc_make_curses_terminal() { return new CursesTerminal(); }
