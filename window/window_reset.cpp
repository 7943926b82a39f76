// window_reset.cpp - the window layer's one reset, and the test start-up
// built on it.
#include "console/console.h"
#include "pc/pc_testing.h"
#include "window/window.h"
#include "window/window_alloc.h"
#include "window/window_internal.h"
#include "window/window_testing.h"

void wn_reset()
{
    wn_state_reset();
    wn_stack_reset();
    vid_reset();  // before con_reset: it may point con_video back at the adapter
    wn_alloc_fail_after(-1);
    con_reset();
}

int wn_test_start(int rows)
{
    int result = pc_test_start(rows);
    wn_reset();
    return result;
}
