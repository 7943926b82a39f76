// forms_controls.h - the controls drawn in window sets: their data records,
// the constructors that append them to a set, drawing, activation, the
// scroll bar's mouse handling and the setters.
//
// Colours are PC text attributes. A focused control is drawn in
// (its colour AND 0xF0) OR (focus foreground AND 0x0F). Every record holds its
// own copies of its label and strings; the set owns the record.
//
// Items whose data record could not be taken have a null data pointer: they
// draw nothing but what needs no record and activate as switches without a
// picture, never touching memory they do not have.
#pragma once
#include <cstdint>

#include "forms/forms_set.h"
#include "window/window.h"

struct ButtonData {
    uint8_t attr;         // body colour
    uint8_t hot_attr;     // hot letter colour
    uint8_t on_attr;      // body colour while IF_ON (pressed)
    uint8_t on_hot_attr;  // hot letter colour while IF_ON
    uint8_t focus_fg;     // focus foreground
    uint8_t hot_index;    // index of the hot letter in the label
    uint16_t text_size;   // label length + 1; 0 when the label could not be taken
    char* text;           // the label, or null
};

struct CheckData {
    uint8_t attr;        // body colour
    uint8_t focus_fg;    // focus foreground
    uint8_t mark_col;    // offset of the check mark from the first label column
    uint8_t mark_char;   // character of the check mark
    uint16_t text_size;  // label length + 1; 0 when the label could not be taken
    char* text;          // the label, or null
    uint8_t hot_attr;    // hot letter colour
    uint8_t hot_index;   // index of the hot letter in the label
};

// The three strings share one block of 3 * size bytes: value at 0, templ at
// size, picture at 2 * size. (templ is the field's template string.)
struct FieldData {
    uint8_t attr;        // field colour when not focused
    uint8_t focus_attr;  // low four bits: focus foreground; whole byte: colour while editing
    uint16_t size;       // picture length + 1; 0 when the block could not be taken
    char* value;
    char* templ;
    char* picture;
    uint8_t options;  // field editor options (FLD_*)
};

// Indices into ScrollData::glyphs.
constexpr int SCROLL_GLYPH_LEFT = 0, SCROLL_GLYPH_RIGHT = 1, SCROLL_GLYPH_UP = 2, SCROLL_GLYPH_DOWN = 3,
              SCROLL_GLYPH_TRACK = 4, SCROLL_GLYPH_THUMB = 5;

struct ScrollData {
    uint8_t arrow_attr;
    uint8_t track_attr;
    uint8_t thumb_attr;
    uint8_t glyphs[6];  // left arrow, right arrow, up arrow, down arrow, track, thumb
    int32_t pos;        // position, kept within 0..range-1
    int32_t page;       // step for a press on the track
    int32_t range;      // number of positions
};

struct PictureData {
    uint8_t attr;      // colour of the first page
    uint8_t on_attr;   // colour while IF_ON (second page shown)
    uint8_t focus_fg;  // focus foreground
    char* cells;       // two pages of width * height characters, row after row; or null
};

// ---- Constructors ------------------------------------------------------------
// Each appends an item and returns its index, or -1 when no item can be added
// (the set is unchanged). When the data record cannot be taken the index is
// still returned and data stays null; when a label or string block cannot be
// taken its pointer stays null and its size 0. Coordinates are stored as
// bytes (0..255).

// Fills the shared descriptor fields of item.
void ctl_init_item(SetItem* item, uint8_t type, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                   int16_t width, int16_t height, uint8_t shadow);

int16_t ctl_add_window(WindowSet* set, uint16_t flags, int16_t x, int16_t y, int16_t width, int16_t height,
                       uint8_t attr, uint8_t attr2, uint8_t frame_style);
int16_t ctl_add_panel(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                      int16_t width, int16_t height, uint8_t attr, uint8_t shadow);
int16_t ctl_add_button(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                       int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t hot_attr, uint8_t on_attr,
                       uint8_t on_hot_attr, uint8_t focus_fg, uint8_t hot_index, const char* label);
int16_t ctl_add_check(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                      int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t hot_attr, uint8_t focus_fg,
                      uint8_t mark_col, uint8_t mark_char, uint8_t hot_index, const char* label);
