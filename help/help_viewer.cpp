// help_viewer.cpp - the viewer entry and one document view: the window set
// opened over the caller's screen, documents loaded one after another, and
// each view's opening (status label, file name, the place to show) and its
// turns of display and input.
#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/console_timer.h"
#include "forms/forms_controls.h"
#include "help/help_cmdline.h"
#include "help/help_history.h"
#include "help/help_markup.h"
#include "help/help_search.h"
#include "help/help_view.h"
#include "help/help_viewer.h"

// The one set holding the search dialog and the viewer items; hlp_run_viewer builds it with
// hlp_build_layout and releases it with set_free at the end of each run.
WindowSet viewer_set;
// Set from hlp_window_rect's result and used to size the page: a frame 80 wide and 14 high gives
// 10 rows of 78 columns in the wide layout, or 12 rows of 67 in the narrow one.
int16_t narrow_layout;
HelpDoc help_doc;

void hlp_viewer_reset()
{
    hlp_history_start("");
    hlp_auto_follow_forget();
    narrow_layout = 0;
}

// The label of the status numbers and the file name field on the frame.
static void show_frame_labels(const HelpView* view)
{
    Window* frame = view->frame;
    wn_state_push(frame->attr);
    frame->flags &= static_cast<uint16_t>(~WN_BORDER);
    frame->attr = view->saved_frame_attr;
    // The label starts 19 columns in from the frame's right edge, on its top row.
    frame->cur_x = static_cast<int16_t>(frame->width - 19);
    frame->cur_y = 0;
    wn_puts("Line:     Col:   ", frame);
    frame->attr = wn_state_pop();
    FieldData* field = static_cast<FieldData*>(viewer_set.items[HLP_ITEM_FILE_FIELD].data);
    // The field's buffer may be absent or empty; strncpy does not terminate a cut name, so the
    // last byte is set by hand.
    if (field != nullptr && field->value != nullptr && field->size > 0) {
        std::strncpy(field->value, view->doc->file_name, field->size - 1u);
        field->value[field->size - 1] = '\0';
    }
    set_redraw_item(&viewer_set, HLP_ITEM_FILE_FIELD);
    frame->flags |= WN_BORDER;
}

// The place a view opens at: the document's start place (kept inside the
// page), or the first occurrence of its search text.
static void open_at_start_place(HelpView* view)
{
    const HelpDoc* doc = view->doc;
    // Negative start places become 0 and the cursor is kept on the page: a start row of 30 on a
    // 10-row page becomes row 9.
    view->left_column = std::max<int16_t>(doc->start_left_col, 0);
    view->cursor_column = std::clamp<int16_t>(doc->start_cursor_col, 0, static_cast<int16_t>(view->page_cols - 1));
    view->top_line = std::max<int16_t>(doc->start_top_line, 0);
    view->cursor_row = std::clamp<int16_t>(doc->start_cursor_row, 0, static_cast<int16_t>(view->page_rows - 1));
    view->redraw = HLP_REDRAW_PAGE;
    if (doc->search_text[0] == '\0')
        return;
    int16_t line = 0, column = 0;
    // The search starts from the document line under the cursor, so a start place steers which
    // occurrence is found.
    if (!hlp_locate_target(doc, doc->search_text, static_cast<int16_t>(view->top_line + view->cursor_row), &line,
                           &column))
        return;
    view->top_line = line;
    view->cursor_row = 0;
    view->redraw = HLP_REDRAW_SOUND;
    // A match ending before the right edge shows unscrolled; otherwise its column becomes the left
    // edge. On 78 columns, 5 characters at column 70 end at 75 and keep left_column 0; at column
    // 75 they would reach 80, so left_column becomes 75.
    if (static_cast<int>(std::strlen(doc->search_text)) + column < view->page_cols) {
        view->cursor_column = column;
        view->left_column = 0;
    } else {
        view->cursor_column = 0;
        view->left_column = column;
    }
}

int hlp_view_document(HelpDoc* doc)
{
    wn_cursor_shape(0);
    // A negative handle means the file could not be opened, and the view ends the whole viewer.
    int handle = hlp_open_document(doc);
    if (handle < 0)
        return HLP_VIEW_QUIT;

    HelpView view{};
    view.doc = doc;
    view.frame = static_cast<Window*>(viewer_set.items[HLP_ITEM_VIEWER].data);
    doc->text_window = view.frame;
    view.saved_frame_attr = view.frame->attr;
    view.frame->flags &= static_cast<uint16_t>(~WN_ADVANCE);  // the view moves the cursor itself
    const int16_t width = static_cast<int16_t>(view.frame->width);
    const int16_t height = static_cast<int16_t>(view.frame->height);
    view.page_rows = static_cast<int16_t>(narrow_layout ? height - 2 : height - 4);
    view.page_cols = static_cast<int16_t>(narrow_layout ? width - 13 : width - 2);
    show_frame_labels(&view);

    // The frame takes the document's text colour for the view; the attribute saved before is put
    // back once the loop ends.
    view.base_colour = doc->text_colour;
    view.frame->attr = view.base_colour;
    int result = HLP_VIEW_QUIT;
    // When loading fails the result stays HLP_VIEW_QUIT, and the document is still freed below.
    if (hlp_load_document(doc, handle, view.page_rows, &view.widest)) {
        open_at_start_place(&view);
        hlp_view_set_scrollbars(&view);
        do {
            hlp_view_display(&view);
            result = hlp_view_event(&view);
        } while (result == HLP_VIEW_GO_ON);
    }
    view.frame->attr = view.saved_frame_attr;
    hlp_free_document(doc);
    return result;
}

int hlp_run_viewer(int16_t sx, int16_t sy, int16_t ex, int16_t ey, const char* file_name, const char* search_text,
                   int16_t auto_follow)
{
    // The timer is installed only when none is, and removed only in that case.
    const bool own_timer = !tmr_installed;
    if (own_timer)
        tmr_install(13107);
    HelpDoc* doc = &help_doc;
    HlpLayout layout = hlp_window_rect(&sx, &sy, &ex, &ey, con_columns, con_rows);
    // A rejected rectangle skips all of the viewer and the function still returns 0.
    if (layout != HLP_RECT_REJECTED) {
        narrow_layout = layout == HLP_RECT_NARROW ? 1 : 0;
        const int16_t width = static_cast<int16_t>(ex - sx + 1), height = static_cast<int16_t>(ey - sy + 1);
        if (hlp_build_layout(&viewer_set)) {
            hlp_place_layout(&viewer_set, sx, sy, width, height, narrow_layout);
            hlp_init_document(doc, file_name, search_text);
            doc->auto_follow = auto_follow ? 1 : 0;
            hlp_history_start(doc->file_name);
            hlp_auto_follow_forget();
            if (set_open_window(&viewer_set, HLP_ITEM_VIEWER)) {
                // Any other result means doc now names the next file and place to show, so the
                // loop loads it in a fresh view.
                while (hlp_view_document(doc) != HLP_VIEW_QUIT) {
                }
                set_close_window(&viewer_set, HLP_ITEM_VIEWER);
            }
        }
        // Freed even when building failed part way, since the set then holds the items already
        // added.
        set_free(&viewer_set);
    }
    if (own_timer)
        tmr_remove();
    return 0;
}
