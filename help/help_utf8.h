// help_utf8.h - help files written as UTF-8: a line that is valid UTF-8 and
// holds multi-byte characters is turned into the PC's character set.
#pragma once

// When line is valid UTF-8 with at least one multi-byte character, replaces
// each character by its code page 437 byte ("?" for one the PC does not have)
// in place (the line only gets shorter) and returns 1. Any other line (plain
// ASCII, or bytes that are not UTF-8, as in a file written in code page 437)
// is left as it is: 0.
int hlp_utf8_to_cp437(char* line);
