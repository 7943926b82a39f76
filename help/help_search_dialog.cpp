// help_search_dialog.cpp - the Search button's dialog (the text to look for,
// direction, origin and case) and the Repeat action that searches with them
// and moves the view to the match.
#include <cstring>

#include "console/console_input.h"
#include "console/console_timer.h"
#include "forms/forms_controls.h"
#include "forms/forms_loop.h"
#include "help/help_search.h"
#include "help/help_view.h"
#include "help/help_viewer.h"

static bool is_on(int16_t item) { return (viewer_set.items[item].flags & IF_ON) != 0; }

// The options follow the boxes as they show. Acting only on the results of
// the form would let them part: a box switched off by its key does not end
// the form, so its result never arrives.
static void options_from_boxes()
{
    search_direction = is_on(HLP_ITEM_BACKWARD) ? HLP_SEARCH_BACKWARD : HLP_SEARCH_FORWARD;
    search_origin = is_on(HLP_ITEM_GLOBAL) ? HLP_ORIGIN_GLOBAL : HLP_ORIGIN_CURSOR;
    search_case = is_on(HLP_ITEM_CASE) ? HLP_CASE_SENSITIVE : HLP_CASE_INSENSITIVE;
}

void hlp_search_dialog(HelpView* view)
{
    set_center_window(&viewer_set, HLP_ITEM_DIALOG);
    if (!set_open_window(&viewer_set, HLP_ITEM_DIALOG))
        return;
    bool accepted = false;
    for (bool done = false; !done;) {
        wn_cursor_hide();
        int16_t r = frm_run(&viewer_set, HLP_ITEM_DIALOG, FRM_EXIT_UNMATCHED);
        if (r == FRM_OPTION && kbd_event_kind == 1)
            frm_wait_release();  // a press on no item: once
        if (r > 0 && r < viewer_set.count && viewer_set.items[r].type == ITEM_BUTTON) {
            viewer_set.items[r].flags &= static_cast<uint16_t>(~IF_ON);
            set_redraw_item(&viewer_set, r);
        }
        wn_cursor_restore();
        // Forward, Backward, From Csr, Global and Case Sensitive return
        // here when pressed; the options are read off the boxes.
        options_from_boxes();
        if (r == HLP_ITEM_OK)
            accepted = true;
        done = r == HLP_ITEM_OK || r == HLP_ITEM_CANCEL || r == FRM_CANCEL;
    }
    set_close_window(&viewer_set, HLP_ITEM_DIALOG);
    if (!accepted)
        return;
    view->wait_start = tmr_ticks;
    hlp_repeat_search(view);
}

void hlp_repeat_search(HelpView* view)
{
    const FieldData* field = static_cast<const FieldData*>(viewer_set.items[HLP_ITEM_SEARCH_FIELD].data);
    if (field != nullptr && field->value != nullptr) {
        std::strncpy(search_text, field->value, HLP_NAME_MAX);
        search_text[HLP_NAME_MAX] = '\0';
    }
    HelpDoc* doc = view->doc;
    const int16_t start_col = static_cast<int16_t>(view->left_column + view->cursor_column);
    int16_t column = 0;
    int line;
    if (search_origin == HLP_ORIGIN_GLOBAL) {
        int16_t k = hlp_search_lines(search_text, start_col, &column, doc->lines, doc->line_count, HLP_SEARCH_FORWARD,
                                     search_case);
        if (k == HLP_NOT_FOUND)
            return;
        line = k;
    } else {
        int n = view->top_line + view->cursor_row;
        if (n < 0 || n >= doc->line_count)
            return;
        bool forward = search_direction == HLP_SEARCH_FORWARD;
        int16_t count = static_cast<int16_t>(forward ? doc->line_count - n : n + 1);
        int16_t k =
            hlp_search_lines(search_text, start_col, &column, doc->lines + n, count, search_direction, search_case);
        if (k == HLP_NOT_FOUND)
            return;
        line = n + k;
    }
    view->top_line = static_cast<int16_t>(line);
    hlp_place_match(view, column, static_cast<int16_t>(std::strlen(search_text)));
}
