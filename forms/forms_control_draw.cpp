// forms_control_draw.cpp - how each control draws itself in its window.
//
// Coordinates are item coordinates, counted from the window's outer corner
// (the caller has cleared WN_BORDER and set WN_ADVANCE). Each drawer saves the
// window attribute and puts it back. A control whose data record is missing
// draws nothing.
#include <cstring>

#include "forms/forms_controls.h"
#include "forms/forms_field.h"
#include "forms/forms_internal.h"

uint8_t ctl_focus_colour(uint8_t attr, uint8_t focus_fg, uint16_t flags)
{
    if (!(flags & IF_FOCUSED))
        return attr;
    // Background and blink bits come from attr, foreground from focus_fg; e.g. attr 0x1F with
    // focus_fg 0x0E gives 0x1E.
    return static_cast<uint8_t>((attr & 0xF0) | (focus_fg & 0x0F));
}

void ctl_fill(Window* win, int16_t x, int16_t y, int16_t width, int16_t height)
{
    // A width below 1 writes nothing; a height below 1 skips the loop.
    if (width < 1)
        return;
    for (int row = y; row < y + height; row++) {
        frm_cursor_at(win, x, row);
        wn_repeat(width, ' ', win);
    }
}

void ctl_draw_panel(Window* win, const SetItem* item)
{
    // Each drawer pushes the window attribute and pops it back at the end, so the caller's colour
    // survives.
    wn_state_push(win->attr);
    win->attr = item->attr;
    ctl_fill(win, item->x, item->y, item->width, item->height);
    win->attr = wn_state_pop();
}

void ctl_draw_label(Window* win, const SetItem* item, const char* label, int16_t* col, int16_t* row)
{
    if (label == nullptr)
        label = "";
    int len = static_cast<int>(std::strlen(label));
    int x = item->x, width = item->width;
    // Centring example: x 2, width 10, "OK" gives c 6; y 5, height 3 gives r 6.
    int c = x + (width - len) / 2;
    int r = item->y + item->height / 2;
    for (int y = item->y; y < item->y + item->height; y++) {
        frm_cursor_at(win, x, y);
        // Every row but the label row is blanked across the full width.
        if (y != r) {
            if (width > 0)
                wn_repeat(static_cast<int16_t>(width), ' ', win);
            continue;
        }
        // With a label longer than the item, before or after turns negative and no blanks are
        // written there, while the label is still printed in full.
        int before = c - x, after = width - before - len;
        if (before > 0)
            wn_repeat(static_cast<int16_t>(before), ' ', win);
        wn_putsn(label, static_cast<int16_t>(len), win);
        if (after > 0)
            wn_repeat(static_cast<int16_t>(after), ' ', win);
    }
    if (col != nullptr)
        *col = static_cast<int16_t>(c);
    if (row != nullptr)
        *row = static_cast<int16_t>(r);
}

// The label's hot letter again at its place, in colour; nothing when the
// index lies beyond the label.
static void draw_hot_letter(Window* win, const char* label, uint8_t hot_index, int c, int r, uint8_t colour)
{
    // An index at or past the label's end draws no hot letter.
    if (label == nullptr || hot_index >= std::strlen(label))
        return;
    win->attr = colour;
    // The attribute is not put back here; the calling drawer pops it afterwards.
    frm_put_at(win, c + hot_index, r, static_cast<uint8_t>(label[hot_index]));
}

void ctl_draw_button(Window* win, const SetItem* item)
{
    auto* data = static_cast<const ButtonData*>(item->data);
    if (data == nullptr)
        return;
    bool on = item->flags & IF_ON;
    // IF_ON picks the pressed colours for both body and hot letter.
    uint8_t body = on ? data->on_attr : data->attr;
    uint8_t hot = on ? data->on_hot_attr : data->hot_attr;
    wn_state_push(win->attr);
    win->attr = ctl_focus_colour(body, data->focus_fg, item->flags);
    int16_t c, r;
    ctl_draw_label(win, item, data->text, &c, &r);
    // A focused button keeps its hot letter in the focus colour like the rest of the label.
    if (!(item->flags & IF_FOCUSED))
        draw_hot_letter(win, data->text, data->hot_index, c, r, hot);
    win->attr = wn_state_pop();
}

void ctl_draw_check(Window* win, const SetItem* item)
{
    auto* data = static_cast<const CheckData*>(item->data);
    if (data == nullptr)
        return;
    wn_state_push(win->attr);
    win->attr = ctl_focus_colour(data->attr, data->focus_fg, item->flags);
    int16_t c, r;
    ctl_draw_label(win, item, data->text, &c, &r);
    // The mark column is counted from the label's first column c, not from the item's edge.
    if (item->flags & IF_ON)
        frm_put_at(win, c + data->mark_col, r, data->mark_char);
    if (!(item->flags & IF_FOCUSED))
        draw_hot_letter(win, data->text, data->hot_index, c, r, data->hot_attr);
    win->attr = wn_state_pop();
}

