// help_view_follow.cpp - following the keyword under the cursor (a command,
// a place in another file, or a place in this one), going back through the
// history (Prev and Index), and the guard that ends a chain of automatic
// follows that comes round to a place it already followed.
#include <algorithm>
#include <cstring>

#include "help/help_history.h"
#include "help/help_markup.h"
#include "help/help_search.h"
#include "help/help_view.h"
#include "help/help_viewer.h"

// Copies a name into a field of HLP_NAME_MAX + 1 bytes, cut to fit.
static void copy_name(char* to, const char* from)
{
    size_t n = from != nullptr ? strnlen(from, HLP_NAME_MAX) : 0;
    std::memmove(to, from, n);
    to[n] = '\0';
}

int hlp_follow_keyword(HelpView* view)
{
    HelpDoc* doc = view->doc;
    const Keyword* k = view->selected;
    if (k == nullptr)
        return HLP_VIEW_GO_ON;

    HistoryEntry here{};
    copy_name(here.file_name, doc->file_name);
    here.left_column = view->left_column;
    here.cursor_column = view->cursor_column;
    here.top_line = view->top_line;
    here.cursor_row = view->cursor_row;
    hlp_history_push(here);

    if (k->command) {
        if (k->file != nullptr && k->file[0] != '\0')
            hlp_run_command(doc, k->file);
        doc->auto_follow = 0;
        return HLP_VIEW_GO_ON;
    }
    const char* target = k->target != nullptr ? k->target : "";
    if (k->file != nullptr && k->file[0] != '\0') {
        copy_name(doc->file_name, k->file);
        copy_name(doc->search_text, target);
        return HLP_VIEW_LOAD_SEARCH;
    }
    int16_t line = 0, column = 0;
    if (hlp_locate_target(doc, target, static_cast<int16_t>(view->top_line + view->cursor_row), &line, &column)) {
        view->top_line = line;
        hlp_place_match(view, column, static_cast<int16_t>(std::strlen(target)));
    } else {
        doc->auto_follow = 0;
    }
    return HLP_VIEW_GO_ON;
}

int hlp_go_back(HelpView* view)
{
    HelpDoc* doc = view->doc;
    HistoryEntry place = hlp_history_pop();
    doc->start_left_col = place.left_column;
    doc->start_cursor_col = place.cursor_column;
    doc->start_top_line = place.top_line;
    doc->start_cursor_row = place.cursor_row;
    doc->search_text[0] = '\0';
    if (std::strcmp(place.file_name, doc->file_name) != 0) {
        copy_name(doc->file_name, place.file_name);
        return HLP_VIEW_LOAD_PLACE;
    }
    view->left_column = std::max<int16_t>(place.left_column, 0);
    view->cursor_column = std::clamp<int16_t>(place.cursor_column, 0, static_cast<int16_t>(view->page_cols - 1));
    view->top_line = std::max<int16_t>(place.top_line, 0);
    view->cursor_row = std::clamp<int16_t>(place.cursor_row, 0, static_cast<int16_t>(view->page_rows - 1));
    view->redraw = HLP_REDRAW_SOUND;
    return HLP_VIEW_GO_ON;
}

// The keywords followed automatically since the viewer started: a chain that
// comes back to one of them (two files whose targets land on keywords that
// point at each other) stops there instead of going round for ever.
namespace {
struct FollowedPlace {
    char file_name[HLP_NAME_MAX + 1];
    int16_t line;
    int16_t column;
};
constexpr int CHAIN_MAX = 64;
FollowedPlace chain[CHAIN_MAX];
int chain_length;
}  // namespace

void hlp_auto_follow_forget() { chain_length = 0; }

bool hlp_auto_follow_allowed(const HelpView* view)
{
    const Keyword* k = view->selected;
    if (k == nullptr)
        return false;
    for (int i = 0; i < chain_length; i++)
        if (chain[i].line == k->line && chain[i].column == k->column &&
            std::strcmp(chain[i].file_name, view->doc->file_name) == 0)
            return false;
    if (chain_length == CHAIN_MAX)
        return false;
    FollowedPlace& place = chain[chain_length++];
    copy_name(place.file_name, view->doc->file_name);
    place.line = k->line;
    place.column = k->column;
    return true;
}
