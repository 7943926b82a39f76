// help_document.cpp - the document record's start values, and releasing a
// loaded document.
#include <cstring>

#include "help/help_doc.h"
#include "help/help_keyword.h"
#include "help/help_line_store.h"
#include "window/window.h"
#include "window/window_alloc.h"

// A null name is copied as an empty one; strncpy leaves no terminator when the name has 40 or more
// characters, so the last byte is set by hand, keeping the first 40 of a 50-character name.
static void copy_name(char* to, const char* from)
{
    if (!from)
        from = "";
    std::strncpy(to, from, HLP_NAME_MAX);
    to[HLP_NAME_MAX] = '\0';
}

void hlp_init_document(HelpDoc* doc, const char* file_name, const char* search_text)
{
    // Zeroing first gives every field not set below its empty state: no lines, no keywords, null
    // tables and window, and commands_allowed 0 until a file is opened.
    std::memset(doc, 0, sizeof *doc);
    doc->keyword_colour = HLP_KEYWORD_COLOUR;
    doc->selected_colour = HLP_SELECTED_COLOUR;
    doc->text_colour = HLP_TEXT_COLOUR;
    doc->first_char_colour = HLP_FIRST_CHAR_COLOUR;
    doc->tab_width = 2;
    copy_name(doc->file_name, file_name);
    copy_name(doc->search_text, search_text);
}

void hlp_free_document(HelpDoc* doc)
{
    // The lines are released while doc->lines still points at them; only then are both tables
    // freed and nulled.
    hlp_release_lines(doc);
    wn_free(doc->lines);
    wn_free(doc->line_attrs);
    doc->lines = nullptr;
    doc->line_attrs = nullptr;
    doc->line_count = 0;

    // Walks back from the last keyword, taking prev before the record is freed, because the record
    // and its strings go in one block.
    Keyword* keyword = doc->last_keyword;
    while (keyword) {
        Keyword* prev = keyword->prev;
        hlp_free_keyword(keyword);
        keyword = prev;
    }
    doc->first_keyword = nullptr;
    doc->last_keyword = nullptr;
    doc->keyword_count = 0;
    wn_cursor_hide();
}
