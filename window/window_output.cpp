// window_output.cpp - writing characters and strings into a window at its
// cursor, and moving the cursor on after each character.
#include <cstring>

#include "console/console.h"
#include "window/window.h"
#include "window/window_internal.h"
#include "window/window_screen.h"

void wn_write_cell(Window* win, int fx, int fy, uint8_t ch, uint8_t attr)
{
    if (win->image == nullptr || fx < 0 || fy < 0 || fx >= win->width || fy >= win->height)
        return;
    int i = fy * win->width + fx;
    win->image[2 * i] = ch;
    win->image[2 * i + 1] = attr;
    if ((win->flags & WN_OVERLAPPED) && win->cover != nullptr && win->cover[i] != 0)
        return;
    int sx = win->rect.left + fx;
    int sy = win->rect.top + fy;
    if (sx < 0 || sy < 0 || sx >= con_columns || sy >= con_rows)
        return;
    wn_screen_put_cell(sx, sy, ch, attr);
}

// The cursor has passed the region's last row: it stays on that row while
// the region scrolls up (when WN_SCROLL allows).
static void row_step(Window* win)
{
    win->cur_x = 0;
    win->cur_y++;
    if (win->cur_y == win->scroll_bottom) {
        win->cur_y = static_cast<int16_t>(win->scroll_bottom - 1);
        wn_scroll(0, win);
    }
}

void wn_wrap_step(Window* win)
{
    win->cur_x++;
    if (win->cur_x >= wn_inner_width(win))
        row_step(win);
}

int wn_advance(Window* win)
{
    int w = wn_inner_width(win);
    if (win->flags & WN_WRAP) {
        win->cur_x++;
        if (win->cur_x >= w) {
            row_step(win);
            return 1;
        }
        return 0;
    }
    // Without wrap the cursor stops in the last column; later characters
    // overwrite that cell.
    if (win->cur_x < w - 1)
        win->cur_x++;
    return 0;
}

void wn_putc(uint8_t ch, Window* win)
{
    uint8_t attr = vid_mono_attr(static_cast<uint8_t>(win->attr));
    int b = wn_b(win);
    wn_write_cell(win, win->cur_x + b, win->cur_y + b, ch, attr);
    if (win->flags & WN_ADVANCE)
        wn_advance(win);
}

// Writes count characters, from s (stopping at its NUL) or ch repeated when
// s is null. With WN_ADVANCE the cursor follows every character and wraps;
// without it the characters go to successive cells of the cursor row, and
// cells beyond the window's right edge are dropped. Returns the number written.
static int write_run(Window* win, const char* s, uint8_t ch, int count)
{
    uint8_t attr = vid_mono_attr(static_cast<uint8_t>(win->attr));
    int b = wn_b(win);
    int written = 0;
    for (; written < count; written++) {
        uint8_t c = s != nullptr ? static_cast<uint8_t>(s[written]) : ch;
        if (s != nullptr && c == 0)
            break;
        if (win->flags & WN_ADVANCE) {
            wn_write_cell(win, win->cur_x + b, win->cur_y + b, c, attr);
            wn_wrap_step(win);
        } else {
            wn_write_cell(win, win->cur_x + b + written, win->cur_y + b, c, attr);
        }
    }
    return written;
}

void wn_repeat(int16_t count, uint8_t ch, Window* win) { write_run(win, nullptr, ch, count); }

int16_t wn_putsn(const char* s, int16_t limit, Window* win)
{
    int written = write_run(win, s, 0, limit);
    return static_cast<int16_t>(limit - written);
}

int16_t wn_puts(const char* s, Window* win) { return wn_putsn(s, 32000, win); }

void wn_puts_at(int16_t col, int16_t row, const char* s, Window* win)
{
    int w = wn_inner_width(win);
    int len = static_cast<int>(std::strlen(s));
    int c;
    if (col >= 0)
        c = col;
    else if (col == WN_TITLE_CENTER)
        c = len > w ? 0 : (w - len) / 2;
    else if (col == WN_TITLE_RIGHT)
        c = w - len < 0 ? 0 : w - len;
    else
        c = 0;  // flush left, and any other negative code
    win->cur_x = static_cast<int16_t>(c);
    win->cur_y = row;
    wn_puts(s, win);
}

// The image cell at the cursor; null when the cursor lies outside the window.
static const uint8_t* cursor_cell(const Window* win)
{
    int b = wn_b(win);
    int fx = win->cur_x + b, fy = win->cur_y + b;
    if (win->image == nullptr || fx < 0 || fy < 0 || fx >= win->width || fy >= win->height)
        return nullptr;
    return win->image + 2 * (fy * win->width + fx);
}

uint8_t wn_char_at_cursor(const Window* win)
{
    const uint8_t* cell = cursor_cell(win);
    return cell != nullptr ? cell[0] : 0;
}

uint8_t wn_attr_at_cursor(const Window* win)
{
    const uint8_t* cell = cursor_cell(win);
    return cell != nullptr ? cell[1] : 0;
}

void wn_put_shadow(uint8_t ch, Window* win)
{
    wn_push_flag(win, WN_ADVANCE);
    wn_state_push(win->attr);
    win->flags &= static_cast<uint16_t>(~WN_ADVANCE);
    win->attr = wn_attr_at_cursor(win) & 0xF0;  // black on the existing background, blink kept
    wn_putc(ch, win);
    win->attr = wn_state_pop();
    wn_pop_flag(win, WN_ADVANCE);
}

void wn_vline(int16_t count, uint8_t ch, Window* win)
{
    int16_t x = win->cur_x, y = win->cur_y;
    for (int i = 0; i < count; i++) {
        win->cur_x = x;
        win->cur_y = static_cast<int16_t>(y + i);
        wn_putc(ch, win);
    }
}
