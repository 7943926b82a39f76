// lookup_show.h: a delivered lookup result as readable text: the record's
// fields with their labels, the ERROR message, both in UTF-8 (the table's
// text is in code page 437, the PC character set). One form for every
// program that prints results: tavlin-build --show and tavlin -b.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lookup/lookup_format.h"

namespace lookup {

// The result record's fields in the order they are printed.
struct LkpShowField {
    const char* label;
    size_t offset;  // in s_calldat
    size_t width;   // the field's bytes, its NUL included
};
inline constexpr size_t LKP_SHOW_FIELD_COUNT = 13;
extern const LkpShowField LKP_SHOW_FIELDS[LKP_SHOW_FIELD_COUNT];

// The Unicode code point of a code page 437 byte (bytes below 80h are ASCII).
uint32_t lkp_cp437_code_point(uint8_t b);
// A code page 437 byte as UTF-8.
std::string lkp_cp437_to_utf8(uint8_t b);

// Appends n bytes to out as printable text: control bytes (00h to 1Fh, 7Fh)
// as \xHH, so that a tab or a line break in a damaged file can never split a
// line or a column; other bytes from code page 437 into UTF-8.
void lkp_show_bytes(const uint8_t* p, size_t n, std::string& out);
// The same for the text up to the first NUL inside [p, p + n).
void lkp_show_text(const uint8_t* p, size_t n, std::string& out);
// The message in a 256-byte result buffer as one line of text, without the
// line break that the two "Can't open" messages end with.
std::string lkp_show_message(const uint8_t* buf);

}  // namespace lookup
