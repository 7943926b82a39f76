// forms_reset.cpp - one reset of the forms layer and everything below it.
#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "forms/forms.h"
#include "window/window_alloc.h"
#include "window/window_stack.h"

void forms_reset() {
    con_reset();
    con_init();
    console_input_reset();
    console_timer_reset();
    wn_reset();
    wn_stack_reset();
    wn_alloc_fail_after(-1);
    fld_reset();
}
