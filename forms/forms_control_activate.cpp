// forms_control_activate.cpp - switching controls on and off, groups of
// mutually exclusive items, and the scroll bar under the mouse.
#include "console/console_input.h"
#include "forms/forms_controls.h"
#include "forms/forms_internal.h"
#include "pc/pc.h"

// Switches buttons, check boxes and pictures on and off, and turns a mouse press on a scroll bar
// into a new position. ctl_activate picks the new state; for a grouped item being switched on it
// first calls ctl_clear_group, and every changed item is redrawn through set_draw_item_in.
// ctl_scroll_click maps the pointer onto the bar: end cells step by one, the track by page, and a
// press on the thumb hands over to drag_thumb, which polls the mouse and redraws the bar while
// mou_get_state reports state 1. Positions are computed in long long and clamped by set_pos.
static bool is_switch(uint8_t type) { return type == ITEM_BUTTON || type == ITEM_CHECK || type == ITEM_PICTURE; }

void ctl_clear_group(Window* win, SetItem* item, SetItem* first_child, int16_t children)
{
    if (item == nullptr || first_child == nullptr)
        return;
    // children counts the items after the window item, so first_child + i stays among that
    // window's items.
    for (int i = 0; i < children; i++) {
        SetItem* other = first_child + i;
        if (other == item || other->group != item->group)
            continue;
        // Only items that are both grouped and on are switched off; an ungrouped item with the
        // same group number keeps its state.
        if ((other->flags & (IF_GROUPED | IF_ON)) != (IF_GROUPED | IF_ON))
            continue;
        other->flags &= static_cast<uint16_t>(~IF_ON);
        set_draw_item_in(win, other);
    }
}

int ctl_activate(SetItem* item, Window* win, SetItem* window_item, int16_t children)
{
    if (item == nullptr || !is_switch(item->type))
        return 0;
    int ends = 0;
    if (item->flags & IF_ON) {
        // A grouped item without IF_UNSETTABLE stays on when pressed again, so its group keeps a
        // selected member; all other items toggle off.
        bool stays = (item->flags & IF_GROUPED) && !(item->flags & IF_UNSETTABLE);
        if (!stays)
            item->flags &= static_cast<uint16_t>(~IF_ON);
    } else {
        // Clearing comes before IF_ON is set, so afterwards this item is the only grouped child of
        // its group that is on.
        if ((item->flags & IF_GROUPED) && window_item != nullptr)
            ctl_clear_group(win, item, window_item + 1, children);
        item->flags |= IF_ON;
        // Only switching on can end the loop; switching off returns 0.
        ends = (item->flags & (IF_EXIT | IF_EXIT_RELEASE)) || item->popup > 0;
    }
    set_draw_item_in(win, item);
    return ends;
}

int32_t ctl_scroll_clamp(ScrollData* data)
{
    if (data->range < 1 || data->pos < 0)
        data->pos = 0;
    else if (data->pos >= data->range)
        data->pos = data->range - 1;
    return data->pos;
}

// Stores a position computed wide, clamped into the bar's range.
static void set_pos(ScrollData* data, long long pos)
{
    // Reached only after ctl_scroll_click returned for a range of 0 or below, so range - 1 is
    // never negative.
    if (pos < 0)
        pos = 0;
    if (pos >= data->range)
        pos = data->range - 1;
    data->pos = static_cast<int32_t>(pos);
}

// Follows the pointer while the left button alone stays down: each new
// coordinate q on the track maps to the nearest position.
static void drag_thumb(Window* win, SetItem* item, ScrollData* data, bool horizontal, int lo, int n, int p)
{
    mou_hide();
    // Starting from the press coordinate, nothing changes until the pointer moves.
    int last = p;
    MouseInfo state{};
    do {
        if (kbd_idle_hook)
            kbd_idle_hook();
        pc_idle_for_input();  // lets the pointer's reports arrive
        mou_get_state(&state);
        int q = horizontal ? state.col : state.row;
        // n > 0 keeps the division below from dividing by zero.
        if (q != last && n > 0) {
            long long scaled = static_cast<long long>(q - (lo + 1)) * data->range;
            long long pos = scaled / n, rem = scaled % n;
            // Rounds half up; e.g. n 8, range 100, q = lo + 4: scaled 300, 37 remainder 4, so 38.
            if (2 * rem >= n)
                pos++;
            set_pos(data, pos);
            ctl_draw_scrollbar(win, item);
            last = q;
        }
    } while (state.state == 1);
    mou_show();
}

// A bar without positions (range 0 or below) only resets its position.
int ctl_scroll_click(Window* win, SetItem* item)
{
    if (win == nullptr || item == nullptr || item->type != ITEM_SCROLLBAR || item->data == nullptr)
        return 0;
    auto* data = static_cast<ScrollData*>(item->data);
    if (data->range <= 0) {
        data->pos = 0;
        return 0;
    }
    bool horizontal = item->width > item->height;
    // lo and hi are the bar's first and last cells in the pointer's coordinates: window edge plus
    // item offset.
    int lo = horizontal ? win->rect.left + item->x : win->rect.top + item->y;
    int hi = lo + (horizontal ? item->width : item->height) - 1;
    int n = horizontal ? item->width - 2 : item->height - 2;
    int p = horizontal ? mou_col : mou_row;
    long long pos = data->pos;
    if (p == lo) {
        pos -= 1;
    } else if (p == hi) {
        pos += 1;
    } else {
        // Same formula as the drawn thumb; e.g. n 8, pos 50, range 100 puts t at lo + 5.
        long long t = lo + 1 + static_cast<long long>(n) * data->pos / data->range;
        if (p == t)
            drag_thumb(win, item, data, horizontal, lo, n, p);
        else
            pos += p < t ? -static_cast<long long>(data->page) : data->page;
        // pos was read before the drag; taking data->pos keeps the dragged position from being
        // overwritten.
        if (p == t)
            pos = data->pos;
    }
    // Clamps arrow and page steps, e.g. pos 0 plus the first arrow gives -1, stored as 0.
    set_pos(data, pos);
    return 1;
}
