// console_reset.cpp - the console layer's one reset, and the test start-up
// built on it.
#include "console/console.h"
#include "console/console_internal.h"
#include "console/console_testing.h"
#include "pc/pc_testing.h"

void con_reset()
{
    con_video_reset();
    console_timer_reset();
    console_input_reset();
}

int con_test_start(int rows)
{
    int result = pc_test_start(rows);
    con_reset();
    return result;
}
