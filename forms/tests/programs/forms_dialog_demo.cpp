// forms_dialog_demo.cpp - the search dialog run as the help viewer runs it,
// for the end-to-end tests.
//
//   forms_dialog_demo                      on the real terminal: shows "Ready"
//                                          on the last row, runs the dialog;
//                                          after each form run the last row
//                                          reads "run N: R"; after OK or
//                                          Cancel it reads "Done ..." and q ends.
//   forms_dialog_demo --headless SCRIPT    the same on the headless terminal,
//                                          with the input from SCRIPT; after
//                                          each run prints the result and the
//                                          dialog's cells as the terminal would
//                                          show them (see dump_cells).
//
// SCRIPT lines: "key CODE" (a key code), "mouse COL ROW BUTTONS" (a report of
// the pointer at a cell with the buttons down), "wait PASSES".
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/console_input.h"
#include "forms/forms.h"
#include "forms/tests/screen_cells.h"
#include "forms/tests/search_dialog.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_mouse.h"
#include "pc/pc_terminal_map.h"
#include "pc/pc_testing.h"

namespace {

// The screen area printed: the dialog with its shadows and a margin.
constexpr int kLeft = 18, kTop = 6, kRight = 61, kBottom = 18;
constexpr int kTerminalColours = 256;  // what xterm-256color offers

bool load_script(const char* path)
{
    FILE* f = std::fopen(path, "r");
    if (f == nullptr)
        return false;
    char word[16];
    int a = 0, b = 0, c = 0;
    while (std::fscanf(f, "%15s", word) == 1) {
        if (std::strcmp(word, "key") == 0 && std::fscanf(f, "%d", &a) == 1)
            pc_headless_queue_key(a < 0x100 ? static_cast<uint16_t>(a) : static_cast<uint16_t>((a - 0x100) << 8));
        else if (std::strcmp(word, "mouse") == 0 && std::fscanf(f, "%d %d %d", &a, &b, &c) == 3)
            pc_headless_queue_mouse(a * 8, b * con_cell_height, static_cast<uint8_t>(c));
        else if (std::strcmp(word, "wait") == 0 && std::fscanf(f, "%d", &a) == 1)
            pc_headless_queue_wait(a);
        else
            break;
    }
    std::fclose(f);
    return true;
}

// One line per cell: "cell ROW COL FG BG TEXT", colours as the terminal
// numbers them.
void dump_cells()
{
    PcColourState state{};
    std::memcpy(state.palette, pc_vga.palette, sizeof state.palette);
    state.mode_control = pc_vga.mode_control;
    state.mono = pc_vga.mode == 7;
    for (int row = kTop; row <= kBottom; row++) {
        const std::vector<std::string> glyphs = screen_row_cells(row);
        for (int col = kLeft; col <= kRight; col++) {
            uint16_t cell = pc_test_cell(col, row);
            PcCellLook look = pc_cell_look(static_cast<uint8_t>(cell >> 8), state, kTerminalColours);
            std::printf("cell %d %d %d %d %s\n", row, col, look.fg, look.bg, glyphs[col].c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool headless = argc == 3 && std::strcmp(argv[1], "--headless") == 0;
    if (headless) {
        if (pc_test_start(25) != 0)
            return 2;
        pc_mouse_set_installed(true);
    } else if (pc_start_terminal("forms_dialog_demo") != 0) {
        return 2;
    }
    con_init();
    if (headless && !load_script(argv[2]))
        return 3;
    mou_init();
    wn_cursor_hide();

    Window status;
    if (wn_create(0, static_cast<int16_t>(con_rows - 1), 79, static_cast<int16_t>(con_rows - 1), 0, 0, &status) != 0)
        return 4;
    status.attr = 0x07;
    wn_paint(&status);

    WindowSet set{};
    if (!search_dialog_build(&set))
        return 4;
    set_center_window(&set, SD_WINDOW);
    if (!set_open_window(&set, SD_WINDOW))
        return 4;
    wn_puts_at(0, 0, "Ready", &status);
    mou_show();

    SearchDialogState options;
    int runs = 0;
    int accepted = search_dialog_run(&set, &options, [&](int16_t r) {
        char line[40];
        std::snprintf(line, sizeof line, "run %d: %d", ++runs, r);
        wn_clear_line(&status);
        wn_puts_at(0, 0, line, &status);
        if (headless) {
            std::printf("result %d\n", r);
            dump_cells();
        }
    });
    const char* value = static_cast<FieldData*>(set.items[SD_FIELD].data)->value;
    char done[120];
    std::snprintf(done, sizeof done, "Done accepted=%d value=%s direction=%d origin=%d case=%d", accepted, value,
                  options.direction, options.origin, options.case_on);
    set_close_window(&set, SD_WINDOW);
    set_free(&set);
    wn_clear_line(&status);
    wn_puts_at(0, 0, done, &status);
    if (headless)
        std::printf("%s\n", done);
    else
        while (kbd_read() != 'q') {
        }
    mou_hide();
    wn_destroy(&status);
    pc_stop();
    return 0;
}
