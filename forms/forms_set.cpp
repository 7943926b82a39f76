// forms_set.cpp - the item table of a window set: adding, removing and
// releasing items, group assignment, hit testing and window placement.
#include <cstring>

#include "console/console.h"
#include "forms/forms_controls.h"
#include "forms/forms_internal.h"
#include "forms/forms_set.h"
#include "window/window_alloc.h"

// A new zero-filled table of room items holding copies of the first keep
// items of old; null when memory ran out (old is untouched either way).
static SetItem* set_resize(const SetItem* old, int keep, int room)
{
    auto* table = static_cast<SetItem*>(wn_alloc_zeroed(sizeof(SetItem) * static_cast<size_t>(room)));
    if (table != nullptr && old != nullptr && keep > 0)
        std::memcpy(table, old, sizeof(SetItem) * static_cast<size_t>(keep));
    return table;
}

int16_t set_add_item(WindowSet* set, int16_t position)
{
    if (set == nullptr)
        return -1;
    int count = set->count;
    if (count < 0 || count >= INT16_MAX)
        return -1;
    if (position != -1 && (position < 0 || position > count))
        return -1;
    if (count == 0 && set->items == nullptr) {
        set->items = set_resize(nullptr, 0, SET_TABLE_STEP);
    } else if (count % SET_TABLE_STEP == 0) {
        // A table that cannot grow stays as it was, items and all.
        SetItem* bigger = set_resize(set->items, count, count + SET_TABLE_STEP);
        if (bigger == nullptr)
            return -1;
        wn_free(set->items);
        set->items = bigger;
    }
    if (set->items == nullptr)
        return -1;
    int index = position == -1 ? count : position;
    if (index < count)
        std::memmove(&set->items[index + 1], &set->items[index], sizeof(SetItem) * static_cast<size_t>(count - index));
    set->count = static_cast<int16_t>(count + 1);
    std::memset(&set->items[index], 0, sizeof(SetItem));
    return static_cast<int16_t>(index);
}

int set_remove_item(WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index))
        return 0;
    set_free_item_data(set, index);
    int count = set->count - 1;
    std::memmove(&set->items[index], &set->items[index + 1], sizeof(SetItem) * static_cast<size_t>(count - index));
    set->count = static_cast<int16_t>(count);
    if (count == 0) {
        wn_free(set->items);
        set->items = nullptr;
    } else if (count % SET_TABLE_STEP == 0) {
        // Shrinking is only a saving: when it fails the larger table serves on.
        SetItem* smaller = set_resize(set->items, count, count);
        if (smaller != nullptr) {
            wn_free(set->items);
            set->items = smaller;
        }
    }
    return 1;
}

void set_free_item_data(WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index))
        return;
    SetItem& item = set->items[index];
    if (item.data == nullptr)
        return;
    switch (item.type) {
    case ITEM_BUTTON: wn_free(static_cast<ButtonData*>(item.data)->text); break;
    case ITEM_CHECK: wn_free(static_cast<CheckData*>(item.data)->text); break;
    case ITEM_FIELD:
        wn_free(static_cast<FieldData*>(item.data)->value);  // the block starts with the value
        break;
    case ITEM_PICTURE: wn_free(static_cast<PictureData*>(item.data)->cells); break;
    case ITEM_SCROLLBAR: break;
    default: return;  // window items keep their Window until closed; panels have no record
    }
    wn_free(item.data);
    item.data = nullptr;
}

int set_free(WindowSet* set)
{
    if (set == nullptr)
        return 0;
    if (set->count <= 0) {
        wn_free(set->items);
        set->items = nullptr;
        set->count = 0;
        return 0;
    }
    for (int16_t i = 0; i < set->count; i++) set_free_item_data(set, i);
    set->count = 0;
    wn_free(set->items);
    set->items = nullptr;
    return 1;
}

// An item's cells, one column and one row more with a shadow.
struct Extent {
    int left, top, right, bottom;
};

static Extent item_extent(const SetItem& item)
{
    int grow = item.shadow == 1 ? 1 : 0;
    return Extent{item.x, item.y, item.x + item.width - 1 + grow, item.y + item.height - 1 + grow};
}

static bool extent_holds(const Extent& outer, int col, int row)
{
    return col >= outer.left && col <= outer.right && row >= outer.top && row <= outer.bottom;
}

void set_assign_groups(WindowSet* set)
{
    if (set == nullptr || set->items == nullptr)
        return;
    for (int i = 0; i < set->count; i++) {
        SetItem& item = set->items[i];
        if (item.type == ITEM_WINDOW)
            continue;
        Extent mine = item_extent(item);
        item.group = 0;
        for (int j = i - 1; j >= 0; j--) {
            const SetItem& before = set->items[j];
            if (before.type == ITEM_WINDOW) {
                item.group = static_cast<int16_t>(j);
                break;
            }
            if (before.type == ITEM_PANEL) {
                Extent panel = item_extent(before);
                if (extent_holds(panel, mine.left, mine.top) && extent_holds(panel, mine.right, mine.bottom)) {
                    item.group = static_cast<int16_t>(j);
                    break;
                }
            }
        }
    }
}

int16_t set_child_count(const WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index))
        return 0;
    int n = 0;
    for (int i = index + 1; i < set->count && set->items[i].type != ITEM_WINDOW; i++) n++;
    return static_cast<int16_t>(n);
}

Window* set_window_of(const WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index) || set->items[index].type != ITEM_WINDOW)
        return nullptr;
    return static_cast<Window*>(set->items[index].data);
}

int16_t set_hit_test(const WindowSet* set, int16_t index, int16_t col, int16_t row)
{
    const Window* win = set_window_of(set, index);
    if (win == nullptr)
        return 0;
    int left = win->rect.left, top = win->rect.top;
    int n = set_child_count(set, index);
    for (int i = index + n; i > index; i--) {
        const SetItem& item = set->items[i];
        int x0 = left + item.x, y0 = top + item.y;
        if (col >= x0 && col <= x0 + item.width - 1 && row >= y0 && row <= y0 + item.height - 1)
            return static_cast<int16_t>(i);
    }
    return 0;
}

// A window wider or taller than the screen starts at its edge instead of a
// negative position that its byte-wide coordinate could not hold.
void set_center_window(WindowSet* set, int16_t index)
{
    if (!set_has_index(set, index) || set->items[index].type != ITEM_WINDOW)
        return;
    SetItem& item = set->items[index];
    int x = (con_columns - item.width) / 2;
    int y = (con_rows - item.height) / 2;
    item.x = static_cast<uint8_t>(x < 0 ? 0 : x);
    item.y = static_cast<uint8_t>(y < 0 ? 0 : y);
}

void set_move_window(WindowSet* set, int16_t index, int16_t col, int16_t row)
{
    if (!set_has_index(set, index) || set->items[index].type != ITEM_WINDOW)
        return;
    set->items[index].x = static_cast<uint8_t>(col);
    set->items[index].y = static_cast<uint8_t>(row);
}
