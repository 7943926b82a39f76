// forms_internal.h - helpers shared by the forms layer's own files. Not for
// use above forms/.
#pragma once
#include <cstdint>

#include "forms/forms_set.h"
#include "window/window.h"

// Puts the window cursor at (col, row) in the window's current addressing.
inline void frm_cursor_at(Window* win, int col, int row)
{
    win->cur_x = static_cast<int16_t>(col);
    win->cur_y = static_cast<int16_t>(row);
}

// Writes one character at (col, row) in the window's current attribute.
void frm_put_at(Window* win, int col, int row, uint8_t ch);

// The number of children of the window item at index: the items after it up
// to the next window item or the end of the table.
int16_t set_child_count(const WindowSet* set, int16_t index);

// 1 when index names an item of the set (0 <= index < count).
inline int set_has_index(const WindowSet* set, int index)
{
    return set != nullptr && set->items != nullptr && index >= 0 && index < set->count;
}

// The open Window of the window item at index, or null.
Window* set_window_of(const WindowSet* set, int16_t index);

// Saves the window's WN_BORDER and WN_ADVANCE on the state stack and sets the
// addressing children are drawn with: WN_BORDER clear (item coordinates count
// from the outer corner), WN_ADVANCE set. set_child_flags_pop puts them back.
void set_child_flags_push(Window* win);
void set_child_flags_pop(Window* win);
