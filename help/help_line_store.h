// help_line_store.h - where a loaded document keeps its line texts: large
// blocks, each holding many lines, released together with the document.
#pragma once
#include <cstddef>

struct HelpDoc;

// Bytes of line text one block holds. A line takes its length and two
// bytes, rounded up to a multiple of 8.
constexpr size_t HLP_LINE_BLOCK_SIZE = 64 * 1024;

// A copy of the length characters at text (length zero bytes when text is
// null), followed by two zero bytes (the terminator and one spare), stored
// in doc's line blocks. Returns null when
// a new block was needed and could not be taken (wn_alloc_zeroed); doc is
// then unchanged and a later, shorter line may still fit. length must be
// below HLP_LINE_AREA.
char* hlp_store_line(HelpDoc* doc, const char* text, size_t length);

// Releases every line block of doc; doc's line pointers are then invalid.
// Safe on a document that holds none.
void hlp_release_lines(HelpDoc* doc);
