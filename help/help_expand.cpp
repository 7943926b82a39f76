// help_expand.cpp - tab expansion, trailing white space and the display
// width of a line as it is loaded.
#include <cstring>

#include "help/help_doc.h"
#include "help/help_markup.h"
#include "help/help_markup_text.h"

// The letters of a KEYWORD command's text: from after its "(" to the first
// comma, within the command's own characters [at, end).
static size_t keyword_text_length(const char* line, size_t at, size_t end)
{
    const char* open = static_cast<const char*>(std::memchr(line + at, '(', end - at));
    if (!open)
        return 0;
    const char* text = open + 1;
    const char* stop = line + end;
    const char* comma = static_cast<const char*>(std::memchr(text, ',', static_cast<size_t>(stop - text)));
    return static_cast<size_t>((comma ? comma : stop) - text);
}

static bool is_trailing_space(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The characters of the commands in line[0, length), less the text of each
// KEYWORD command, which stays visible.
static size_t markup_length(const char* line, size_t length)
{
    size_t markup = 0;
    size_t i = 0;
    while (const char* mark = static_cast<const char*>(std::memchr(line + i, HLP_COMMAND_MARK, length - i))) {
        i = static_cast<size_t>(mark - line);
        const size_t end = hlp_command_end(line, i);
        markup += end - i;
        if (hlp_is_keyword_at(line, i))
            markup -= keyword_text_length(line, i, end);
        i = end;
    }
    return markup;
}

// Drops the trailing white space of line[0, n) and terminates it; returns
// the new length.
static size_t trim_end(char* line, size_t n)
{
    while (n > 0 && is_trailing_space(static_cast<unsigned char>(line[n - 1]))) n--;
    line[n] = '\0';
    return n;
}

int16_t hlp_expand_line(char* line, int16_t* width, int16_t tab_width)
{
    constexpr size_t room = HLP_LINE_AREA - 1;  // characters the work area holds
    if (tab_width < 1)
        tab_width = 1;
    const size_t tab = static_cast<size_t>(tab_width);

    // Most lines hold no tab and fit the work area: they stay as they are
    // but for their trailing white space, and need no copy.
    const size_t length = std::strlen(line);
    if (length <= room && !std::memchr(line, '\t', length)) {
        const size_t markup = markup_length(line, length);
        const size_t n = trim_end(line, length);
        if (width)
            *width = static_cast<int16_t>(n > markup ? n - markup : 0);
        return static_cast<int16_t>(n);
    }

    char out[HLP_LINE_AREA];
    size_t n = 0;       // characters in out
    size_t markup = 0;  // of them, characters that are not displayed
    for (size_t i = 0; line[i];) {
        const char c = line[i];
        if (c == '\t') {
            const size_t blanks = tab - n % tab;
            if (n + blanks > room)
                break;
            std::memset(out + n, ' ', blanks);
            n += blanks;
            i++;
        } else if (c == HLP_COMMAND_MARK) {
            const size_t end = hlp_command_end(line, i);
            const size_t length = end - i;
            if (n + length > room)
                break;  // a command is kept whole or not at all
            std::memcpy(out + n, line + i, length);
            n += length;
            markup += length;
            if (hlp_is_keyword_at(line, i))
                markup -= keyword_text_length(line, i, end);  // its text stays visible
            i = end;
        } else {
            // Ordinary characters up to the next tab or command, as one run.
            size_t run = std::strcspn(line + i, "\t`");
            const bool cut = n + run > room;
            if (cut)
                run = room - n;
            std::memcpy(out + n, line + i, run);
            n += run;
            i += run;
            if (cut)
                break;
        }
    }
    std::memcpy(line, out, n);
    n = trim_end(line, n);
    if (width)
        *width = static_cast<int16_t>(n > markup ? n - markup : 0);
    return static_cast<int16_t>(n);
}
