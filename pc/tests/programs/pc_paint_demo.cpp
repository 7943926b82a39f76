// pc_paint_demo.cpp - a small program for the end-to-end tests of the
// terminal backend: paints two overlapping framed boxes and a few special
// cells straight into video memory, then obeys keys:
//   x  one cell changes (the '*' at column 40, row 20 becomes 'X')
//   y  one coloured cell changes (column 4, row 4 in the blue box becomes 'Y')
//   b  blink off (attribute bit 7 brightens the background)
//   p  palette register 1 becomes pure red (EGA 24h)
//   h  the cursor goes below the screen (hidden)
//   m  monochrome mode 7, a few cells in the mono attributes
//   c  runs "echo ran" through the command interpreter
//   o  an interactive command interpreter until the user leaves it
//   t  a 440 Hz tone starts on the speaker;  s  it stops
//   q  ends
// Each key's effect is confirmed by a line "done X" on row 22.
#include <cstdio>
#include <cstring>

#include "pc/pc.h"

namespace {

uint16_t text_seg = PC_SEG_TEXT_COLOR;

void put(int col, int row, uint8_t ch, uint8_t attr)
{
    pc_poke16(text_seg, static_cast<uint16_t>(2 * (row * 80 + col)), static_cast<uint16_t>((attr << 8) | ch));
}

void text(int col, int row, const char* s, uint8_t attr)
{
    for (; *s; ++s) put(col++, row, static_cast<uint8_t>(*s), attr);
}

// A framed box; corners and lines in code page 437: single (DAh...) or double (C9h...).
void box(int left, int top, int right, int bottom, bool dbl, uint8_t attr, const char* title)
{
    const uint8_t tl = dbl ? 0xC9 : 0xDA, tr = dbl ? 0xBB : 0xBF, bl = dbl ? 0xC8 : 0xC0, br = dbl ? 0xBC : 0xD9;
    const uint8_t h = dbl ? 0xCD : 0xC4, v = dbl ? 0xBA : 0xB3;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            uint8_t ch = ' ';
            if (y == top || y == bottom)
                ch = h;
            if (x == left || x == right)
                ch = v;
            if (y == top && x == left)
                ch = tl;
            if (y == top && x == right)
                ch = tr;
            if (y == bottom && x == left)
                ch = bl;
            if (y == bottom && x == right)
                ch = br;
            put(x, y, ch, attr);
        }
    text(left + 2, top, title, attr);
}

void done(char key)
{
    char line[16];
    std::snprintf(line, sizeof line, "done %c", key);
    text(0, 22, line, 0x07);
}

}  // namespace

int main()
{
    if (pc_start_terminal("pc_paint_demo") != 0)
        return 2;

    box(2, 2, 40, 12, true, 0x1E, " Double ");
    box(30, 8, 70, 18, false, 0x4F, " Single ");
    put(5, 5, 0x01, 0x1E);  // smiling face
    put(6, 5, 0x7F, 0x1E);  // house
    put(5, 6, 0xDB, 0x9F);  // full block, blinking white on blue
    put(40, 20, '*', 0x07);
    char rows[16];
    std::snprintf(rows, sizeof rows, "rows=%d", pc_vga.rows);
    text(0, 0, rows, 0x07);
    text(0, 23, "Ready", 0x0A);
    PcRegs cur{.ax = 0x0200, .dx = pc_word(20, 10)};  // row 20, column 10
    pc_int10(cur);

    for (;;) {
        PcRegs r{.ax = 0x0000};
        pc_int16(r);
        const char key = static_cast<char>(r.ax & 0xFF);
        if (key == 'q')
            break;
        PcRegs v;
        switch (key) {
        case 'x': put(40, 20, 'X', 0x07); break;
        case 'y': put(4, 4, 'Y', 0x1E); break;
        case 'b':
            v.ax = 0x1003;  // blink off
            v.bx = 0x0000;
            pc_int10(v);
            done(key);
            break;
        case 'p':
            v.ax = 0x1000;  // palette register 1 = EGA 24h
            v.bx = 0x2401;
            pc_int10(v);
            done(key);
            break;
        case 'h':
            v.ax = 0x0200;
            v.dx = pc_word(50, 0);
            pc_int10(v);
            done(key);
            break;
        case 'm':
            v.ax = 0x0007;
            pc_int10(v);
            text_seg = PC_SEG_TEXT_MONO;
            text(0, 0, "normal", 0x07);
            text(0, 1, "reverse", 0x70);
            text(0, 2, "underline", 0x01);
            text(0, 3, "bright", 0x0F);
            done(key);
            break;
        case 'o':
            pc_dos_run_shell();
            done(key);
            break;
        case 't':
            pc_out(0x43, 0xB6);  // channel 2, square wave
            pc_out(0x42, static_cast<uint8_t>((PC_TIMER_HZ / 440) & 0xFF));
            pc_out(0x42, static_cast<uint8_t>((PC_TIMER_HZ / 440) >> 8));
            pc_out(0x61, static_cast<uint8_t>(pc_in(0x61) | 0x03));
            done(key);
            break;
        case 's':
            pc_out(0x61, static_cast<uint8_t>(pc_in(0x61) & ~0x03));
            done(key);
            break;
        case 'c':
            pc_dos_run_command("echo ran");
            done(key);
            break;
        default: break;
        }
    }
    pc_stop();
    return 0;
}
