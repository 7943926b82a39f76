// help_view_manual.cpp - F1, help on help: kovhelp's own manual, reached like
// a keyword into another file, so that Backspace comes back.
#include <cstring>
#include <string>

#include "console/console_timer.h"
#include "help/help_files.h"
#include "help/help_history.h"
#include "help/help_view.h"
#include "help/help_viewer.h"

int hlp_help_on_help(HelpView* view)
{
    HelpDoc* doc = view->doc;
    if (hlp_is_manual_file(doc->file_name))
        return HLP_VIEW_GO_ON;
    // A manual that is nowhere to be found must not end the viewer, as a
    // keyword into a missing file would: the beep says it, the view stays.
    std::string path;
    if (!hlp_locate_file(HLP_MANUAL_FILE, &path)) {
        snd_tone(512, 2);
        return HLP_VIEW_GO_ON;
    }
    HistoryEntry here{};
    std::memcpy(here.file_name, doc->file_name, strnlen(doc->file_name, HLP_NAME_MAX));
    here.left_column = view->left_column;
    here.cursor_column = view->cursor_column;
    here.top_line = view->top_line;
    here.cursor_row = view->cursor_row;
    hlp_history_push(here);

    std::strncpy(doc->file_name, HLP_MANUAL_FILE, HLP_NAME_MAX);
    doc->file_name[HLP_NAME_MAX] = '\0';
    doc->search_text[0] = '\0';
    doc->start_left_col = doc->start_cursor_col = doc->start_top_line = doc->start_cursor_row = 0;
    doc->auto_follow = 0;
    return HLP_VIEW_LOAD_SEARCH;
}
