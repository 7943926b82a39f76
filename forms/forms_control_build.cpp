// forms_control_build.cpp - the constructors that append controls to a set,
// and the setters that replace their labels, strings and values.
#include <cstring>

#include "forms/forms_controls.h"
#include "forms/forms_field.h"
#include "forms/forms_internal.h"
#include "window/window_alloc.h"

// Lower-case ASCII hotkeys are stored in upper case, so 'q' becomes 'Q'; other values pass through
// unchanged.
void ctl_init_item(SetItem* item, uint8_t type, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                   int16_t width, int16_t height, uint8_t shadow)
{
    if (hotkey >= 'a' && hotkey <= 'z')
        hotkey = static_cast<uint16_t>(hotkey - 'a' + 'A');
    item->type = type;
    item->hotkey = hotkey;
    item->flags = flags;
    item->popup = popup;
    // Coordinates and sizes are narrowed to bytes, so a width of 300 would be stored as 44.
    item->x = static_cast<uint8_t>(x);
    item->y = static_cast<uint8_t>(y);
    item->width = static_cast<uint8_t>(width);
    item->height = static_cast<uint8_t>(height);
    item->shadow = shadow;
}

// Appends an item and fills its descriptor; null when none could be added.
static SetItem* add_item(WindowSet* set, int16_t* index, uint8_t type, uint16_t hotkey, uint16_t flags, int16_t popup,
                         int16_t x, int16_t y, int16_t width, int16_t height, uint8_t shadow)
{
    *index = set_add_item(set, -1);
    // *index keeps the negative result of set_add_item, and the constructors return it unchanged.
    if (*index < 0)
        return nullptr;
    SetItem* item = &set->items[*index];
    ctl_init_item(item, type, hotkey, flags, popup, x, y, width, height, shadow);
    return item;
}

// Appends an item with a new zero-filled data record attached. Returns the
// record, or null when it could not be taken (the item stays, without data)
// or no item could be added (*index is then -1).
template <typename Record>
static Record* add_with_record(WindowSet* set, int16_t* index, uint8_t type, uint16_t hotkey, uint16_t flags,
                               int16_t popup, int16_t x, int16_t y, int16_t width, int16_t height, uint8_t shadow)
{
    SetItem* item = add_item(set, index, type, hotkey, flags, popup, x, y, width, height, shadow);
    if (item == nullptr)
        return nullptr;
    // The record is zero-filled, so fields a constructor does not set start at 0; when it cannot
    // be taken, data is null and the item stays in the set.
    auto* record = static_cast<Record*>(wn_alloc_zeroed(sizeof(Record)));
    item->data = record;
    return record;
}

// A copy of label in a new block; *size becomes its length + 1, or 0 when
// the block could not be taken (the result is then null).
static char* copy_label(const char* label, uint16_t* size)
{
    if (label == nullptr)
        label = "";
    size_t n = std::strlen(label);
    // The cap keeps length + 1 within the uint16_t size field; a longer label is cut there.
    if (n > 0xFFFE)
        n = 0xFFFE;
    // The block is one byte longer than the copied text and zero-filled, so the copy always ends
    // with a zero.
    auto* text = static_cast<char*>(wn_alloc_zeroed(n + 1));
    *size = text != nullptr ? static_cast<uint16_t>(n + 1) : 0;
    if (text != nullptr)
        std::memcpy(text, label, n);
    return text;
}

int16_t ctl_add_window(WindowSet* set, uint16_t flags, int16_t x, int16_t y, int16_t width, int16_t height,
                       uint8_t attr, uint8_t attr2, uint8_t frame_style)
{
    int16_t index;
    // A window item keeps its frame style in the shadow slot.
    SetItem* item = add_item(set, &index, ITEM_WINDOW, 0, flags, 0, x, y, width, height, frame_style);
    if (item == nullptr)
        return -1;
    item->attr = attr;
    item->attr2 = attr2;
    return index;
}

