// forms_set_window.cpp - opening, closing and drawing the windows of window
// items, and the shadows of their children.
#include "console/console_input.h"
#include "forms/forms_controls.h"
#include "forms/forms_internal.h"
#include "forms/forms_set.h"
#include "window/window_alloc.h"
#include "window/window_stack.h"

void frm_put_at(Window* win, int col, int row, uint8_t ch)
{
    frm_cursor_at(win, col, row);
    wn_putc(ch, win);
}

void set_child_flags_push(Window* win)
{
    wn_state_push(win->flags);
    win->flags = static_cast<uint16_t>((win->flags & ~WN_BORDER) | WN_ADVANCE);
}

void set_child_flags_pop(Window* win)
{
    constexpr uint16_t kept = WN_BORDER | WN_ADVANCE;
    win->flags = static_cast<uint16_t>((win->flags & ~kept) | (wn_state_pop() & kept));
}

// Opening a window that is open already is refused: its Window would be lost
// and a popup naming its own window could otherwise open it inside itself.
int set_open_window(WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index))
        return 0;
    SetItem& item = set->items[index];
    if (item.type != ITEM_WINDOW || item.data != nullptr)
        return 0;
    auto* win = static_cast<Window*>(wn_alloc_zeroed(sizeof(Window)));
    if (win == nullptr)
        return 0;
    // A window whose buffers cannot be taken is never shown: the record goes
    // back and the item stays closed.
    if (wn_create(item.x, item.y, static_cast<int16_t>(item.x + item.width - 1),
                  static_cast<int16_t>(item.y + item.height - 1), item.shadow, wn_count == 0 ? 1 : 0, win) != 0) {
        wn_free(win);
        return 0;
    }
    win->attr = item.attr;
    win->border_attr = item.attr2;
    win->flags &= static_cast<uint16_t>(~WN_SCROLL);  // output on the last row must not scroll
    mou_hide();
    if (wn_count == 0)
        wn_paint(win);
    else
        wn_push(win);
    mou_show();
    item.data = win;
    set_draw_children(set, index);
    return 1;
}

int set_close_window(WindowSet* set, int16_t index)
{
    Window* win = set_window_of(set, index);
    if (win == nullptr)
        return 0;
    mou_hide();
    // A window painted while the stack was empty is not on it, even if other
    // windows were pushed later: it is destroyed either way.
    if (wn_count == 0 || wn_remove(win) == 0)
        wn_destroy(win);
    mou_show();
    wn_free(win);
    set->items[index].data = nullptr;
    return 1;
}

static void draw_child(Window* win, const SetItem& item)
{
    ctl_draw(win, &item);
    if (item.shadow == 1)
        set_draw_shadow(win, &item);
}

void set_draw_children(WindowSet* set, int16_t index)
{
    Window* win = set_window_of(set, index);
    if (win == nullptr)
        return;
    mou_hide();
    set_child_flags_push(win);
    int n = set_child_count(set, index);
    for (int i = index + 1; i <= index + n; i++) draw_child(win, set->items[i]);
    set_child_flags_pop(win);
    mou_show();
}

int set_redraw_item(WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index) || set->items[index].type == ITEM_WINDOW)
        return 0;
    int w = index - 1;
    while (w >= 0 && set->items[w].type != ITEM_WINDOW) w--;
    if (w < 0)
        return 0;
    Window* win = set_window_of(set, static_cast<int16_t>(w));
    if (win == nullptr)
        return 0;
    mou_hide();
    set_child_flags_push(win);
    draw_child(win, set->items[index]);
    set_child_flags_pop(win);
    mou_show();
    return 1;
}

void set_draw_item_in(Window* win, SetItem* item)
{
    if (win == nullptr || item == nullptr)
        return;
    mou_hide();
    ctl_draw(win, item);
    mou_show();
}

void set_draw_shadow(Window* win, const SetItem* item)
{
    if (win == nullptr || item == nullptr)
        return;
    int x = item->x, y = item->y, w = item->width, h = item->height;
    for (int col = x + 1; col <= x + w; col++) {
        frm_cursor_at(win, col, y + h);
        wn_put_shadow(0xDF, win);  // upper half block along the bottom
    }
    for (int row = y + h - 1; row >= y + 1; row--) {
        frm_cursor_at(win, x + w, row);
        wn_put_shadow(0xDB, win);  // full block down the right side
    }
    frm_cursor_at(win, x + w, y);
    wn_put_shadow(0xDC, win);  // lower half block at the top right
}
