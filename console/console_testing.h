// console_testing.h - the one start-up of the console layer's tests (and of
// the layers above, through theirs).
#pragma once

// Starts the virtual PC headless with the manual clock and `rows` rows (25,
// 43 or 50), then puts every console global back to its program-start value
// (con_reset). con_init has not run. Returns pc_test_start's result (0, or -1
// when the PC did not start; the globals are reset either way).
int con_test_start(int rows = 25);
