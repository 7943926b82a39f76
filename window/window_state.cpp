// window_state.cpp - the window state stack, on which operations save the
// window settings they change for a moment.
#include "window/window.h"
#include "window/window_internal.h"

WnStateStack wn_state_stack = {};

void wn_state_push(uint16_t value)
{
    // A push past the last entry is counted so that pushes and pops still
    // pair up, but it is never stored outside the stack.
    if (wn_state_stack.top >= 0 && wn_state_stack.top < WN_STATE_DEPTH)
        wn_state_stack.entries[wn_state_stack.top] = value;
    if (wn_state_stack.top < INT16_MAX)
        wn_state_stack.top++;
}

uint16_t wn_state_pop()
{
    if (wn_state_stack.top <= 0)
        return 0;
    wn_state_stack.top--;
    if (wn_state_stack.top < WN_STATE_DEPTH)
        return wn_state_stack.entries[wn_state_stack.top];
    return 0;
}

void wn_state_reset()
{
    wn_state_stack = {};
    wn_cursor_forget();
}
