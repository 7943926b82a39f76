// window_border.cpp - window frames with their titles, and the split lines
// that divide a window and join its frame.
#include <cstring>

#include "window/window.h"
#include "window/window_internal.h"

const uint8_t wn_border_chars[6][13] = {
    {0xB3, 0xC4, 0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5},
    {0xB3, 0xC4, 0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5},  // single
    {0xBA, 0xCD, 0xBA, 0xCD, 0xC9, 0xBB, 0xC8, 0xBC, 0xC7, 0xB6, 0xD1, 0xCF, 0xC5},  // double
    {0xDB, 0xDF, 0xDB, 0xDC, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDC, 0xDB, 0xDB, 0xDB},  // solid blocks
    {0xB3, 0xC4, 0xBA, 0xCD, 0xDA, 0xB7, 0xD4, 0xBC, 0xC3, 0xB6, 0xC2, 0xCF, 0xC5},  // single, double right and bottom
    {0xB3, 0x20, 0xBA, 0xCD, 0xB8, 0xC9, 0xD4, 0xBC, 0xC3, 0xB6, 0xC2, 0xCF, 0xC5},  // blank top line
};

static void put_at(Window* win, int x, int y, uint8_t ch)
{
    win->cur_x = static_cast<int16_t>(x);
    win->cur_y = static_cast<int16_t>(y);
    wn_putc(ch, win);
}

void wn_draw_border(Window* win)
{
    if (win->border_style == 0 || win->border_style > 5)
        return;
    wn_state_push(win->attr);
    wn_push_flag(win, WN_ADVANCE);
    wn_push_flag(win, WN_BORDER);
    wn_state_push(static_cast<uint16_t>(win->cur_x));
    wn_state_push(static_cast<uint16_t>(win->cur_y));
    win->flags &= static_cast<uint16_t>(~(WN_BORDER | WN_ADVANCE));
    win->attr = win->border_attr;

    const uint8_t* t = wn_border_chars[win->border_style];
    int w = win->width, h = win->height;
    win->cur_x = 0;
    win->cur_y = 1;
    wn_vline(static_cast<int16_t>(h - 2), t[0], win);
    win->cur_x = static_cast<int16_t>(w - 1);
    win->cur_y = 1;
    wn_vline(static_cast<int16_t>(h - 2), t[2], win);
    win->cur_x = 1;
    win->cur_y = 0;
    wn_repeat(static_cast<int16_t>(w - 2), t[1], win);
    win->cur_x = 1;
    win->cur_y = static_cast<int16_t>(h - 1);
    wn_repeat(static_cast<int16_t>(w - 2), t[3], win);
    put_at(win, 0, 0, t[4]);
    put_at(win, w - 1, 0, t[5]);
    put_at(win, 0, h - 1, t[6]);
    put_at(win, w - 1, h - 1, t[7]);

    // The title is placed over the whole top row (the frame is addressed
    // now): centred over it, starting on the left corner, or ending on the
    // right corner. A title that does not fit between the corners is left out.
    if (win->title != nullptr && static_cast<int>(std::strlen(win->title)) <= w - 2)
        wn_puts_at(win->title_col, 0, win->title, win);

    win->cur_y = static_cast<int16_t>(wn_state_pop());
    win->cur_x = static_cast<int16_t>(wn_state_pop());
    wn_pop_flag(win, WN_BORDER);
    wn_pop_flag(win, WN_ADVANCE);
    win->attr = wn_state_pop();
}

// Line characters by what the cell already holds, so a split joins the
// frame and any line it crosses. Each row: the held characters to look
// for, then the single-line and double-line choices for each of them, the
// last choice being for any other character.
struct Joins {
    uint8_t held[3];
    int held_count;
    uint8_t single_line[4];
    uint8_t double_line[4];
};

static uint8_t join(const Joins& j, uint8_t held, int16_t kind)
{
    int i = 0;
    while (i < j.held_count && j.held[i] != held) i++;
    return kind == 1 ? j.single_line[i] : j.double_line[i];
}

static const Joins hsplit_first = {{0xB3, 0xBA, 0xDB}, 3, {0xC3, 0xC7, 0xDB, 0xC4}, {0xC6, 0xCC, 0xDB, 0xCD}};
static const Joins hsplit_middle = {{0xB3, 0xBA, 0}, 2, {0xC5, 0xD7, 0xC4, 0}, {0xD8, 0xCE, 0xCD, 0}};
static const Joins hsplit_last = {{0xB3, 0xBA, 0xDB}, 3, {0xB4, 0xB6, 0xDB, 0xC4}, {0xB5, 0xB9, 0xDB, 0xCD}};
static const Joins vsplit_first = {{0xC4, 0xCD, 0xDC}, 3, {0xC2, 0xD1, 0xDC, 0xB3}, {0xD2, 0xCB, 0xDC, 0xBA}};
static const Joins vsplit_middle = {{0xC4, 0xCD, 0}, 2, {0xC5, 0xD8, 0xB3, 0}, {0xD7, 0xCE, 0xBA, 0}};
static const Joins vsplit_last = {{0xC4, 0xCD, 0xDF}, 3, {0xC1, 0xCF, 0xDF, 0xB3}, {0xD0, 0xCA, 0xDF, 0xBA}};

// Shared frame of wn_hsplit and wn_vsplit: saves what they change, addresses
// the frame, writes in the frame attribute, one explicitly placed cell at a
// time (so nothing wraps or scrolls), and puts everything back.
static void split(Window* win, bool horizontal, int16_t at, int16_t kind)
{
    wn_state_push(static_cast<uint16_t>(win->cur_x));
    wn_state_push(static_cast<uint16_t>(win->cur_y));
    wn_state_push(win->attr);
    wn_push_flag(win, WN_BORDER);
    wn_push_flag(win, WN_ADVANCE);
    int inset = wn_frame_inset(win);
    win->flags &= static_cast<uint16_t>(~(WN_BORDER | WN_ADVANCE));
    win->attr = win->border_attr;

    int line = at + inset;
    int n = horizontal ? win->width : win->height;
    for (int i = 0; i < n; i++) {
        win->cur_x = static_cast<int16_t>(horizontal ? i : line);
        win->cur_y = static_cast<int16_t>(horizontal ? line : i);
        const Joins& j = i == 0       ? (horizontal ? hsplit_first : vsplit_first)
                         : i == n - 1 ? (horizontal ? hsplit_last : vsplit_last)
                                      : (horizontal ? hsplit_middle : vsplit_middle);
        wn_putc(join(j, wn_char_at_cursor(win), kind), win);
    }

    wn_pop_flag(win, WN_ADVANCE);
    wn_pop_flag(win, WN_BORDER);
    win->attr = wn_state_pop();
    win->cur_y = static_cast<int16_t>(wn_state_pop());
    win->cur_x = static_cast<int16_t>(wn_state_pop());
}

void wn_hsplit(int16_t row, int16_t kind, Window* win) { split(win, true, row, kind); }

void wn_vsplit(int16_t col, int16_t kind, Window* win) { split(win, false, col, kind); }