int16_t ctl_add_panel(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                      int16_t width, int16_t height, uint8_t attr, uint8_t shadow)
{
    int16_t index;
    SetItem* item = add_item(set, &index, ITEM_PANEL, hotkey, flags, popup, x, y, width, height, shadow);
    if (item == nullptr)
        return -1;
    item->attr = attr;
    // A panel has one colour, stored in both attr and attr2.
    item->attr2 = attr;
    return index;
}

int16_t ctl_add_button(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                       int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t hot_attr, uint8_t on_attr,
                       uint8_t on_hot_attr, uint8_t focus_fg, uint8_t hot_index, const char* label)
{
    int16_t index;
    auto* data =
        add_with_record<ButtonData>(set, &index, ITEM_BUTTON, hotkey, flags, popup, x, y, width, height, shadow);
    if (data != nullptr) {
        data->attr = attr;
        data->hot_attr = hot_attr;
        data->on_attr = on_attr;
        data->on_hot_attr = on_hot_attr;
        data->focus_fg = focus_fg;
        data->hot_index = hot_index;
        // A failed label block leaves text null with text_size 0 while the button keeps its
        // colours.
        data->text = copy_label(label, &data->text_size);
    }
    return index;
}

int16_t ctl_add_check(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                      int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t hot_attr, uint8_t focus_fg,
                      uint8_t mark_col, uint8_t mark_char, uint8_t hot_index, const char* label)
{
    int16_t index;
    auto* data = add_with_record<CheckData>(set, &index, ITEM_CHECK, hotkey, flags, popup, x, y, width, height, shadow);
    if (data != nullptr) {
        data->attr = attr;
        data->focus_fg = focus_fg;
        data->mark_col = mark_col;
        data->mark_char = mark_char;
        data->hot_attr = hot_attr;
        data->hot_index = hot_index;
        data->text = copy_label(label, &data->text_size);
    }
    return index;
}

// Takes a new block for the field's three strings sized by the picture and
// copies them in: the picture up to FLD_MAX_LENGTH characters, the value cut
// to it, the template cut to it or padded with blanks (every position of
// the field then has a template character to show).
static void field_fill(FieldData* data, const char* value, const char* templ, const char* picture)
{
    if (value == nullptr)
        value = "";
    if (templ == nullptr)
        templ = "";
    if (picture == nullptr)
        picture = "";
    size_t p = std::strlen(picture);
    // The picture decides the size of all three strings; e.g. picture "99/99" gives p 5, size 6.
    if (p > static_cast<size_t>(FLD_MAX_LENGTH))
        p = FLD_MAX_LENGTH;
    size_t size = p + 1;
    // The block is reused only when it exists and the size matches; otherwise value, the start of
    // the old block, frees all three strings at once.
    if (data->size != size || data->value == nullptr) {
        wn_free(data->value);
        data->value = data->templ = data->picture = nullptr;
        data->size = 0;
        // For size 6 the block is 18 bytes: value at 0, templ at 6, picture at 12.
        auto* block = static_cast<char*>(wn_alloc_zeroed(3 * size));
        // On failure all three pointers stay null and size 0; ctl_draw_field then draws nothing
        // for this field.
        if (block == nullptr)
            return;
        data->size = static_cast<uint16_t>(size);
        data->value = block;
        data->templ = block + size;
        data->picture = block + 2 * size;
    }
    // Clearing the whole block makes every string end in a zero after the shorter copies below.
    std::memset(data->value, 0, 3 * size);
    std::memcpy(data->picture, picture, p);
    size_t t = std::strlen(templ);
    // Template "__" under a five-character picture becomes "__" followed by three blanks.
    for (size_t i = 0; i < p; i++) data->templ[i] = i < t ? templ[i] : ' ';
    size_t v = std::strlen(value);
    // A value longer than the picture is cut to the picture's length.
    std::memcpy(data->value, value, v < p ? v : p);
}

int16_t ctl_add_field(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                      int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t focus_attr, uint8_t options,
                      const char* value, const char* templ, const char* picture)
{
    int16_t index;
    auto* data = add_with_record<FieldData>(set, &index, ITEM_FIELD, hotkey, flags, popup, x, y, width, height, shadow);
    if (data != nullptr) {
        data->attr = attr;
        data->focus_attr = focus_attr;
        data->options = options;
        field_fill(data, value, templ, picture);
    }
    return index;
}

