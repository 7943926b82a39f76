// window_create.cpp - creating, first painting, clearing, moving and
// destroying a window painted directly over the screen.
#include <cstring>

#include "console/console.h"
#include "window/window.h"
#include "window/window_alloc.h"
#include "window/window_internal.h"

// Comparisons in int, result narrowed to int16_t.
static int16_t min16(int a, int b) { return static_cast<int16_t>(a < b ? a : b); }
static int16_t max16(int a, int b) { return static_cast<int16_t>(a > b ? a : b); }

// Pointers are nulled after freeing, and wn_free takes null, so a second release frees nothing
// twice.
static void release_buffers(Window* win)
{
    wn_free(win->image);
    wn_free(win->save_under);
    wn_free(win->cover);
    wn_free(win->tabs);
    win->image = nullptr;
    win->save_under = nullptr;
    win->cover = nullptr;
    win->tabs = nullptr;
}

int wn_create(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t border_style, uint16_t save_under,
              Window* win)
{
    // Zeroing first leaves every buffer pointer null, which the allocation chain and
    // release_buffers rely on.
    std::memset(win, 0, sizeof *win);
    // g is the two extra columns and rows a frame needs.
    int g = border_style != 0 ? 2 : 0;

    // Always on the screen, and at least 3x3 with a frame, 1x1 without.
    win->rect.left = max16(0, min16(left, con_columns - 1 - g));
    win->rect.top = max16(0, min16(top, con_rows - 1 - g));
    // With 80 columns, a frame and left 100: left = min(100, 77) = 77, right = max(79, min(right,
    // 79)) = 79, width 3.
    win->rect.right = max16(win->rect.left + g, min16(right, con_columns - 1));
    win->rect.bottom = max16(win->rect.top + g, min16(bottom, con_rows - 1));

    win->width = static_cast<uint16_t>(win->rect.right - win->rect.left + 1);
    win->height = static_cast<uint16_t>(win->rect.bottom - win->rect.top + 1);
    win->scroll_top = 0;
    // With a frame the region covers the inner rows, height-2.
    win->scroll_bottom = static_cast<uint16_t>(border_style != 0 ? win->height - 2 : win->height);
    win->attr = WN_DEFAULT_ATTR;
    win->border_attr = WN_DEFAULT_BORDER_ATTR;
    win->border_style = border_style;
    win->title_col = WN_TITLE_CENTER;

    win->flags = WN_ADVANCE | WN_SCROLL;
    if (border_style != 0)
        win->flags |= WN_BORDER;
    if (save_under == 1)
        win->flags |= WN_SAVE_UNDER;

    size_t cells = static_cast<size_t>(win->width) * win->height;
    // Each buffer is taken only if the one before it was, with width spare bytes beyond its cells.
    win->image = static_cast<uint8_t*>(wn_alloc_zeroed(2 * cells + win->width));
    if (win->image)
        win->save_under = static_cast<uint8_t*>(wn_alloc_zeroed(2 * cells + win->width));
    if (win->save_under)
        win->cover = static_cast<uint8_t*>(wn_alloc_zeroed(cells + win->width));
    if (win->cover)
        win->tabs = static_cast<uint8_t*>(wn_alloc_zeroed(win->width + 4u));
    // A null tabs means some allocation failed; whatever was taken is freed and the window is left
    // with no buffers.
    if (!win->tabs) {
        release_buffers(win);
        return -1;
    }
    return 0;
}

void wn_paint(Window* win)
{
    // The screen must be saved before wn_clear overwrites it.
    if (win->flags & WN_SAVE_UNDER)
        wn_copy(0, WN_BUF_SAVE, win);
    wn_clear(win);
    if (win->border_style != 0)
        wn_draw_border(win);
}

void wn_clear(Window* win)
{
    wn_push_flag(win, WN_ADVANCE);
    // Clearing runs with WN_ADVANCE off, restored afterwards; the cursor ends at (0,0).
    win->flags &= static_cast<uint16_t>(~WN_ADVANCE);
    int w = wn_inner_width(win);
    int h = wn_inner_height(win);
    for (int r = 0; r < h; r++) {
        win->cur_x = 0;
        win->cur_y = static_cast<int16_t>(r);
        wn_repeat(static_cast<int16_t>(w), 0x20, win);
    }
    win->cur_x = 0;
    win->cur_y = 0;
    wn_pop_flag(win, WN_ADVANCE);
}

int wn_destroy(Window* win)
{
    // The saved screen goes back before its buffer is freed; the result is always 0.
    if (win->flags & WN_SAVE_UNDER)
        wn_copy(WN_TO_SCREEN, WN_BUF_SAVE, win);
    release_buffers(win);
    return 0;
}

void wn_set_position(int16_t x, int16_t y, Window* win)
{
    // Order matters: restore the old background, move, save the new background, then paint the
    // image; the new position is not clamped, but copy_span clips.
    if (win->flags & WN_SAVE_UNDER)
        wn_copy(WN_TO_SCREEN, WN_BUF_SAVE, win);
    win->rect.left = x;
    win->rect.top = y;
    win->rect.right = static_cast<int16_t>(x + win->width - 1);
    win->rect.bottom = static_cast<int16_t>(y + win->height - 1);
    if (win->flags & WN_SAVE_UNDER)
        wn_copy(0, WN_BUF_SAVE, win);
    wn_copy(WN_TO_SCREEN, WN_BUF_IMAGE, win);
}
