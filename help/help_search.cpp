// help_search.cpp - finding a text in one line and in a run of lines,
// stepping over the markup commands, and placing a view on a target.
//
// Matching walks the line itself: no copy of the line is made, so a line of
// any length (a stored line grows past 255 characters only through the
// colour commands written in around keywords) is searched in full.
#include <cstring>

#include "help/help_markup_text.h"
#include "help/help_search.h"

namespace {

// Steps over the commands that start at line[i].
size_t past_commands(const char* line, size_t i)
{
    while (line[i] == HLP_COMMAND_MARK) i = hlp_command_end(line, i);
    return i;
}

// The next displayed character after the one at line[i] (commands after it
// stepped over).
size_t next_plain(const char* line, size_t i) { return past_commands(line, i + 1); }

// hlp_upcase, where the compiler can inline it into the search loops.
inline uint8_t fold(char c, bool case_sensitive)
{
    const uint8_t byte = static_cast<uint8_t>(c);
    return (!case_sensitive && byte >= 'a' && byte <= 'z') ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
}

// Whether pattern matches at line[i]: plain bytes, or displayed characters
// only (commands between them stepped over) when skip_markup is set.
bool matches_at(const char* line, size_t i, const char* pattern, bool case_sensitive, bool skip_markup)
{
    for (const char* p = pattern; *p; p++) {
        if (skip_markup)
            i = past_commands(line, i);
        if (!line[i] || fold(line[i], case_sensitive) != fold(*p, case_sensitive))
            return false;
        i++;
    }
    return true;
}

// The first match at or after line[from], or -1. With skip_markup, from must
// not lie inside a command.
long find_from(const char* line, size_t from, const char* pattern, bool case_sensitive, bool skip_markup)
{
    if (!pattern || !*pattern || !line)
        return -1;
    if (!skip_markup && case_sensitive) {
        const char* found = std::strstr(line + from, pattern);
        return found ? found - line : -1;
    }
    // Candidates are the characters equal to the pattern's first one; with
    // skip_markup only those outside commands, taken a run of ordinary
    // characters (up to the next back-quote) at a time.
    const uint8_t first = fold(pattern[0], case_sensitive);
    size_t i = from;
    for (;;) {
        if (skip_markup)
            i = past_commands(line, i);
        if (!line[i])
            return -1;
        const char* mark = skip_markup ? std::strchr(line + i, HLP_COMMAND_MARK) : nullptr;
        const size_t end = mark ? static_cast<size_t>(mark - line) : i + std::strlen(line + i);
        for (size_t j = i; j < end; j++) {
            if (fold(line[j], case_sensitive) == first && matches_at(line, j, pattern, case_sensitive, skip_markup))
                return static_cast<long>(j);
        }
        if (!mark)
            return -1;
        i = end;
    }
}

// The displayed characters before line[pos].
int16_t display_column(const char* line, size_t pos)
{
    int16_t column = 0;
    for (size_t i = past_commands(line, 0); i < pos && line[i]; i = next_plain(line, i)) column++;
    return column;
}

// The position of display column col in line, commands there stepped over;
// the line's end when the line is shorter.
size_t position_of_column(const char* line, int16_t col)
{
    size_t i = past_commands(line, 0);
    for (int16_t n = 0; n < col && line[i]; n++) i = next_plain(line, i);
    return i;
}

// The position count displayed characters on from line[i].
size_t skip_displayed(const char* line, size_t i, size_t count)
{
    for (size_t n = 0; n < count && line[i]; n++) i = next_plain(line, i);
    return i;
}

// The last match in line that starts before display column before_col
// (-1: anywhere), or -1.
long last_match(const char* line, const char* pattern, bool case_sensitive, int16_t before_col)
{
    const size_t length = std::strlen(pattern);
    long last = -1;
    size_t from = 0;
    for (;;) {
        const long found = find_from(line, from, pattern, case_sensitive, true);
        if (found < 0)
            return last;
        if (before_col >= 0 && display_column(line, static_cast<size_t>(found)) >= before_col)
            return last;
        last = found;
        from = skip_displayed(line, static_cast<size_t>(found), length);
    }
}

const char* line_or_empty(const char* line) { return line ? line : ""; }

// The forward search of hlp_search_lines; pass_over_start decides whether a
// match exactly at the start column of the first line is passed over.
int16_t search_forward(const char* pattern, int16_t start_col, int16_t* match_col, char* const* first_line,
                       int16_t count, bool case_sensitive, bool pass_over_start)
{
    const char* line = line_or_empty(first_line[0]);
    size_t from = position_of_column(line, start_col);
    if (pass_over_start && find_from(line, from, pattern, case_sensitive, true) == static_cast<long>(from))
        from = skip_displayed(line, from, std::strlen(pattern));
    for (int16_t offset = 0; offset < count; offset++) {
        line = line_or_empty(first_line[offset]);
        const long found = find_from(line, offset == 0 ? from : 0, pattern, case_sensitive, true);
        if (found >= 0) {
            if (match_col)
                *match_col = display_column(line, static_cast<size_t>(found));
            return offset;
        }
    }
    return HLP_NOT_FOUND;
}

}  // namespace

const char* hlp_find_text(const char* line, const char* pattern, int16_t case_sensitive, int16_t skip_markup)
{
    const long found = find_from(line, 0, pattern, case_sensitive != 0, skip_markup != 0);
    return found < 0 ? nullptr : line + found;
}

int16_t hlp_find_line(const char* pattern, char* const* lines, int16_t line_count, int16_t skip)
{
    if (!pattern || !*pattern || !lines)
        return HLP_NOT_FOUND;
    for (int16_t i = 0; i < line_count; i++) {
        if (i != skip && lines[i] && std::strstr(lines[i], pattern))
            return i;
    }
    return HLP_NOT_FOUND;
}

int16_t hlp_search_lines(const char* pattern, int16_t start_col, int16_t* match_col, char* const* first_line,
                         int16_t count, int16_t direction, int16_t case_sensitive)
{
    if (count < 1 || !first_line || !pattern || !*pattern)
        return HLP_NOT_FOUND;
    const bool sensitive = case_sensitive != 0;
    if (direction == HLP_SEARCH_FORWARD)
        return search_forward(pattern, start_col, match_col, first_line, count, sensitive, true);

    for (int16_t back = 0; back < count; back++) {
        const char* line = line_or_empty(first_line[-back]);
        const long found = last_match(line, pattern, sensitive, back == 0 ? start_col : -1);
        if (found >= 0) {
            if (match_col)
                *match_col = display_column(line, static_cast<size_t>(found));
            return static_cast<int16_t>(-back);
        }
    }
    return HLP_NOT_FOUND;
}

int hlp_locate_target(const HelpDoc* doc, const char* target, int16_t skip, int16_t* line, int16_t* column)
{
    if (!doc || !doc->lines)
        return 0;
    const int16_t k = hlp_find_line(target, doc->lines, doc->line_count, skip);
    if (k == HLP_NOT_FOUND)
        return 0;
    // The search starts a line early, so that the match at the very start of
    // line k is not the one passed over; on line 0 there is no earlier line,
    // and nothing is passed over.
    const int16_t start = k > 0 ? static_cast<int16_t>(k - 1) : 0;
    int16_t col = 0;
    const int16_t offset = search_forward(target, 0, &col, doc->lines + start,
                                          static_cast<int16_t>(doc->line_count - start), search_case != 0, k > 0);
    if (offset == HLP_NOT_FOUND)
        return 0;
    if (line)
        *line = static_cast<int16_t>(start + offset);
    if (column)
        *column = col;
    return 1;
}
