// help_markup_text.cpp - where commands end and where a line may be cut.
#include "help/help_markup_text.h"

#include <cstring>

size_t hlp_command_end(const char* line, size_t at)
{
    const char* semicolon = std::strchr(line + at, ';');
    // The scan starts at the back-quote itself: for "a`X;b" with at 1, the semicolon is at index
    // 3, so 4 comes back.
    return semicolon ? static_cast<size_t>(semicolon - line) + 1 : std::strlen(line);
}

int hlp_is_keyword_at(const char* line, size_t at)
{
    static const char name[] = "KEYWORD";
    if (line[at] != HLP_COMMAND_MARK)
        return 0;
    for (size_t i = 0; name[i]; i++) {
        char c = line[at + 1 + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i])
            return 0;  // also stops at the terminator
    }
    return 1;
}

size_t hlp_command_boundary(const char* line, size_t limit)
{
    size_t i = 0;
    while (line[i]) {
        // A command is taken whole: for "ab`C;d" with limit 3, the command's end is 5, which
        // passes the limit, so the cut falls at 2, before the back-quote.
        const size_t next = line[i] == HLP_COMMAND_MARK ? hlp_command_end(line, i) : i + 1;
        if (next > limit)
            return i;
        i = next;
    }
    return i;
}
