// palette_demo.cpp - the palette and blink services of the window layer on
// the real terminal, for the end-to-end tests. Paints a window with cells in
// a few attributes, then obeys keys:
//   0  blink off (bright backgrounds)      1  blink on
//   p  palette register 1 (blue) becomes red (EGA 24h)
//   g  palette register 1 becomes EGA 2Bh (red 1, green 2, blue 3: a light blue)
//   r  palette register 1 back to its start value 01h
//   q  ends
// Each key's effect is confirmed by "done K" on the screen's last row.
#include <cstdio>

#include "console/console.h"
#include "pc/pc.h"
#include "window/window.h"
#include "window/window_vga.h"

namespace {

void done(Window* status, char key)
{
    char line[16];
    std::snprintf(line, sizeof line, "done %c", key);
    wn_puts_at(0, 0, line, status);
}

}  // namespace

int main()
{
    if (pc_start_terminal("palette_demo") != 0)
        return 2;
    con_init();
    wn_cursor_hide();

    // Row 1 of the window (screen row 3): "Blink" in 9Fh (blinking or on bright
    // blue), "Blue" in 1Fh (background from palette register 1), "Bright" in
    // 0Eh (bright yellow on black), "Plain" in 07h.
    Window w;
    if (wn_create(2, 1, 50, 8, 1, 1, &w) != 0)
        return 3;
    w.attr = 0x07;
    w.title = " Palette ";
    wn_paint(&w);
    struct Sample {
        int16_t col;
        uint16_t attr;
        const char* text;
    };
    const Sample samples[] = {{0, 0x9F, "Blink"}, {10, 0x1F, "Blue"}, {20, 0x0E, "Bright"}, {30, 0x07, "Plain"}};
    for (const Sample& s : samples) {
        w.attr = s.attr;
        wn_puts_at(s.col, 1, s.text, &w);
    }
    w.attr = 0x07;

    Window status;
    if (wn_create(0, static_cast<int16_t>(con_rows - 1), 20, static_cast<int16_t>(con_rows - 1), 0, 0, &status) != 0)
        return 3;
    status.attr = 0x07;
    wn_paint(&status);
    wn_puts_at(0, 0, "Ready", &status);

    for (;;) {
        PcRegs key{.ax = 0x0000};
        pc_int16(key);  // waits, presenting the screen meanwhile
        const char k = static_cast<char>(pc_lo(key.ax));
        switch (k) {
        case '0': vid_set_blink(0); break;
        case '1': vid_set_blink(1); break;
        case 'p': vid_set_palette_reg(1, vid_rgb_to_ega(3, 0, 0)); break;
        case 'g': vid_set_palette_reg(1, vid_rgb_to_ega(1, 2, 3)); break;
        case 'r': vid_set_palette_reg(1, 0x01); break;
        case 'q': break;
        default: continue;
        }
        if (k == 'q')
            break;
        done(&status, k);
    }

    wn_destroy(&status);
    wn_destroy(&w);
    wn_cursor_restore();
    pc_stop();
    return 0;
}
