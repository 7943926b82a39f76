// help_layout.cpp - the viewer's window set as data: the search dialog and
// the viewer screen, built with the control constructors and fitted to the
// viewer's rectangle in the wide or the narrow layout.
#include <cstring>
#include <string>

#include "forms/forms_controls.h"
#include "help/help_viewer.h"

namespace {

// One item as the table below describes it. The colour fields mean what the
// item's type makes of them (see build_item).
struct LayoutItem {
    uint8_t type;
    int16_t x, y, width, height;
    uint16_t hotkey = 0;
    uint16_t flags = 0;
    uint8_t shadow = 0;  // window: frame style; child: 1 draws a shadow
    uint8_t attr = 0;    // window text, panel fill, body colour, field colour, scroll arrows
    uint8_t attr2 = 0;   // window frame, hot letter colour, scroll track
    uint8_t attr3 = 0;   // button colour while pressed, scroll thumb
    uint8_t attr4 = 0;   // button hot letter while pressed
    uint8_t focus = 0;   // focus foreground; a field's colour while edited
    uint8_t hot_index = 0;
    uint8_t mark_col = 0;
    uint8_t mark_char = 0;
    uint8_t options = 0;  // field editor options
    const char* label = nullptr;
};

constexpr uint16_t CHECK_FLAGS = IF_ENABLED | IF_TABSTOP | IF_GROUPED | IF_EXIT_RELEASE;
constexpr uint16_t BUTTON_FLAGS = IF_ENABLED | IF_TABSTOP | IF_EXIT;
constexpr uint16_t BUTTON_RELEASE_FLAGS = IF_ENABLED | IF_TABSTOP | IF_EXIT_RELEASE;
constexpr uint8_t CHECK_MARK = 0x04;
constexpr uint8_t FIELD_TRIM = 2;  // the field editor's trailing-template trim
const char* const SCROLL_GLYPHS = "\x11\x10\x1E\x1F\xB1\xDB";

// The items are kept one to a line or two, as a table is read.
// clang-format off
// A check box of the dialog.
constexpr LayoutItem dialog_check(int16_t x, int16_t y, uint16_t hotkey, uint8_t hot_index, const char* label)
{
    return {.type = ITEM_CHECK, .x = x, .y = y, .width = 14, .height = 1, .hotkey = hotkey, .flags = CHECK_FLAGS,
            .attr = 0x30, .attr2 = 0x34, .focus = 0x34, .hot_index = hot_index, .mark_col = 1,
            .mark_char = CHECK_MARK, .label = label};
}
// A viewer button in the cyan colours.
constexpr LayoutItem cyan_button(int16_t x, int16_t width, uint16_t hotkey, uint16_t flags, uint8_t hot_index,
                                 const char* label)
{
    return {.type = ITEM_BUTTON, .x = x, .y = 11, .width = width, .height = 1, .hotkey = hotkey, .flags = flags,
            .shadow = 1, .attr = 0x30, .attr2 = 0x34, .attr3 = 0x03, .attr4 = 0x04, .focus = 4,
            .hot_index = hot_index, .label = label};
}
constexpr LayoutItem grey_button(int16_t x, uint16_t hotkey, uint16_t flags, const char* label)
{
    return {.type = ITEM_BUTTON, .x = x, .y = 11, .width = 8, .height = 1, .hotkey = hotkey, .flags = flags,
            .shadow = 1, .attr = 0x70, .attr2 = 0x74, .attr3 = 0x03, .attr4 = 0x04, .focus = 4, .label = label};
}

const LayoutItem layout[HLP_ITEM_COUNT] = {
    // The search dialog (centred on the screen whenever it opens).
    {.type = ITEM_WINDOW, .x = 20, .y = 6, .width = 39, .height = 11, .shadow = 1, .attr = 0x17, .attr2 = 0x17},
    {.type = ITEM_PANEL, .x = 21, .y = 3, .width = 14, .height = 2, .shadow = 1, .attr = 0x40},
    {.type = ITEM_PANEL, .x = 3, .y = 3, .width = 14, .height = 2, .shadow = 1, .attr = 0x40},
    {.type = ITEM_BUTTON, .x = 5, .y = 1, .width = 7, .height = 1, .attr = 0x17, .attr2 = 0x17, .attr3 = 0x17,
     .attr4 = 0x17, .focus = 0x17, .label = "Search:"},
    {.type = ITEM_FIELD, .x = 12, .y = 1, .width = 20, .height = 1, .hotkey = 'S', .flags = IF_ENABLED | IF_TABSTOP,
     .attr = 0x17, .focus = 0x17, .options = FIELD_TRIM},
    dialog_check(3, 3, 'F', 4, "[ ] Forward "),
    dialog_check(21, 3, 'R', 5, "[ ] From Csr"),
    dialog_check(3, 4, 'B', 4, "[ ] Backward"),
    dialog_check(21, 4, 'G', 4, "[ ] Global  "),
    {.type = ITEM_BUTTON, .x = 3, .y = 8, .width = 15, .height = 1, .hotkey = 'C', .flags = CHECK_FLAGS, .shadow = 1,
     .attr = 0x30, .attr2 = 0x34, .attr3 = 0x03, .attr4 = 0x04, .focus = 4, .label = "Cancel"},
    {.type = ITEM_BUTTON, .x = 21, .y = 8, .width = 14, .height = 1, .hotkey = 'K', .flags = CHECK_FLAGS, .shadow = 1,
     .attr = 0x30, .attr2 = 0x34, .attr3 = 0x03, .attr4 = 0x04, .focus = 4, .hot_index = 1, .label = "OK"},
    {.type = ITEM_CHECK, .x = 3, .y = 6, .width = 32, .height = 1, .hotkey = 'A',
     .flags = IF_ENABLED | IF_TABSTOP | IF_EXIT_RELEASE, .shadow = 1, .attr = 0x30, .attr2 = 0x34, .focus = 0x34,
     .hot_index = 5, .mark_col = 1, .mark_char = CHECK_MARK, .label = "[ ] Case Sensitive"},
    // The viewer screen, built for an 80x14 window; hlp_place_layout fits it.
    {.type = ITEM_WINDOW, .x = 0, .y = 5, .width = 80, .height = 14, .shadow = 1, .attr = 0x17, .attr2 = 0x17},
    {.type = ITEM_PANEL, .x = 1, .y = 1, .width = 78, .height = 10, .flags = IF_ENABLED | IF_EXIT_RELEASE,
     .attr = 0x17},
    {.type = ITEM_CHECK, .x = 1, .y = 0, .width = 3, .height = 1, .hotkey = 0x112, .flags = CHECK_FLAGS,
     .attr = 0x17, .attr2 = 0x17, .focus = 0x17, .mark_col = 1, .mark_char = 254, .label = "[\xFE]"},
    {.type = ITEM_FIELD, .x = 6, .y = 0, .width = 14, .height = 1, .hotkey = 0x121,
     .flags = IF_ENABLED | IF_TABSTOP | IF_EXIT, .attr = 0x17, .focus = 0x17, .options = FIELD_TRIM},
    {.type = ITEM_SCROLLBAR, .x = 79, .y = 1, .width = 1, .height = 12, .flags = IF_ENABLED | IF_EXIT,
     .attr = 0x17, .attr2 = 0x17, .attr3 = 0x17},
    {.type = ITEM_SCROLLBAR, .x = 1, .y = 13, .width = 78, .height = 1, .flags = IF_ENABLED | IF_EXIT,
     .attr = 0x17, .attr2 = 0x17, .attr3 = 0x17},
    grey_button(2, 0x11F, BUTTON_FLAGS, "Search"),
    grey_button(12, 0x113, BUTTON_FLAGS | IF_EXIT_PARENT, "Repeat"),
    cyan_button(23, 4, 0, BUTTON_FLAGS, 0, "<<"),
    cyan_button(29, 4, '>', BUTTON_FLAGS, 1, ">>"),
    cyan_button(36, 6, 0x119, BUTTON_RELEASE_FLAGS, 0, "Prev"),
    cyan_button(44, 7, 0x117, BUTTON_RELEASE_FLAGS, 0, "Index"),
    cyan_button(69, 6, 0x110, BUTTON_RELEASE_FLAGS, 0, "Quit"),
};
// clang-format on

int16_t build_item(WindowSet* set, const LayoutItem& it)
{
    // Both text fields take up to 40 characters: a file name or a search text.
    const std::string field_template(HLP_NAME_MAX, '_');
    const std::string field_picture(HLP_NAME_MAX, '*');
    switch (it.type) {
    case ITEM_WINDOW:
        return ctl_add_window(set, it.flags, it.x, it.y, it.width, it.height, it.attr, it.attr2, it.shadow);
    case ITEM_PANEL:
        return ctl_add_panel(set, it.hotkey, it.flags, 0, it.x, it.y, it.width, it.height, it.attr, it.shadow);
    case ITEM_BUTTON:
        return ctl_add_button(set, it.hotkey, it.flags, 0, it.x, it.y, it.width, it.height, it.shadow, it.attr,
                              it.attr2, it.attr3, it.attr4, it.focus, it.hot_index, it.label);
    case ITEM_CHECK:
        return ctl_add_check(set, it.hotkey, it.flags, 0, it.x, it.y, it.width, it.height, it.shadow, it.attr, it.attr2,
                             it.focus, it.mark_col, it.mark_char, it.hot_index, it.label);
    case ITEM_FIELD:
        return ctl_add_field(set, it.hotkey, it.flags, 0, it.x, it.y, it.width, it.height, it.shadow, it.attr, it.focus,
                             it.options, "", field_template.c_str(), field_picture.c_str());
    case ITEM_SCROLLBAR:
        return ctl_add_scrollbar(set, it.flags, 0, it.x, it.y, it.width, it.height, it.shadow, it.attr, it.attr2,
                                 it.attr3, SCROLL_GLYPHS);
    default: return -1;
    }
}

void place(SetItem* item, int16_t x, int16_t y)
{
    item->x = static_cast<uint8_t>(x);
    item->y = static_cast<uint8_t>(y);
}

}  // namespace

