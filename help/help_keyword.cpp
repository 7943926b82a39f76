// help_keyword.cpp - the colour commands written in around keywords at load
// time, and the document's keyword list.
#include "help/help_keyword.h"

#include <cstring>

#include "help/help_doc.h"
#include "help/help_markup_text.h"
#include "window/window_alloc.h"

static constexpr size_t colour_command_length = 11;  // `ck(ff,bb);

// `ck(ff,bb); with the two halves of colour as two decimal digits each.
static void format_colour_command(char* out, const char* name, uint8_t colour)
{
    const unsigned fg = colour & 0x0F;
    const unsigned bg = colour >> 4;
    const char text[colour_command_length + 1] = {'`',
                                                  name[0],
                                                  name[1],
                                                  '(',
                                                  static_cast<char>('0' + fg / 10),
                                                  static_cast<char>('0' + fg % 10),
                                                  ',',
                                                  static_cast<char>('0' + bg / 10),
                                                  static_cast<char>('0' + bg % 10),
                                                  ')',
                                                  ';',
                                                  '\0'};
    std::memcpy(out, text, sizeof text);
}

// The next back-quote followed by KEYWORD at or after from, or length.
static size_t next_keyword(const char* line, size_t from, size_t length)
{
    while (from < length) {
        const char* mark = static_cast<const char*>(std::memchr(line + from, HLP_COMMAND_MARK, length - from));
        if (!mark)
            return length;
        from = static_cast<size_t>(mark - line);
        if (hlp_is_keyword_at(line, from))
            return from;
        from++;
    }
    return length;
}

// Inserts the 11 characters of command at line[at]; the caller made room.
static void insert_at(char* line, size_t at, const char* command)
{
    const size_t length = std::strlen(line);
    std::memmove(line + at + colour_command_length, line + at, length - at + 1);
    std::memcpy(line + at, command, colour_command_length);
}

void hlp_write_keyword_colours(char* line, const HelpDoc* doc)
{
    constexpr size_t room = HLP_LINE_AREA - 1;
    size_t length = std::strlen(line);
    size_t at = next_keyword(line, 0, length);
    if (at >= length)
        return;
    char ck[colour_command_length + 1];
    char co[colour_command_length + 1];
    format_colour_command(ck, "ck", doc->keyword_colour);
    format_colour_command(co, "co", doc->text_colour);

    for (;;) {
        const char* semicolon = std::strchr(line + at, ';');
        const size_t need = semicolon ? 2 * colour_command_length : colour_command_length;
        if (length + need > room) {
            const size_t cut = hlp_command_boundary(line, room - need);
            line[cut] = '\0';
            if (cut <= at)
                return;  // the keyword itself does not fit any more
        }
        insert_at(line, at, ck);
        size_t from;
        if (semicolon) {
            const size_t after = static_cast<size_t>(semicolon - line) + colour_command_length + 1;
            insert_at(line, after, co);
            from = after + colour_command_length;
        } else {
            from = at + colour_command_length + 1;
        }
        length = std::strlen(line);
        at = next_keyword(line, from, length);
        if (at >= length)
            return;
    }
}

void hlp_free_keyword(Keyword* keyword)
{
    wn_free(keyword);  // its strings are in the same block
}

// Copies text, with its terminator, to at; returns the copy.
static char* place_text(char*& at, const char* text, size_t length)
{
    char* copy = at;
    std::memcpy(copy, text, length + 1);
    at += length + 1;
    return copy;
}

int hlp_add_keyword(HelpDoc* doc, int16_t line, int16_t column, uint16_t command, const char* text, const char* target,
                    const char* file)
{
    if (doc->keyword_count >= HLP_MAX_KEYWORDS)
        return 0;
    if (!text)
        text = "";
    if (!target)
        target = "";
    const bool has_file = file && *file;
    const size_t text_length = std::strlen(text);
    const size_t target_length = std::strlen(target);
    const size_t file_length = has_file ? std::strlen(file) : 0;
    // The record and its three strings in one block: a file with 10,000
    // keywords takes 10,000 allocations for them instead of 40,000, and the
    // keywords need a third less memory.
    const size_t size = sizeof(Keyword) + text_length + 1 + target_length + 1 + (has_file ? file_length + 1 : 0);
    Keyword* keyword = static_cast<Keyword*>(wn_alloc_zeroed(size));
    if (!keyword)
        return 0;
    char* strings = reinterpret_cast<char*>(keyword + 1);
    keyword->line = line;
    keyword->column = column;
    keyword->command = command;
    keyword->target = place_text(strings, target, target_length);
    keyword->text = place_text(strings, text, text_length);
    if (has_file)
        keyword->file = place_text(strings, file, file_length);
    keyword->prev = doc->last_keyword;
    if (doc->last_keyword)
        doc->last_keyword->next = keyword;
    else
        doc->first_keyword = keyword;
    doc->last_keyword = keyword;
    doc->keyword_count++;
    return 1;
}

void hlp_drop_keywords_of_line(HelpDoc* doc, int16_t line)
{
    while (doc->last_keyword && doc->last_keyword->line == line) {
        Keyword* keyword = doc->last_keyword;
        doc->last_keyword = keyword->prev;
        if (doc->last_keyword)
            doc->last_keyword->next = nullptr;
        else
            doc->first_keyword = nullptr;
        doc->keyword_count--;
        hlp_free_keyword(keyword);
    }
}
