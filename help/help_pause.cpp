// help_pause.cpp - the pause that shapes the auto-repeat of held mouse buttons.
#include "help/help_pause.h"

#include "console/console_input.h"
#include "console/console_timer.h"

int hlp_repeat_pause(uint32_t wait_start) {
    if (tmr_ticks - wait_start <= 5) return 0;
    if (!mou_present) return 0;
    MouseInfo info;
    mou_release_info(0, &info);  // forget releases from before the pause
    for (int i = 0; i < 5; i++) {
        tmr_delay(2);
        mou_release_info(0, &info);
        if (info.count != 0) return 1;
    }
    return 0;
}