int16_t ctl_add_scrollbar(WindowSet* set, uint16_t flags, int16_t popup, int16_t x, int16_t y, int16_t width,
                          int16_t height, uint8_t shadow, uint8_t arrow_attr, uint8_t track_attr, uint8_t thumb_attr,
                          const char* glyphs)
{
    int16_t index;
    auto* data = add_with_record<ScrollData>(set, &index, ITEM_SCROLLBAR, 0, flags, popup, x, y, width, height, shadow);
    if (data != nullptr) {
        data->arrow_attr = arrow_attr;
        data->track_attr = track_attr;
        data->thumb_attr = thumb_attr;
        if (glyphs != nullptr)
            std::memcpy(data->glyphs, glyphs, sizeof data->glyphs);
        data->pos = 0;
        data->page = 10;
        // A new bar starts at position 0 of 100 with a page step of 10.
        data->range = 100;
    }
    return index;
}

int16_t ctl_add_picture(WindowSet* set, uint16_t hotkey, uint16_t flags, int16_t popup, int16_t x, int16_t y,
                        int16_t width, int16_t height, uint8_t shadow, uint8_t attr, uint8_t on_attr, uint8_t focus_fg,
                        const char* cells)
{
    int16_t index;
    auto* data =
        add_with_record<PictureData>(set, &index, ITEM_PICTURE, hotkey, flags, popup, x, y, width, height, shadow);
    if (data != nullptr) {
        data->attr = attr;
        data->on_attr = on_attr;
        data->focus_fg = focus_fg;
        // The size comes from the stored byte width and height, two pages: width 10, height 3
        // gives 60 bytes.
        size_t bytes = 2u * set->items[index].width * set->items[index].height;
        data->cells = static_cast<char*>(wn_alloc_zeroed(bytes));
        // With null cells both pages stay zero, which ctl_draw_picture treats as empty rows.
        if (data->cells != nullptr && cells != nullptr)
            std::memcpy(data->cells, cells, bytes);
    }
    return index;
}

// Replaces a label, keeping the block when the size is the same.
static void set_label(char** text, uint16_t* size, const char* label)
{
    if (label == nullptr)
        label = "";
    size_t n = std::strlen(label);
    if (n > 0xFFFE)
        n = 0xFFFE;
    // A different length, or no block yet, takes a new block; if that fails the label ends null
    // with size 0.
    if (*text == nullptr || *size != n + 1) {
        wn_free(*text);
        *text = copy_label(label, size);
        return;
    }
    // Same size: the text is overwritten in place, keeping the block.
    std::memcpy(*text, label, n + 1);
}

void ctl_set_button_text(SetItem* item, const char* label)
{
    // The type check keeps a label from being written into another record type.
    if (item == nullptr || item->type != ITEM_BUTTON || item->data == nullptr)
        return;
    auto* data = static_cast<ButtonData*>(item->data);
    set_label(&data->text, &data->text_size, label);
}

void ctl_set_check_text(SetItem* item, const char* label)
{
    if (item == nullptr || item->type != ITEM_CHECK || item->data == nullptr)
        return;
    auto* data = static_cast<CheckData*>(item->data);
    set_label(&data->text, &data->text_size, label);
}

void ctl_set_field_strings(SetItem* item, const char* value, const char* templ, const char* picture)
{
    if (item == nullptr || item->type != ITEM_FIELD || item->data == nullptr)
        return;
    field_fill(static_cast<FieldData*>(item->data), value, templ, picture);
}

void ctl_set_scroll(WindowSet* set, int16_t index, int32_t pos, int32_t page, int32_t range)
{
    // An index outside the set is ignored.
    if (!set_has_index(set, index))
        return;
    SetItem& item = set->items[index];
    if (item.type != ITEM_SCROLLBAR || item.data == nullptr)
        return;
    auto* data = static_cast<ScrollData*>(item.data);
    // Values are stored as given: pos may lie outside 0..range-1 until ctl_scroll_clamp runs, and
    // the bar is not redrawn.
    data->pos = pos;
    data->page = page;
    data->range = range;
}
