// help_view_wheel.cpp - the mouse wheel over the viewer: the page scrolls by
// lines, sideways over the horizontal scroll bar or with Shift held, and the
// cursor stays on its document line while that line is on the page.
#include <algorithm>

#include "console/console_input.h"
#include "forms/forms_set.h"
#include "help/help_view.h"
#include "help/help_viewer.h"
#include "window/window_stack.h"

// How far one step of the wheel moves the page.
constexpr int HLP_WHEEL_LINES = 3;
constexpr int HLP_WHEEL_COLUMNS = 8;

static void scroll_down(HelpView* view, int rows)
{
    const int top = std::clamp<int>(view->top_line + rows, 0, hlp_view_bottom_limit(view));
    const int moved = top - view->top_line;
    if (moved == 0)
        return;
    view->top_line = static_cast<int16_t>(top);
    // The cursor keeps its line; a line that left the page leaves the cursor
    // on the page's nearest row.
    view->cursor_row =
        static_cast<int16_t>(std::clamp<int>(view->cursor_row - moved, 0, view->page_rows - 1));
    view->redraw = HLP_REDRAW_SOUND;
}

static void scroll_right(HelpView* view, int columns)
{
    const int left = std::clamp<int>(view->left_column + columns, 0, hlp_view_right_limit(view));
    const int moved = left - view->left_column;
    if (moved == 0)
        return;
    view->left_column = static_cast<int16_t>(left);
    view->cursor_column =
        static_cast<int16_t>(std::clamp<int>(view->cursor_column - moved, 0, view->page_cols - 1));
    view->redraw = HLP_REDRAW_PAGE;
}

int hlp_view_wheel(HelpView* view)
{
    // The page moves under the pointer: a click before the turn and one after
    // it are no double click.
    view->click_pending = 0;
    const Rect& frame = view->frame->rect;
    const int16_t col = static_cast<int16_t>(mou_wheel_col), row = static_cast<int16_t>(mou_wheel_row);
    if (!point_in_rect(col, row, frame.left, frame.right, frame.top, frame.bottom))
        return HLP_VIEW_GO_ON;
    const bool over_hbar = set_hit_test(&viewer_set, HLP_ITEM_VIEWER, col, row) == HLP_ITEM_HSCROLL;
    if (over_hbar)
        scroll_right(view, (mou_wheel_rows + mou_wheel_cols) * HLP_WHEEL_COLUMNS);
    else {
        scroll_right(view, mou_wheel_cols * HLP_WHEEL_COLUMNS);
        scroll_down(view, mou_wheel_rows * HLP_WHEEL_LINES);
    }
    return HLP_VIEW_GO_ON;
}
