// window_copy.cpp - moving cells between a window's buffers and the screen:
// cell addresses, whole-window copies, and row and column redraws. Cells a
// higher window covers are left alone on both sides.
#include "console/console.h"
#include "window/window.h"
#include "window/window_internal.h"
#include "window/window_screen.h"

// Fills all three out-parameters for the same cursor cell, through the three address functions
// below.
void wn_cell_addrs(const Window* win, uint8_t** screen, uint8_t** image, uint8_t** cover)
{
    *screen = wn_screen_addr(win);
    *image = wn_image_addr(win);
    *cover = wn_cover_addr(win);
}

uint8_t* wn_screen_addr(const Window* win)
{
    // The screen cell is the window's top-left corner plus the cursor plus the same offset b on
    // both axes.
    int b = wn_b(win);
    return wn_screen_cell(win->rect.left + win->cur_x + b, win->rect.top + win->cur_y + b);
}

// Row-major index of the cursor cell in a buffer win->width cells wide, so it counts frame columns
// too; with width 10, cursor (2,3) and b 1 it is (3+1)*10+(2+1) = 43.
static int cursor_index(const Window* win)
{
    int b = wn_b(win);
    return (win->cur_y + b) * win->width + (win->cur_x + b);
}

// Image cells take two bytes each, character then attribute; cover cells take one.
uint8_t* wn_image_addr(const Window* win) { return win->image + 2 * cursor_index(win); }

uint8_t* wn_cover_addr(const Window* win) { return win->cover + cursor_index(win); }

// Both the flag and a cover buffer are needed; without the buffer the whole span is copied in one
// go.
static bool overlapped(const Window* win) { return (win->flags & WN_OVERLAPPED) && win->cover != nullptr; }

// Copies frame-relative cells [x0, x1) of row fy between buf and the screen,
// clipped to the screen. Covered cells are skipped when the window is overlapped.
static void copy_span(Window* win, uint8_t* buf, int direction, int fy, int x0, int x1)
{
    int sy = win->rect.top + fy;
    if (sy < 0 || sy >= con_rows)
        return;
    // Clipping on the left: with rect.left -3, x0 0 becomes 3, the first cell that lands on screen
    // column 0.
    if (win->rect.left + x0 < 0)
        x0 = -win->rect.left;
    if (win->rect.left + x1 > con_columns)
        x1 = con_columns - win->rect.left;
    // Nothing of the span is left on the screen after clipping.
    if (x0 >= x1)
        return;
    int row = fy * win->width;
    if (!overlapped(win)) {
        if (direction == WN_TO_SCREEN) {
            wn_screen_put_cells(win->rect.left + x0, sy, buf + 2 * (row + x0), x1 - x0);
        } else {
            const uint8_t* s = wn_screen_cell(win->rect.left + x0, sy);
            // Two bytes per cell, so the loop copies 2*(x1-x0) bytes from consecutive screen
            // cells.
            for (int i = 0; i < 2 * (x1 - x0); i++) buf[2 * (row + x0) + i] = s[i];
        }
        return;
    }
    for (int x = x0; x < x1; x++) {
        // A nonzero count means a higher window holds this cell, so it is neither painted over nor
        // read into the buffer.
        if (win->cover[row + x] != 0)
            continue;
        uint8_t* cell = buf + 2 * (row + x);
        if (direction == WN_TO_SCREEN) {
            wn_screen_put_cell(win->rect.left + x, sy, cell[0], cell[1]);
        } else {
            const uint8_t* s = wn_screen_cell(win->rect.left + x, sy);
            cell[0] = s[0];
            cell[1] = s[1];
        }
    }
}

void wn_copy(int16_t direction, int16_t buffer, Window* win)
{
    // Any buffer value other than WN_BUF_IMAGE selects the save-under buffer.
    uint8_t* buf = buffer != WN_BUF_IMAGE ? win->save_under : win->image;
    if (buf == nullptr)
        return;
    // Any direction other than WN_TO_SCREEN reads the screen into the buffer.
    int dir = direction == WN_TO_SCREEN ? WN_TO_SCREEN : 0;
    for (int fy = 0; fy < win->height; fy++) copy_span(win, buf, dir, fy, 0, win->width);
}

void wn_redraw_row(int16_t row, Window* win)
{
    // row is frame-relative, from 0 to height-1, so frame rows can be redrawn too.
    if (win->image == nullptr || row < 0 || row >= win->height)
        return;
    copy_span(win, win->image, WN_TO_SCREEN, row, 0, win->width);
}

void wn_redraw_column(int16_t col, Window* win)
{
    if (win->image == nullptr || col < 0 || col >= win->width)
        return;
    // One single-cell span per row, each clipped and cover-checked on its own.
    for (int fy = 0; fy < win->height; fy++) copy_span(win, win->image, WN_TO_SCREEN, fy, col, col + 1);
}
