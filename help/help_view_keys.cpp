// help_view_keys.cpp - the event part of a view's turn: the wait for one
// input (or the automatic follow), what each result of the form loop does,
// clicks in the text area, and the viewer's key table.
#include <algorithm>
#include <cstring>

#include "console/console_input.h"
#include "console/console_timer.h"
#include "forms/forms_controls.h"
#include "forms/forms_field.h"
#include "forms/forms_loop.h"
#include "help/help_history.h"
#include "help/help_markup.h"
#include "help/help_pause.h"
#include "help/help_view.h"
#include "help/help_viewer.h"
#include "pc/pc_dos.h"

// Keys the viewer reads that the console layer has no name for.
constexpr uint16_t KEY_CTRL_O = 15;
constexpr uint16_t KEY_ALT_R = 0x113;

// The viewer form hands Enter, Tab, the arrows and every unmatched key back.
constexpr uint16_t VIEWER_FORM_OPTIONS = FRM_EXIT_UNMATCHED | FRM_EXIT_TAB | FRM_EXIT_ENTER | FRM_EXIT_LEFT |
                                         FRM_EXIT_RIGHT | FRM_EXIT_UP | FRM_EXIT_DOWN | FRM_EXIT_WHEEL;

// A button that ended the form is shown released again, without its shadow
// for this one drawing.
static void release_button(int16_t index)
{
    SetItem& item = viewer_set.items[index];
    item.flags &= static_cast<uint16_t>(~IF_ON);
    uint8_t shadow = item.shadow;
    item.shadow = 0;
    set_redraw_item(&viewer_set, index);
    item.shadow = shadow;
}

static int on_behalf(HelpView* view, uint16_t key)
{
    kbd_key = key;
    return hlp_view_key(view, key);
}

static void pause_then_restart_wait(HelpView* view)
{
    if (kbd_event_kind == 1)
        hlp_repeat_pause(view->wait_start);
    view->wait_start = tmr_ticks;
}

// A press in the text area: a second one soon after the first follows the
// keyword under the cursor, else the cursor goes to the cell pressed.
static int click_in_text(HelpView* view)
{
    view->redraw = HLP_REDRAW_SOUND;
    if (kbd_event_kind != 1)
        return HLP_VIEW_GO_ON;
    if (view->click_pending && tmr_ticks - view->wait_start < 20) {
        view->click_pending = 0;
        return on_behalf(view, KBD_ENTER);
    }
    const Rect& r = view->frame->rect;
    view->cursor_column =
        std::clamp<int16_t>(static_cast<int16_t>(mou_col - r.left - 1), 0, static_cast<int16_t>(view->page_cols - 1));
    view->cursor_row =
        std::clamp<int16_t>(static_cast<int16_t>(mou_row - r.top - 1), 0, static_cast<int16_t>(view->page_rows - 1));
    view->click_pending = 1;
    return HLP_VIEW_GO_ON;
}

// The file name field: Enter opens the file typed; Esc (the field shows its
// old value again) leaves the view as it is.
static int file_field(HelpView* view)
{
    if (kbd_event_kind == 0 && kbd_key == KBD_ESC)
        return HLP_VIEW_GO_ON;
    const FieldData* field = static_cast<const FieldData*>(viewer_set.items[HLP_ITEM_FILE_FIELD].data);
    if (field == nullptr || field->value == nullptr)
        return HLP_VIEW_GO_ON;
    char name[HLP_NAME_MAX + 1];
    std::strncpy(name, field->value, HLP_NAME_MAX);
    name[HLP_NAME_MAX] = '\0';
    fld_trim_trailing(name, field->templ);
    for (size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; n--) name[n - 1] = '\0';
    std::strcpy(view->doc->file_name, name);
    return HLP_VIEW_LOAD_SEARCH;
}

