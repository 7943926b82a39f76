// pc_cp437.h - code page 437 (the PC's character set) to Unicode.
// Neither can fail: every byte has an answer.
#pragma once
#include <cstdint>

// The Unicode character the PC shows for a byte of text memory; all 256 codes
// have one (00h shows as a blank).
char32_t pc_cp437_to_unicode(uint8_t code);
// The reverse: the code whose glyph is c. ASCII characters are themselves;
// others are looked up among the glyphs of 01h-1Fh and 7Fh-FFh. -1 when the
// PC has no such character.
int pc_cp437_from_unicode(char32_t c);
// A 7-bit ASCII stand-in, for terminals without Unicode.
char pc_cp437_to_ascii(uint8_t code);
