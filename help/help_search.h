// help_search.h - finding text in the loaded help document: the viewer-wide
// search options and search text, the search in one line and in a run of
// lines (stepping over the markup commands, each of which runs from its
// back-quote through the next semicolon), and placing a view on a target.
#pragma once
#include <cstdint>

#include "help/help_doc.h"

// Returned by the line searches when nothing is found.
constexpr int16_t HLP_NOT_FOUND = 32000;

// Values of the search options.
constexpr int16_t HLP_SEARCH_FORWARD = 1;
constexpr int16_t HLP_SEARCH_BACKWARD = 2;
constexpr int16_t HLP_ORIGIN_GLOBAL = 3;  // from the first line
constexpr int16_t HLP_ORIGIN_CURSOR = 4;  // from the cursor
constexpr int16_t HLP_CASE_INSENSITIVE = 0;
constexpr int16_t HLP_CASE_SENSITIVE = 1;

// The search options (start values: forward, from the cursor, case-
// insensitive) and the text of the last search (at most 40 characters).
extern int16_t search_direction;
extern int16_t search_origin;
extern int16_t search_case;
extern char search_text[HLP_NAME_MAX + 1];

// Puts the options and the search text back to their start values.
void hlp_search_reset();

// The upper-case letter for a to z; every other byte unchanged.
uint8_t hlp_upcase(uint8_t c);

// The position in line where the first match of pattern starts, or null.
// case_sensitive 0 compares with hlp_upcase. With skip_markup set, the
// commands in the line are stepped over, so a word split by a command is
// found (the result is then the position of its first character in line).
// An empty or null pattern finds nothing. Lines of any length are searched
// in full.
const char* hlp_find_text(const char* line, const char* pattern, int16_t case_sensitive, int16_t skip_markup);

// The index of the first line from line 0 on, other than line skip, whose
// stored text holds pattern exactly (case-sensitive, commands not stepped
// over), or HLP_NOT_FOUND. An empty pattern finds nothing; null lines are
// passed over.
int16_t hlp_find_line(const char* pattern, char* const* lines, int16_t line_count, int16_t skip);

// Searches the run of count lines starting at *first_line, forwards
// (direction HLP_SEARCH_FORWARD: first_line[0], [1], ... [count - 1]) or
// backwards (any other direction: first_line[0], [-1], ... [-(count - 1)]),
// commands stepped over. In the first line the search starts at display
// column start_col: forwards a match exactly there is passed over; backwards
// only matches that start before it count. In every later line the first
// (forwards) or last (backwards) match counts. Returns the offset of the line
// with the match (0, 1, 2 ... or 0, -1, -2 ...) and stores its display column
// in *match_col (may be null); HLP_NOT_FOUND (nothing stored) when count is
// below 1, the pattern is empty, or nothing matches.
int16_t hlp_search_lines(const char* pattern, int16_t start_col, int16_t* match_col, char* const* first_line,
                         int16_t count, int16_t direction, int16_t case_sensitive);

// Places a view on target in the loaded document: the first line other than
// skip that holds the target as stored, then the forward search from the
// line before it (with the current search_case), so that a target at the very
// start of that line counts; when it is line 0 the search starts there and a
// target at its start counts as well. Returns 1 and stores the line index and
// display column of the match (either output may be null), or 0 when there is
// no place (nothing stored).
int hlp_locate_target(const HelpDoc* doc, const char* target, int16_t skip, int16_t* line, int16_t* column);
