// forms_set.h - window sets: one table of item descriptors describing the
// screen layouts of a program part, the item types and flags, the table
// operations, group assignment, hit testing, and opening, closing and drawing
// the windows of window items.
//
// A layout is a window item followed by its children (panels, buttons, check
// boxes, text fields, scroll bars, pictures) up to the next window item.
// Child coordinates are relative to the window's outer top-left corner (the
// frame row and column are 0), so a child may sit on the frame. Items are
// named by their table index; index 0 is always a window item, so 0 also
// stands for "no item".
//
// Ownership: the set owns its table, every item's data record and the strings
// those records point to, and the Window record of every open window item.
// Operations taking an index check only that it is below count.
#pragma once
#include <cstdint>

#include "window/window.h"

// Item types.
constexpr uint8_t ITEM_WINDOW = 1;     // a Window of its own; the items after it are its children
constexpr uint8_t ITEM_PANEL = 2;      // a filled rectangle in attr; also delimits a group
constexpr uint8_t ITEM_BUTTON = 3;     // centred label with a highlighted hot letter
constexpr uint8_t ITEM_CHECK = 4;      // label with a check mark at a fixed column
constexpr uint8_t ITEM_FIELD = 5;      // masked text field
constexpr uint8_t ITEM_SCROLLBAR = 6;  // horizontal or vertical scroll bar with a thumb
constexpr uint8_t ITEM_PICTURE = 7;    // block of characters, second page shown while on

// Item flags.
constexpr uint16_t IF_ENABLED = 0x0001;       // reacts to Enter, its hot key and mouse presses
constexpr uint16_t IF_TABSTOP = 0x0002;       // can take the focus
constexpr uint16_t IF_GROUPED = 0x0004;       // switching it on switches off the others of its group
constexpr uint16_t IF_EXIT = 0x0008;          // activating it ends the form with its index
constexpr uint16_t IF_EXIT_RELEASE = 0x0010;  // as IF_EXIT; after a press the form waits for release
constexpr uint16_t IF_EXIT_HOVER = 0x0020;    // the form ends as soon as the pointer moves onto it
constexpr uint16_t IF_ON = 0x0040;            // pressed / marked / showing its second page
constexpr uint16_t IF_FOCUSED = 0x0080;       // has the focus
constexpr uint16_t IF_UNSETTABLE = 0x0100;    // a grouped item that is on switches off when activated again
constexpr uint16_t IF_EXIT_PARENT = 0x0200;   // returned by a nested form, it ends the opening form too

// Any of the flags that make an item end the form.
constexpr uint16_t IF_ANY_EXIT = IF_EXIT | IF_EXIT_RELEASE | IF_EXIT_HOVER;

// One item descriptor. A new descriptor is all zero.
struct SetItem {
    uint16_t flags;   // IF_* bits
    uint8_t type;     // ITEM_* type
    uint8_t x;        // window item: screen column of the outer left edge; child: column from it
    uint8_t y;        // window item: screen row of the outer top edge; child: row from it
    uint8_t width;    // cells (frame included for a window)
    uint8_t height;   // rows (frame included for a window)
    uint8_t attr;     // window item: text attribute; panel: fill attribute
    uint8_t attr2;    // window item: frame attribute; panel: a copy of attr
    uint8_t shadow;   // window item: frame style 0..5; child: 1 draws a shadow and widens its extent
    int16_t group;    // enclosing panel, else the window item (set_assign_groups)
    void* data;       // window item: its Window while open; controls: their data record; panel: null
    uint16_t hotkey;  // key code that activates the item, 0 for none; letters in upper case
    int16_t popup;    // window item opened as a nested form on activation, 0 for none
};

// The table grows and shrinks in steps of this many items.
constexpr int16_t SET_TABLE_STEP = 32;

// A set. Clear it to zero before building it.
struct WindowSet {
    int16_t count;   // items in the table
    SetItem* items;  // room for a multiple of SET_TABLE_STEP items; null while count is 0
};

// ---- The table -------------------------------------------------------------
// Adds a zeroed item at position (-1 or count: append; 0..count-1: insert
// before it, shifting the later items up; group and popup values are not
// adjusted). Returns its index, or -1 for any other position or when the
// table cannot grow; then the set keeps its old table and items unchanged.
int16_t set_add_item(WindowSet* set, int16_t position);
// Releases the item's data and moves the later items down (group and popup
// values are not adjusted). Returns 1, or 0 (nothing changes) when index is
// not below count. A table that cannot be shrunk is kept as it is.
int set_remove_item(WindowSet* set, int16_t index);
// Releases every item's data and the table; count becomes 0. Open windows are
// not closed. Returns 1, or 0 when the set is empty.
int set_free(WindowSet* set);
// Releases a control's data record and its strings and sets data to null.
// Window items and panels are left alone; an index not below count is ignored.
void set_free_item_data(WindowSet* set, int16_t index);
// Gives every item that is not a window item its group: the nearest panel
// before it whose extent contains it, else its window item.
void set_assign_groups(WindowSet* set);

// ---- Windows of window items ---------------------------------------------------
// Creates, shows and draws the window of a window item. Returns 1, or 0 when
// index is not below count, the item is no window item, or memory for the
// window ran out (then nothing is held and data stays null). Opening a window
// that is already open is refused (0) too.
int set_open_window(WindowSet* set, int16_t index);
// Takes the window of an open window item off the screen (putting back what
// lay under it) and releases it. Returns 1, or 0 (nothing changes) for a bad
// index, an item that is no window item, or a window that is not open.
int set_close_window(WindowSet* set, int16_t index);
// Draws every child of an open window item (shadows included). Does nothing
// for a bad index, a non-window item or a closed window.
void set_draw_children(WindowSet* set, int16_t index);
// Draws one child (and its shadow) in its window. Returns 1, or 0 when the
// index is bad, it has no window item before it or that window is not open.
int set_redraw_item(WindowSet* set, int16_t index);
// Draws item into win by its type, the window flags already set up for child
// drawing (WN_BORDER clear, WN_ADVANCE set). Used inside a running form.
void set_draw_item_in(Window* win, SetItem* item);
// Draws item's shadow: right of it and below it, black on what is there.
void set_draw_shadow(Window* win, const SetItem* item);
// The last child of an open window item whose cell rectangle (shadow not
// included) holds screen cell (col, row); 0 when none, or when the index is
// bad or the window is not open.
int16_t set_hit_test(const WindowSet* set, int16_t index, int16_t col, int16_t row);
// Centres a window item on the screen; other items are left alone.
void set_center_window(WindowSet* set, int16_t index);
// Stores (col, row) as a window item's position; other items are left alone.
void set_move_window(WindowSet* set, int16_t index, int16_t col, int16_t row);
