// help_view.h - the state of one document view and the pieces of its turn:
// the display part (scroll bars, status, page, keyword highlighting) and the
// event part (keys, buttons, the mouse, following, history, search).
// Internal to the viewer.
#pragma once
#include <cstdint>

#include "help/help_doc.h"
#include "window/window.h"

// Redraw modes.
constexpr int16_t HLP_REDRAW_NONE = 0;   // only the keyword highlighting is redone
constexpr int16_t HLP_REDRAW_PAGE = 1;   // the page is drawn again
constexpr int16_t HLP_REDRAW_SOUND = 2;  // the page is drawn again and its SOUND commands play

// What an action leaves the view to do next.
constexpr int HLP_VIEW_GO_ON = -1;  // next turn; else one of the HLP_VIEW_* results

struct HelpView {
    HelpDoc* doc;
    Window* frame;          // the viewer's frame window
    int16_t top_line;       // document line in the first page row
    int16_t cursor_row;     // 0 .. page_rows - 1
    int16_t left_column;    // display column in the first text column
    int16_t cursor_column;  // 0 .. page_cols - 1
    int16_t page_rows;
    int16_t page_cols;
    int16_t widest;             // widest display width of the document
    int16_t redraw;             // HLP_REDRAW_*
    Keyword* selected;          // keyword under the cursor at the last highlighting, or null
    uint8_t base_colour;        // the text colour when the view began
    uint16_t saved_frame_attr;  // the frame's attribute when the view began
    uint32_t wait_start;        // tmr_ticks when the view last began to wait
    int16_t click_pending;      // 1 after a single click in the text area
};

// ---- Display (help_view_draw.cpp) -------------------------------------------
// The display part of a turn: the bars follow the view, a pending repaint
// restores the frame, the status numbers, the page when the redraw mode asks
// for it, the keyword highlighting and the cursor.
void hlp_view_display(HelpView* view);
// Sets both scroll bars' step and range for the document, positions from the view.
void hlp_view_set_scrollbars(HelpView* view);
// Draws the page rows (pulling the top line back so the last page is full).
void hlp_draw_page(HelpView* view);
// Draws the visible keywords over the page and finds the selected one.
void hlp_highlight_keywords(HelpView* view);
// The last document line and display column on the page.
int16_t hlp_view_last_line(const HelpView* view);
int16_t hlp_view_last_column(const HelpView* view);
// The larger of (line count - page rows) and 0; of (widest - page columns) and 0.
int16_t hlp_view_bottom_limit(const HelpView* view);
int16_t hlp_view_right_limit(const HelpView* view);

// ---- Events (help_view_keys.cpp) ------------------------------------------------
// The event part of a turn: waits for one input (or follows automatically)
// and acts on it. Returns HLP_VIEW_GO_ON or the view's result.
int hlp_view_event(HelpView* view);
// Handles one key code as the key table says. Returns as hlp_view_event.
int hlp_view_key(HelpView* view, uint16_t key);

// ---- The wheel (help_view_wheel.cpp) -------------------------------------------
// A wheel turn (the console's wheel globals): over the text area and the rest
// of the frame the page scrolls 3 lines a step, over the horizontal scroll
// bar or turned sideways (Shift) 8 columns a step, up to the limits the keys
// have; outside the frame nothing. Clears a pending click. Returns
// HLP_VIEW_GO_ON.
int hlp_view_wheel(HelpView* view);

// ---- Help on help (help_view_manual.cpp) ------------------------------------------
// F1: follows to kovhelp's own manual like a keyword into another file
// (pushed on the history); nothing when the view shows the manual already,
// a short beep when the manual cannot be found. Returns as hlp_view_event.
int hlp_help_on_help(HelpView* view);

// ---- Keywords (help_view_keywords.cpp) ---------------------------------------
// Tab (forward) and Shift-Tab: to the next or previous keyword.
void hlp_next_keyword(HelpView* view, int forward);
// Any other key: to the next keyword on the page starting with that letter.
void hlp_letter_jump(HelpView* view, uint16_t key);
// Shows a match of length len at display column column on the top row:
// cursor on its first character, scrolled so that it ends inside the text area.
void hlp_place_match(HelpView* view, int16_t column, int16_t len);

// ---- Following and history (help_view_follow.cpp) ---------------------------------
// Enter: follows the selected keyword. Returns as hlp_view_event.
int hlp_follow_keyword(HelpView* view);
// Backspace (Prev, and Index after the history is cleared).
int hlp_go_back(HelpView* view);
// Whether an automatic follow of the selected keyword may go on: false when
// it would come back to a place this chain of automatic follows already
// followed. Records the place when it may.
bool hlp_auto_follow_allowed(const HelpView* view);
// Forgets the chain of automatic follows.
void hlp_auto_follow_forget();

// ---- Search (help_search_dialog.cpp) ------------------------------------------
// The Search button: runs the search dialog, and on OK the Repeat action.
void hlp_search_dialog(HelpView* view);
// The Repeat action: searches for the dialog's text with the options and
// moves the view to the match; nothing changes when there is none.
void hlp_repeat_search(HelpView* view);
