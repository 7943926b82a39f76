// help_markup_text.h - shared rules of the markup text, for the help layer's
// own files: where a command ends, and whether a position holds a KEYWORD.
#pragma once
#include <cstddef>

// The back-quote that starts every command.
constexpr char HLP_COMMAND_MARK = '`';

// The index just after the semicolon that ends the command whose back-quote
// is at line[at] (the command runs from its back-quote through the next
// semicolon), or the length of the line when no semicolon follows.
size_t hlp_command_end(const char* line, size_t at);

// 1 when line[at] is a back-quote followed by the letters KEYWORD in any case.
int hlp_is_keyword_at(const char* line, size_t at);

// The largest index not above limit at which line can be cut without
// splitting a command (a cut between two ordinary characters, or before a
// back-quote); the length of the line when it does not reach past limit.
size_t hlp_command_boundary(const char* line, size_t limit);
