// pc_utf8.h - UTF-8, the text encoding between the PC's character set and
// the world outside it (help files, terminals, tmux panes).
#pragma once
#include <cstddef>
#include <string>

// Decodes the UTF-8 sequence at s, of which n bytes (n >= 1) are available.
// Returns its length (1 to 4) and stores the character in *c; 0 when s does
// not start a well-formed sequence (a stray continuation byte, an overlong
// form, a surrogate, a value past U+10FFFF); -1 when the n bytes are the
// well-formed start of a sequence that needs more of them. Reads no byte
// past s + n.
int pc_utf8_decode(const unsigned char* s, size_t n, char32_t* c);

// Appends c in UTF-8 to *out (a value past U+10FFFF or a surrogate as U+FFFD).
void pc_utf8_append(char32_t c, std::string* out);
