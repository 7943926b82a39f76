// help_pause.h - the pause that shapes the auto-repeat of held mouse buttons.
#pragma once
#include <cstdint>

// Called after a pressed scroll arrow or "<<"/">>" button has acted. Within
// 5 fast ticks of wait_start (the button is held and the action repeats) it
// returns 0 after one idle pass, which presents the screen and takes in new
// input. Later (the first action of a press) it waits up to 5 x 2 clock
// ticks (about 0.55 s) and returns 1 as soon as the left button has been
// released, else 0 after the whole pause. Without a mouse driver the release
// cannot be seen, so it returns 0 at once.
int hlp_repeat_pause(uint32_t wait_start);
