// forms_dialog_fuzz.cpp: libFuzzer target for the form loop: key and mouse
// streams into frm_run on the search dialog, run as the help viewer runs it.
// Input: an options byte (form options, extra items), a field options byte,
// then 3-byte events:
//   op & 3 == 0  a key: the BIOS word (b2 << 8 | b1)
//   op & 3 == 1  a mouse report at column b1 % 80, row b2 % 25 with buttons op >> 2 & 7
//   op & 3 == 2  b1 % 16 quiet passes
//   op & 3 == 3  one of the keys the forms name, by b1
// When the input runs out the buttons are released and Esc is pressed until
// the dialog ends. The sanitizers report any stray access; the target checks
// that the field's value stays within its picture, the table keeps its items
// and the window state stack is balanced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/console_input.h"
#include "forms/forms.h"
#include "forms/tests/search_dialog.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_mouse.h"
#include "pc/pc_testing.h"

namespace {

constexpr uint16_t kNamedKeys[] = {
    KBD_TAB,  KBD_ENTER, KBD_ESC, KBD_BACKSPACE, 25 /* Ctrl-Y */, KBD_SHIFT_TAB, KBD_HOME, KBD_UP, KBD_PGUP,
    KBD_LEFT, KBD_RIGHT, KBD_END, KBD_DOWN,      KBD_PGDN,        KBD_INS,       KBD_DEL,  KBD_F1, 0x11F /* Alt-S */,
};

void queue_code(uint16_t code)
{
    pc_headless_queue_key(code < 0x100 ? code : static_cast<uint16_t>((code - 0x100) << 8));
}

// Input used up: release the buttons and press Esc until the dialog gives up.
void finish_when_idle()
{
    if (pc_headless_queue_size() != 0)
        return;
    pc_headless_queue_mouse(0, 0, 0);
    for (int i = 0; i < 4; i++) queue_code(KBD_ESC);
}

// A scroll bar, a picture and a button opening a popup window with an item
// that ends both forms, after the dialog's own items.
void add_extras(WindowSet* set)
{
    ctl_add_scrollbar(set, IF_ENABLED | IF_EXIT_RELEASE, 0, 36, 1, 1, 9, 0, 0x17, 0x17, 0x1E,
                      "\x11\x10\x1E\x1F\xB1\xDB");
    ctl_add_picture(set, 'P', IF_ENABLED | IF_TABSTOP, 0, 33, 6, 2, 1, 0, 0x17, 0x71, 0x0F, "ab\0d");
    ctl_add_button(set, 'Z', IF_ENABLED | IF_TABSTOP, 15, 33, 9, 4, 1, 0, 0x30, 0x34, 0x03, 0x04, 4, 0, "Pop");
    ctl_add_window(set, 0, 5, 3, 20, 6, 0x17, 0x17, 2);
    ctl_add_button(set, 'Y', IF_ENABLED | IF_TABSTOP | IF_EXIT | IF_EXIT_PARENT, 0, 2, 2, 8, 1, 1, 0x30, 0x34, 0x03,
                   0x04, 4, 0, "Both");
    ctl_add_field(set, 'E', IF_ENABLED | IF_TABSTOP | IF_EXIT, 0, 2, 4, 10, 1, 0, 0x17, 0x1F, FLD_RIGHT, "12", "_____",
                  "#####");
    set_assign_groups(set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t opt = data[0], field_opt = data[1];
    data += 2;
    size -= 2;
    if (pc_test_start(25) != 0)
        std::abort();
    forms_reset();
    pc_mouse_set_installed(true);
    mou_init();
    pc_clock_advance(10);
    kbd_set_idle(finish_when_idle);

    for (size_t i = 0; i + 3 <= size; i += 3) {
        const uint8_t op = data[i], b1 = data[i + 1], b2 = data[i + 2];
        switch (op & 3) {
        case 0: pc_headless_queue_key(static_cast<uint16_t>(b2 << 8 | b1)); break;
        case 1: pc_headless_queue_mouse((b1 % 80) * 8, (b2 % 25) * con_cell_height, (op >> 2) & 7); break;
        case 2: pc_headless_queue_wait(b1 % 16); break;
        default: queue_code(kNamedKeys[b1 % (sizeof kNamedKeys / sizeof kNamedKeys[0])]); break;
        }
    }

    WindowSet set{};
    if (!search_dialog_build(&set))
        std::abort();
    static_cast<FieldData*>(set.items[SD_FIELD].data)->options = field_opt;
    if (opt & 0x80)
        add_extras(&set);
    const int16_t items = set.count;
    set_center_window(&set, SD_WINDOW);
    if (!set_open_window(&set, SD_WINDOW))
        std::abort();
    // The option bits of the form loop (bit 0 means nothing; bit 7 chose the extras).
    const uint16_t options = static_cast<uint16_t>(((opt & 0x7F) << 1) | (opt & 1 ? FRM_AUTO_EDIT : 0));
    for (int runs = 0; runs < 64; runs++) {
        int16_t r = frm_run(&set, SD_WINDOW, options);
        if (r == FRM_CANCEL || r == SD_OK || r == SD_CANCEL)
            break;
        if (r > 0 && set.items[r].type == ITEM_BUTTON) {
            set.items[r].flags &= static_cast<uint16_t>(~IF_ON);
            set_redraw_item(&set, r);
        }
    }
    const FieldData* field = static_cast<FieldData*>(set.items[SD_FIELD].data);
    if (std::strlen(field->value) > 40 || set.count != items || wn_state_stack.top != 0)
        std::abort();
    set_close_window(&set, SD_WINDOW);
    set_free(&set);
    kbd_set_idle(nullptr);
    pc_stop();
    return 0;
}
