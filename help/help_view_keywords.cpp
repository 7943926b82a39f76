// help_view_keywords.cpp - moving the cursor from keyword to keyword: Tab
// and Shift-Tab (and the "<<" ">>" buttons), the letter jump, and placing a
// match or keyword so that it shows whole.
#include <cstring>

#include "help/help_search.h"
#include "help/help_view.h"

static int text_length(const Keyword* k) { return k->text != nullptr ? static_cast<int>(std::strlen(k->text)) : 0; }

static bool on_page(const HelpView* view, const Keyword* k)
{
    return k->line >= view->top_line && k->line <= hlp_view_last_line(view);
}

// Puts the cursor on the keyword's first column, scrolling sideways when it
// does not show whole. A keyword wider than the text area shows from its start.
static void show_keyword_column(HelpView* view, const Keyword* k)
{
    const int len = text_length(k);
    const int last_col = hlp_view_last_column(view);
    if (k->column >= view->left_column && k->column <= last_col - len) {
        view->cursor_column = static_cast<int16_t>(k->column - view->left_column);
        return;
    }
    view->redraw = HLP_REDRAW_SOUND;
    if (k->column <= last_col - len || len >= view->page_cols) {
        view->left_column = k->column;
        view->cursor_column = 0;
    } else {
        view->cursor_column = static_cast<int16_t>(view->page_cols - len);
        view->left_column = static_cast<int16_t>(k->column + len - view->page_cols);
    }
}

void hlp_next_keyword(HelpView* view, int forward)
{
    const HelpDoc* doc = view->doc;
    if (doc->first_keyword == nullptr)
        return;
    const int line = view->top_line + view->cursor_row;
    const int col = view->left_column + view->cursor_column;

    Keyword* found = nullptr;
    if (forward) {
        for (Keyword* k = doc->first_keyword; k != nullptr && found == nullptr; k = k->next)
            if ((k->line == line && k->column > col) || k->line > line)
                found = k;
    } else {
        for (Keyword* k = doc->last_keyword; k != nullptr && found == nullptr; k = k->prev)
            if ((k->line == line && k->column < col) || k->line < line)
                found = k;
    }
    if (found != nullptr) {
        bool shows_whole = on_page(view, found) && found->column >= view->left_column &&
                           found->column <= hlp_view_last_column(view) - text_length(found);
        if (!shows_whole)
            view->redraw = HLP_REDRAW_SOUND;
        view->selected = found;
    }
    // With no further keyword the cursor goes back to the start of the one it is on.
    const Keyword* target = view->selected;
    if (target == nullptr)
        return;
    if (on_page(view, target)) {
        view->cursor_row = static_cast<int16_t>(target->line - view->top_line);
    } else {
        view->top_line = target->line;
        view->cursor_row = 0;
    }
    show_keyword_column(view, target);
}

void hlp_letter_jump(HelpView* view, uint16_t key)
{
    const HelpDoc* doc = view->doc;
    const bool forward = key >= 'a' && key <= 'z';
    auto qualifies = [&](const Keyword* k) {
        return key < 256 && on_page(view, k) && k->text != nullptr &&
               hlp_upcase(static_cast<uint8_t>(k->text[0])) == hlp_upcase(static_cast<uint8_t>(key));
    };
    auto step = [&](const Keyword* k) { return forward ? k->next : k->prev; };
    Keyword* const end_start = forward ? doc->first_keyword : doc->last_keyword;

    Keyword* start = view->selected != nullptr ? step(view->selected) : nullptr;
    if (start == nullptr)
        start = end_start;
    Keyword* found = nullptr;
    for (Keyword* k = start; k != nullptr && found == nullptr; k = step(k))
        if (qualifies(k))
            found = k;
    for (Keyword* k = end_start; k != nullptr && found == nullptr; k = step(k))
        if (qualifies(k))
            found = k;
    if (found == nullptr)
        return;

    view->cursor_row = static_cast<int16_t>(found->line - view->top_line);
    if (found->column >= view->left_column && found->column <= hlp_view_last_column(view))
        view->cursor_column = static_cast<int16_t>(found->column - view->left_column);
    else
        show_keyword_column(view, found);  // off the visible columns: scroll it into view
}

void hlp_place_match(HelpView* view, int16_t column, int16_t len)
{
    view->cursor_row = 0;
    view->redraw = HLP_REDRAW_SOUND;
    if (len + column <= view->page_cols) {
        view->cursor_column = column;
        view->left_column = 0;
    } else if (len > view->page_cols) {
        // Wider than the text area: its start shows.
        view->left_column = column;
        view->cursor_column = 0;
    } else {
        view->left_column = static_cast<int16_t>(column + len - view->page_cols);
        view->cursor_column = static_cast<int16_t>(view->page_cols - len);
    }
}
