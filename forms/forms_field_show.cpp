// forms_field_show.cpp - displaying a field: its text from a scroll offset,
// the template after it, and the scroll indicators beside it.
#include <cstring>

#include "console/console_input.h"
#include "forms/forms_field.h"
#include "forms/forms_internal.h"

constexpr uint8_t FLD_MORE_LEFT = 0x11;   // left-pointing triangle
constexpr uint8_t FLD_MORE_RIGHT = 0x10;  // right-pointing triangle

void fld_show(int16_t col, int16_t row, uint8_t colour, const char* text, const char* templ, int16_t offset,
              int16_t width, int16_t indicators, Window* win)
{
    if (win == nullptr || text == nullptr || templ == nullptr)
        return;
    // Every cell sets win->attr, so the window's colour is saved here and restored at the end.
    uint16_t own = win->attr;
    mou_hide();
    win->attr = colour;
    int text_len = static_cast<int>(std::strlen(text));
    int templ_len = static_cast<int>(std::strlen(templ));
    if (offset < 0)
        offset = 0;
    bool longer = false;
    if (indicators) {
        // The left indicator sits in the cell before col.
        frm_put_at(win, col - 1, row, offset > 0 ? FLD_MORE_LEFT : ' ');
        // Measured over the whole text, not from the offset.
        longer = fld_used_length(text, templ) > width;
    }
    int written = 0, i = offset;
    for (; i < text_len && written < width; i++, written++) {
        // Text cells whose template character is a blank keep the window's own colour.
        win->attr = (i < templ_len && templ[i] == ' ') ? own : colour;
        frm_put_at(win, col + written, row, static_cast<uint8_t>(text[i]));
    }
    win->attr = colour;
    // The template fills the rest of the width; where the template is also shorter, the remaining
    // cells are not written.
    for (; i < templ_len && written < width; i++, written++)
        frm_put_at(win, col + written, row, static_cast<uint8_t>(templ[i]));
    if (indicators)
        frm_put_at(win, col + written, row, longer ? FLD_MORE_RIGHT : ' ');
    mou_show();
    win->attr = own;
}