int hlp_view_event(HelpView* view)
{
    HelpDoc* doc = view->doc;
    view->wait_start = tmr_ticks;
    if (doc->auto_follow && view->selected != nullptr && hlp_auto_follow_allowed(view))
        return on_behalf(view, KBD_ENTER);
    doc->auto_follow = 0;

    int16_t r = frm_run(&viewer_set, HLP_ITEM_VIEWER, VIEWER_FORM_OPTIONS);
    // A press on no item, or on Search (which opens the dialog under the
    // pointer), is taken once: until the button is let go, every new run of
    // a form would see it down again and act on it again.
    if (kbd_event_kind == 1 && (r == FRM_OPTION || r == HLP_ITEM_SEARCH))
        frm_wait_release();
    if (r > 0 && r < viewer_set.count && viewer_set.items[r].type == ITEM_BUTTON)
        release_button(r);
    switch (r) {
    case FRM_OPTION:
        if (kbd_event_kind == KBD_EVENT_WHEEL)
            return hlp_view_wheel(view);
        // A press on an empty cell of the window also ends the form this
        // way; it is no key, so the last key is not handled again.
        if (kbd_event_kind == 1)
            return HLP_VIEW_GO_ON;
        return hlp_view_key(view, kbd_key);
    case FRM_CANCEL:
    case HLP_ITEM_CLOSE:
    case HLP_ITEM_QUIT: return HLP_VIEW_QUIT;
    case HLP_ITEM_TEXT: return click_in_text(view);
    case HLP_ITEM_FILE_FIELD: return file_field(view);
    case HLP_ITEM_VSCROLL:
    case HLP_ITEM_HSCROLL: {
        // Only a press on a bar moves the view to the bar.
        const ScrollData* bar = static_cast<const ScrollData*>(viewer_set.items[r].data);
        if (bar != nullptr) {
            int16_t pos = static_cast<int16_t>(std::max<int32_t>(bar->pos, 0));
            if (r == HLP_ITEM_VSCROLL)
                view->top_line = pos;
            else
                view->left_column = pos;
        }
        pause_then_restart_wait(view);
        view->redraw = HLP_REDRAW_PAGE;
        return HLP_VIEW_GO_ON;
    }
    case HLP_ITEM_SEARCH: hlp_search_dialog(view); return HLP_VIEW_GO_ON;
    case HLP_ITEM_REPEAT:
        if (kbd_event_kind == 1)
            hlp_repeat_pause(view->wait_start);
        view->wait_start = tmr_ticks;
        hlp_repeat_search(view);
        return HLP_VIEW_GO_ON;
    case HLP_ITEM_PREV_KEYWORD: pause_then_restart_wait(view); return on_behalf(view, KBD_SHIFT_TAB);
    case HLP_ITEM_NEXT_KEYWORD: pause_then_restart_wait(view); return on_behalf(view, KBD_TAB);
    case HLP_ITEM_PREV: return on_behalf(view, KBD_BACKSPACE);
    case HLP_ITEM_INDEX: history_count = 0; return on_behalf(view, KBD_BACKSPACE);
    default: return HLP_VIEW_GO_ON;
    }
}

int hlp_view_key(HelpView* view, uint16_t key)
{
    const int16_t rows = view->page_rows;
    const int16_t bottom = hlp_view_bottom_limit(view);
    switch (key) {
    case KBD_BACKSPACE: return hlp_go_back(view);
    case KBD_TAB: hlp_next_keyword(view, 1); break;
    case KBD_SHIFT_TAB: hlp_next_keyword(view, 0); break;
    case KBD_ENTER: return hlp_follow_keyword(view);
    case KEY_CTRL_O:
        pc_dos_run_shell();
        repaint_pending = 1;
        break;
    case KBD_ESC: return HLP_VIEW_QUIT;
    case KBD_F1: return hlp_help_on_help(view);
    case KEY_ALT_R: hlp_repeat_search(view); break;
    case KBD_UP:
        if (view->cursor_row > 0) {
            view->cursor_row--;
        } else if (view->top_line > 0) {
            view->top_line--;
            view->redraw = HLP_REDRAW_SOUND;
        }
        break;
    case KBD_DOWN:
        if (view->cursor_row < rows - 1) {
            view->cursor_row++;
        } else if (view->top_line < bottom) {
            view->top_line++;
            view->redraw = HLP_REDRAW_SOUND;
        }
        break;
    case KBD_LEFT:
        if (view->cursor_column > 0) {
            view->cursor_column--;
        } else if (view->left_column > 0) {
            view->left_column--;
            view->redraw = HLP_REDRAW_PAGE;
        }
        break;
    case KBD_RIGHT:
        if (view->cursor_column < view->page_cols - 1) {
            view->cursor_column++;
        } else if (view->left_column < hlp_view_right_limit(view)) {
            view->left_column++;
            view->redraw = HLP_REDRAW_PAGE;
        }
        break;
    case KBD_HOME:
        view->left_column = 0;
        view->cursor_column = 0;
        view->redraw = HLP_REDRAW_PAGE;
        break;
    case KBD_END:
        view->cursor_column = static_cast<int16_t>(view->page_cols - 1);
        view->left_column = hlp_view_right_limit(view);
        view->redraw = HLP_REDRAW_PAGE;
        break;
    case KBD_PGUP:
        if (view->top_line > rows) {
            view->top_line = static_cast<int16_t>(view->top_line - rows);
        } else {
            view->top_line = 0;
            view->cursor_row = 0;
        }
        view->redraw = HLP_REDRAW_SOUND;
        break;
    case KBD_PGDN:
        if (bottom > view->top_line + rows) {
            view->top_line = static_cast<int16_t>(view->top_line + rows);
        } else {
            view->cursor_row = static_cast<int16_t>(rows - 1);
            view->top_line = bottom;
        }
        view->redraw = HLP_REDRAW_SOUND;
        break;
    case KBD_CTRL_HOME: view->cursor_row = 0; break;
    case KBD_CTRL_END: view->cursor_row = static_cast<int16_t>(rows - 1); break;
    case KBD_CTRL_PGUP:
        view->top_line = 0;
        view->cursor_row = 0;
        view->redraw = HLP_REDRAW_SOUND;
        break;
    case KBD_CTRL_PGDN:
        view->cursor_row = static_cast<int16_t>(std::min<int>(rows - 1, view->doc->line_count));
        view->top_line = bottom;
        view->redraw = HLP_REDRAW_SOUND;
        break;
    default: hlp_letter_jump(view, key); break;
    }
    return HLP_VIEW_GO_ON;
}
