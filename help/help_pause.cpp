// help_pause.cpp - the pause that shapes the auto-repeat of held mouse buttons.
#include "help/help_pause.h"

#include "console/console_input.h"
#include "console/console_timer.h"
#include "pc/pc.h"

int hlp_repeat_pause(uint32_t wait_start)
{
    if (!mou_present)
        return 0;
    if (tmr_ticks - wait_start <= 5) {
        // Held down: the action repeats at once. One pass of waiting shows
        // the last step and lets the release come in; without it the
        // repeats would never see the button go up.
        pc_idle();
        return 0;
    }
    MouseInfo info;
    mou_release_info(0, &info);  // forget releases from before the pause
    for (int i = 0; i < 5; i++) {
        tmr_delay(2);
        mou_release_info(0, &info);
        if (info.count != 0)
            return 1;
    }
    return 0;
}
