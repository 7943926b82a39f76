// help_testing.h - the one start-up of the help layer's tests.
#pragma once

// Starts the virtual PC headless with the manual clock and `rows` rows (25,
// 43 or 50), then puts every global of the help layer and the layers below
// back to its program-start value (hlp_reset; the console is initialised).
// Returns pc_test_start's result (0, or -1 when the PC did not start).
int hlp_test_start(int rows = 25);
