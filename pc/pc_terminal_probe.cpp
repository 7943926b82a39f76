// pc_terminal_probe.cpp - looks the terminal type up in terminfo and lets go
// of it again, so that a refusal leaves nothing behind.
#include "pc/pc_terminal_probe.h"

#include <curses.h>
#include <term.h>

bool pc_terminal_probe(int fd, int* rows, int* cols)
{
    int err = 0;
    TERMINAL* before = cur_term;
    if (setupterm(nullptr, fd, &err) != OK) {
        if (cur_term != before)
            del_curterm(set_curterm(before));
        return false;
    }
    if (rows)
        *rows = tigetnum(const_cast<char*>("lines"));
    if (cols)
        *cols = tigetnum(const_cast<char*>("cols"));
    del_curterm(set_curterm(before));
    return true;
}
