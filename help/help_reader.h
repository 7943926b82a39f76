// help_reader.h - the help layer's own control of the line reader.
#pragma once
#include <cstddef>

// Bytes the line reader asks the file for at a time.
constexpr size_t HLP_READ_BUFFER_SIZE = 64 * 1024;

// Empties the line reader's buffer, so that the next hlp_read_line starts
// afresh (after a file was left before its end, and for tests).
void hlp_reader_reset();