void ctl_draw_field(Window* win, const SetItem* item)
{
    auto* data = static_cast<const FieldData*>(item->data);
    if (data == nullptr || data->value == nullptr)
        return;
    uint8_t colour = ctl_focus_colour(data->attr, data->focus_attr, item->flags);
    // The buffer matches the FLD_MAX_LENGTH cap field_fill puts on the picture, plus its
    // terminating zero.
    char shown[FLD_MAX_LENGTH + 1];
    // FLD_RIGHT merges the value into the template from the right end.
    if (data->options & FLD_RIGHT)
        fld_merge_right(data->value, data->templ, data->picture, shown);
    else
        fld_merge(data->value, data->templ, data->picture, shown);
    wn_state_push(win->attr);
    // The field is shown from column x + 1 in width - 2 cells, so the item's first and last
    // columns stay as they were.
    fld_show(static_cast<int16_t>(item->x + 1), item->y, colour, shown, data->templ, 0,
             static_cast<int16_t>(item->width - 2), 1, win);
    win->attr = wn_state_pop();
}

// Offset of the thumb from the bar's first cell; computed wide so no
// position can overflow, and kept near the bar so it fits a cursor column.
static int thumb_offset(int n, const ScrollData* data)
{
    // Same formula as the thumb test in ctl_scroll_click; the caller has already checked that
    // range is positive. Example: n 8, pos 99, range 100 gives 1 + 7 = 8, the last track cell.
    long long off = 1 + static_cast<long long>(n) * data->pos / data->range;
    if (off < -1)
        off = -1;
    if (off > n + 2)
        off = n + 2;
    return static_cast<int>(off);
}

void ctl_draw_scrollbar(Window* win, const SetItem* item)
{
    auto* data = static_cast<const ScrollData*>(item->data);
    if (data == nullptr)
        return;
    bool horizontal = item->width > item->height;
    // n counts the track cells between the two arrow cells.
    int n = horizontal ? item->width - 2 : item->height - 2;
    int x = item->x, y = item->y;
    wn_state_push(win->attr);
    win->attr = data->arrow_attr;
    if (horizontal) {
        frm_put_at(win, x, y, data->glyphs[SCROLL_GLYPH_LEFT]);
        win->attr = data->track_attr;
        frm_cursor_at(win, x + 1, y);
        if (n > 0)
            wn_repeat(static_cast<int16_t>(n), data->glyphs[SCROLL_GLYPH_TRACK], win);
        win->attr = data->arrow_attr;
        frm_put_at(win, x + item->width - 1, y, data->glyphs[SCROLL_GLYPH_RIGHT]);
    } else {
        frm_put_at(win, x, y, data->glyphs[SCROLL_GLYPH_UP]);
        win->attr = data->track_attr;
        frm_cursor_at(win, x, y + 1);
        if (n > 0)
            wn_vline(static_cast<int16_t>(n), data->glyphs[SCROLL_GLYPH_TRACK], win);
        win->attr = data->arrow_attr;
        frm_put_at(win, x, y + item->height - 1, data->glyphs[SCROLL_GLYPH_DOWN]);
    }
    // No thumb without positions, nor on a bar too short for a track.
    if (data->range > 0 && n > 0) {
        // For pos inside 0..range-1 the thumb lands on a track cell; only a stored pos outside
        // that range moves it onto an arrow or next to the bar.
        int off = thumb_offset(n, data);
        win->attr = data->thumb_attr;
        if (horizontal)
            frm_put_at(win, x + off, y, data->glyphs[SCROLL_GLYPH_THUMB]);
        else
            frm_put_at(win, x, y + off, data->glyphs[SCROLL_GLYPH_THUMB]);
    }
    win->attr = wn_state_pop();
}

// Page rows are written as strings: a zero byte ends its row.
void ctl_draw_picture(Window* win, const SetItem* item)
{
    auto* data = static_cast<const PictureData*>(item->data);
    if (data == nullptr || data->cells == nullptr)
        return;
    bool on = item->flags & IF_ON;
    int w = item->width, h = item->height;
    // The second page starts w * h bytes into the cells, after the first.
    const char* page = data->cells + (on ? w * h : 0);
    wn_state_push(win->attr);
    win->attr = ctl_focus_colour(on ? data->on_attr : data->attr, data->focus_fg, item->flags);
    for (int i = 0; i < h; i++) {
        frm_cursor_at(win, item->x, item->y + i);
        wn_putsn(page + i * w, static_cast<int16_t>(w), win);
    }
    win->attr = wn_state_pop();
}

void ctl_draw(Window* win, const SetItem* item)
{
    // Null window or item draws nothing.
    if (win == nullptr || item == nullptr)
        return;
    switch (item->type) {
    case ITEM_PANEL: ctl_draw_panel(win, item); break;
    case ITEM_BUTTON: ctl_draw_button(win, item); break;
    case ITEM_CHECK: ctl_draw_check(win, item); break;
    case ITEM_FIELD: ctl_draw_field(win, item); break;
    case ITEM_SCROLLBAR: ctl_draw_scrollbar(win, item); break;
    case ITEM_PICTURE: ctl_draw_picture(win, item); break;
    default: break;
    }
}
