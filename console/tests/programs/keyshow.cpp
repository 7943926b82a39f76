// keyshow.cpp - shows the key code of every key and every mouse press, for
// the end-to-end input tests and for trying a terminal by hand.
//
// Row 0 says "KEYSHOW READY" once input is live; row 1 shows the last event:
//   #0007 KEY 013B SHIFT 00
//   #0008 MOUSE B0 C10 R05 N2
// and rows 2 and below keep the ones before it. Typing ~ ~ . (three keys in
// a row) ends the program with status 0. With the argument "pause" it waits
// about a second before reading the first key (typing ahead).
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "pc/pc.h"

namespace {

void put_row(int row, const char* text)
{
    if (row >= con_rows)
        return;
    uint8_t* cell = con_video + 2 * row * con_columns;
    size_t len = std::strlen(text);
    for (int x = 0; x < con_columns; ++x) {
        cell[2 * x] = static_cast<uint8_t>(static_cast<size_t>(x) < len ? text[x] : ' ');
        cell[2 * x + 1] = 0x07;
    }
}

// Moves rows 1.. down by one and writes the new event on row 1.
void show_event(const char* text)
{
    for (int row = con_rows - 1; row > 1; --row)
        std::memcpy(con_video + 2 * row * con_columns, con_video + 2 * (row - 1) * con_columns, 2u * con_columns);
    put_row(1, text);
    pc_present();
}

}  // namespace

int main(int argc, char** argv)
{
    bool pause = argc > 1 && std::strcmp(argv[1], "pause") == 0;
    if (pc_start_terminal("keyshow") != 0)
        return 1;
    con_init();
    tmr_install(13107);
    mou_init();
    mou_show();
    for (int row = 0; row < con_rows; ++row) put_row(row, "");
    put_row(0, mou_present ? "KEYSHOW READY MOUSE" : "KEYSHOW READY NOMOUSE");
    pc_present();
    if (pause)
        tmr_delay(18);

    const uint16_t quit[] = {'~', '~', '.'};
    int quit_matched = 0;
    unsigned serial = 0;
    for (;;) {
        kbd_wait_event();
        char line[96];
        ++serial;
        if (kbd_event_kind == 0) {
            std::snprintf(line, sizeof line, "#%04u KEY %04X SHIFT %02X", serial % 10000, kbd_key, kbd_shift);
            quit_matched = kbd_key == quit[quit_matched] ? quit_matched + 1 : (kbd_key == quit[0] ? 1 : 0);
        } else {
            std::snprintf(line, sizeof line, "#%04u MOUSE B%u C%02u R%02u N%u", serial % 10000, mou_button, mou_col,
                          mou_row, mou_clicks);
            quit_matched = 0;
        }
        show_event(line);
        if (quit_matched == 3)
            break;
    }

    mou_hide();
    mou_term();
    tmr_remove();
    pc_stop();
    return 0;
}