int hlp_build_layout(WindowSet* set)
{
    std::memset(set, 0, sizeof *set);
    for (const LayoutItem& it : layout)
        if (build_item(set, it) < 0)
            return 0;
    set_assign_groups(set);
    return 1;
}

void hlp_place_layout(WindowSet* set, int16_t sx, int16_t sy, int16_t width, int16_t height, int16_t narrow)
{
    if (set->count < HLP_ITEM_COUNT)
        return;
    SetItem* items = set->items;
    SetItem& frame = items[HLP_ITEM_VIEWER];
    place(&frame, sx, sy);
    frame.width = static_cast<uint8_t>(width);
    frame.height = static_cast<uint8_t>(height);

    items[HLP_ITEM_VSCROLL].x = static_cast<uint8_t>(width - 1);
    items[HLP_ITEM_VSCROLL].height = static_cast<uint8_t>(height - 2);
    items[HLP_ITEM_HSCROLL].y = static_cast<uint8_t>(height - 1);
    items[HLP_ITEM_HSCROLL].width = static_cast<uint8_t>(width - 2);
    SetItem& text = items[HLP_ITEM_TEXT];
    text.width = static_cast<uint8_t>(narrow ? width - 13 : width - 2);
    text.height = static_cast<uint8_t>(narrow ? height - 2 : height - 4);

    items[HLP_ITEM_FORWARD].flags |= IF_ON;
    items[HLP_ITEM_FROM_CURSOR].flags |= IF_ON;
    set_move_window(set, HLP_ITEM_DIALOG, sx, sy);

    if (!narrow) {
        for (int16_t i = HLP_ITEM_SEARCH; i <= HLP_ITEM_QUIT; i++) items[i].y = static_cast<uint8_t>(height - 3);
        items[HLP_ITEM_QUIT].x = static_cast<uint8_t>(width - 11);
        return;
    }
    // A column of buttons at the right, "<<" and ">>" side by side.
    const int16_t rows[] = {1, 3, 5, 5, 7, 9, 11};
    for (int16_t i = HLP_ITEM_SEARCH; i <= HLP_ITEM_QUIT; i++)
        place(&items[i], static_cast<int16_t>(width - 11), rows[i - HLP_ITEM_SEARCH]);
    items[HLP_ITEM_NEXT_KEYWORD].x = static_cast<uint8_t>(width - 6);
}
