// lookup_strim.h: trailing-blank removal for fixed-width texts.
#pragma once

namespace lookup {

// Removes trailing blanks (only 20h) in place by writing a NUL after the last
// other character; a text of blanks only becomes empty. Returns s.
char* strim(char* s);

}  // namespace lookup
