// pc_terminal_probe.h - questions to terminfo before the screen is taken over.
// Kept apart because term.h's capability macros (lines, columns, buttons...)
// clash with ordinary names.
#pragma once

// Whether terminfo knows the terminal type in TERM. When it does and rows and
// cols are given, they receive its lines and columns (0 when unknown).
bool pc_terminal_probe(int fd, int* rows, int* cols);
