// help_viewer.h - the help viewer: its window set (the search dialog and the
// viewer screen in one set of 25 items), the viewer entry that shows one
// help document after another in a screen rectangle, and one document view.
#pragma once
#include <cstdint>

#include "forms/forms_set.h"
#include "help/help_doc.h"

// The items of viewer_set. 0 to 11: the search dialog; 12 to 24: the viewer.
enum HlpItem : int16_t {
    HLP_ITEM_DIALOG = 0,           // the dialog's window
    HLP_ITEM_ORIGIN_PANEL = 1,     // groups From Csr and Global
    HLP_ITEM_DIRECTION_PANEL = 2,  // groups Forward and Backward
    HLP_ITEM_SEARCH_LABEL = 3,
    HLP_ITEM_SEARCH_FIELD = 4,
    HLP_ITEM_FORWARD = 5,
    HLP_ITEM_FROM_CURSOR = 6,
    HLP_ITEM_BACKWARD = 7,
    HLP_ITEM_GLOBAL = 8,
    HLP_ITEM_CANCEL = 9,
    HLP_ITEM_OK = 10,
    HLP_ITEM_CASE = 11,
    HLP_ITEM_VIEWER = 12,  // the viewer's frame window
    HLP_ITEM_TEXT = 13,    // the text area
    HLP_ITEM_CLOSE = 14,
    HLP_ITEM_FILE_FIELD = 15,
    HLP_ITEM_VSCROLL = 16,
    HLP_ITEM_HSCROLL = 17,
    HLP_ITEM_SEARCH = 18,
    HLP_ITEM_REPEAT = 19,
    HLP_ITEM_PREV_KEYWORD = 20,  // "<<"
    HLP_ITEM_NEXT_KEYWORD = 21,  // ">>"
    HLP_ITEM_PREV = 22,
    HLP_ITEM_INDEX = 23,
    HLP_ITEM_QUIT = 24,
    HLP_ITEM_COUNT = 25,
};

// Results of hlp_view_document.
constexpr int HLP_VIEW_QUIT = 0;         // close the viewer
constexpr int HLP_VIEW_LOAD_SEARCH = 1;  // load doc's file and place it on doc's search text
constexpr int HLP_VIEW_LOAD_PLACE = 2;   // load doc's file and show it at doc's start place

extern WindowSet viewer_set;
extern int16_t narrow_layout;  // 1 when the viewer window is narrower than 64 columns
extern HelpDoc help_doc;       // the viewer's one document record

// Shows file_name in the screen rectangle sx, sy - ex, ey (inclusive, the
// rectangle rules of the command line applied), positioned on search_text
// (empty: none), reloading documents until the user quits. With auto_follow
// the keyword the opening search lands on is followed at once. Returns 0 in
// every case; a rejected rectangle shows nothing, a file that cannot be
// opened beeps. Installs the fast timer tick for the run when it is not
// installed; the caller's screen is as it was afterwards.
int hlp_run_viewer(int16_t sx, int16_t sy, int16_t ex, int16_t ey, const char* file_name, const char* search_text,
                   int16_t auto_follow);

// Clears *set and builds the 25 items at their built-in places (the wide
// layout of an 80x14 window at row 5), then assigns the groups. Returns 1,
// or 0 when an item could not be added (the set then holds what was added).
int hlp_build_layout(WindowSet* set);
// Fits a built set to the viewer rectangle at (sx, sy) of width x height:
// the frame, the text area and scroll bars, and the buttons along the bottom
// (wide) or in a column at the right (narrow). The dialog window moves to
// (sx, sy) and its Forward and From Csr boxes are switched on.
void hlp_place_layout(WindowSet* set, int16_t sx, int16_t sy, int16_t width, int16_t height, int16_t narrow);

// One document view: loads the file named in doc, shows it and handles input
// until the view ends. Returns HLP_VIEW_QUIT, HLP_VIEW_LOAD_SEARCH or
// HLP_VIEW_LOAD_PLACE. The viewer window (item 12 of viewer_set) must be open.
int hlp_view_document(HelpDoc* doc);

// Back to the start state of the viewer's own globals (the history, the
// chain of automatic follows, the layout flag); part of hlp_reset.
void hlp_viewer_reset();
