// help_reader.h - the help layer's own control of the line reader.
#pragma once

// Empties the line reader's buffer, so that the next hlp_read_line starts
// afresh (after a file was left before its end, and for tests).
void hlp_reader_reset();