// The string size comes from the picture (at most 255 characters are kept);
// value and template are cut to the picture's length, a shorter template is
// padded with blanks. Null strings count as empty.
int16_t ctl_add_field(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                      int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t focus_attr, uint8_t options,
                      const char* value, const char* templ, const char* picture);
// glyphs: 6 characters (left, right, up, down, track, thumb). A new bar has
// pos 0, page 10, range 100.
int16_t ctl_add_scrollbar(WindowSet* set, uint16_t flags, int16_t popup, int16_t x, int16_t y, int16_t width,
                          int16_t height, uint8_t shadow, uint8_t arrow_attr, uint8_t track_attr, uint8_t thumb_attr,
                          const char* glyphs);
// cells: 2 * width * height characters (both pages), copied; null leaves the pages zero.
int16_t ctl_add_picture(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                        int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t on_attr, uint8_t focus_fg,
                        const char* cells);

// ---- Drawing -------------------------------------------------------------------
// All take a window whose WN_BORDER is clear and WN_ADVANCE set (item
// coordinates address the outer rectangle), the pointer hidden by the caller.
// Each restores the window's attribute; the cursor is left where output ended.
void ctl_draw(Window* win, const SetItem* item);  // by type; window items and unknown types draw nothing
void ctl_draw_panel(Window* win, const SetItem* item);
void ctl_draw_button(Window* win, const SetItem* item);
void ctl_draw_check(Window* win, const SetItem* item);
void ctl_draw_field(Window* win, const SetItem* item);
void ctl_draw_scrollbar(Window* win, const SetItem* item);
void ctl_draw_picture(Window* win, const SetItem* item);
// Fills rows y..y+height-1 with width blanks from column x in the current attribute.
void ctl_fill(Window* win, int16_t x, int16_t y, int16_t width, int16_t height);
// The centred label body of buttons and check boxes in the current attribute;
// stores the label's column and row in *col, *row (either may be null).
void ctl_draw_label(Window* win, const SetItem* item, const char* label, int16_t* col, int16_t* row);
// The colour a control is drawn in: attr, with focus_fg as foreground while focused.
uint8_t ctl_focus_colour(uint8_t attr, uint8_t focus_fg, uint16_t flags);

// ---- State changes -----------------------------------------------------------------
// Activates a button, check box or picture (other types: 0, nothing changes):
// an item that is on is switched off unless grouped without IF_UNSETTABLE;
// one that is off is switched on, first switching off the rest of its group.
// The item is redrawn. Returns 1 when it was switched on and has IF_EXIT,
// IF_EXIT_RELEASE or a popup, else 0. window_item is the item's window item
// and children the number of items after it that belong to it.
int ctl_activate(SetItem* item, Window* win, SetItem* window_item, int16_t children);
// Switches off (and redraws) every other grouped child that is on and shares item's group.
void ctl_clear_group(Window* win, SetItem* item, SetItem* first_child, int16_t children);
// A press at mou_col, mou_row on a scroll bar: arrows step by 1, the track
// by page, the thumb is dragged while the left button alone stays down.
// Returns 1 when the bar must be redrawn, 0 when it has no positions (range 0:
// pos becomes 0) or the item has no data record.
int ctl_scroll_click(Window* win, SetItem* item);
// Keeps pos within 0..range-1 (0 for a range below 1); returns it.
int32_t ctl_scroll_clamp(ScrollData* data);
// Stores the three values of a scroll bar; nothing is redrawn. Ignored for a
// bad index, another type or a missing record.
void ctl_set_scroll(WindowSet* set, int16_t index, int32_t pos, int32_t page, int32_t range);
// Replace a label (taking a new block when the size changes). When the new
// block cannot be taken the label becomes null with size 0. Ignored for
// another type or a missing record.
void ctl_set_button_text(SetItem* item, const char* label);
void ctl_set_check_text(SetItem* item, const char* label);
// Replaces a field's three strings, as ctl_add_field takes them.
void ctl_set_field_strings(SetItem* item, const char* value, const char* templ, const char* picture);
