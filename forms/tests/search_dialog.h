// search_dialog.h - a dialog laid out like the help viewer's search dialog
// (a window, two panels of grouped check boxes, a text field, OK and Cancel),
// shared by the scenario tests, the end-to-end program and the fuzz target.
#pragma once
#include <cstring>

#include "forms/forms.h"

// Item indexes of the dialog.
enum SearchDialogItem : int16_t {
    SD_WINDOW = 0,
    SD_PANEL_ORIGIN = 1,
    SD_PANEL_DIRECTION = 2,
    SD_LABEL = 3,
    SD_FIELD = 4,
    SD_FORWARD = 5,
    SD_FROM_CURSOR = 6,
    SD_BACKWARD = 7,
    SD_GLOBAL = 8,
    SD_CANCEL = 9,
    SD_OK = 10,
    SD_CASE = 11,
};

// Appends the dialog's 12 items to set (which should be empty) and assigns
// the groups. Returns 1, or 0 when an item could not be added.
inline int search_dialog_build(WindowSet* set)
{
    char underscores[41], stars[41];
    std::memset(underscores, '_', 40);
    std::memset(stars, '*', 40);
    underscores[40] = stars[40] = '\0';
    const uint16_t check = IF_ENABLED | IF_TABSTOP | IF_GROUPED | IF_EXIT_RELEASE;
    const uint16_t button = IF_ENABLED | IF_TABSTOP | IF_GROUPED | IF_EXIT_RELEASE;
    int16_t got[12] = {
        ctl_add_window(set, 0, 20, 6, 39, 11, 0x17, 0x17, 1),
        ctl_add_panel(set, 0, 0, 0, 21, 3, 14, 2, 0x40, 1),
        ctl_add_panel(set, 0, 0, 0, 3, 3, 14, 2, 0x40, 1),
        ctl_add_button(set, 0, 0, 0, 5, 1, 7, 1, 0, 0x17, 0x17, 0x17, 0x17, 0x17, 0, "Search:"),
        ctl_add_field(set, 'S', IF_ENABLED | IF_TABSTOP, 0, 12, 1, 20, 1, 0, 0x17, 0x17, FLD_TRIM, "", underscores,
                      stars),
        ctl_add_check(set, 'F', check, 0, 3, 3, 14, 1, 0, 0x30, 0x34, 0x34, 1, 4, 4, "[ ] Forward "),
        ctl_add_check(set, 'R', check, 0, 21, 3, 14, 1, 0, 0x30, 0x34, 0x34, 1, 4, 5, "[ ] From Csr"),
        ctl_add_check(set, 'B', check, 0, 3, 4, 14, 1, 0, 0x30, 0x34, 0x34, 1, 4, 4, "[ ] Backward"),
        ctl_add_check(set, 'G', check, 0, 21, 4, 14, 1, 0, 0x30, 0x34, 0x34, 1, 4, 4, "[ ] Global  "),
        ctl_add_button(set, 'C', button, 0, 3, 8, 15, 1, 1, 0x30, 0x34, 0x03, 0x04, 4, 0, "Cancel"),
        ctl_add_button(set, 'K', button, 0, 21, 8, 14, 1, 1, 0x30, 0x34, 0x03, 0x04, 4, 1, "OK"),
        ctl_add_check(set, 'A', IF_ENABLED | IF_TABSTOP | IF_EXIT_RELEASE, 0, 3, 6, 32, 1, 1, 0x30, 0x34, 0x34, 1, 4, 5,
                      "[ ] Case Sensitive"),
    };
    for (int16_t i = 0; i < 12; i++)
        if (got[i] != i)
            return 0;
    set->items[SD_FORWARD].flags |= IF_ON;
    set->items[SD_FROM_CURSOR].flags |= IF_ON;
    set_assign_groups(set);
    return 1;
}

// What the dialog's owner keeps between runs.
struct SearchDialogState {
    int direction = 1;  // 1 forward, 2 backward
    int origin = 4;     // 4 from the cursor, 3 global
    int case_on = 0;
};

// Runs the open dialog as the viewer does: one form run after another until
// OK, Cancel or a cancel; a button that ended a run is switched off again.
// Each run's result is passed to log (when set). Returns 1 for OK, else 0.
template <typename Log>
int search_dialog_run(WindowSet* set, SearchDialogState* state, Log log)
{
    for (;;) {
        int16_t r = frm_run(set, SD_WINDOW, FRM_EXIT_UNMATCHED);
        log(r);
        if (r > 0 && set->items[r].type == ITEM_BUTTON) {
            set->items[r].flags &= static_cast<uint16_t>(~IF_ON);
            set_redraw_item(set, r);
        }
        switch (r) {
        case SD_FORWARD: state->direction = 1; break;
        case SD_BACKWARD: state->direction = 2; break;
        case SD_FROM_CURSOR: state->origin = 4; break;
        case SD_GLOBAL: state->origin = 3; break;
        case SD_CASE: state->case_on = 1 - state->case_on; break;
        case SD_OK: return 1;
        case SD_CANCEL:
        case FRM_CANCEL: return 0;
        default: break;
        }
    }
}
