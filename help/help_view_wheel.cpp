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

// Moves the first shown line (or column) by delta within 0..limit; the
// cursor keeps its line (column) while that stays on the page, else it
// stays on the page's nearest row (column). Returns whether anything moved.
static bool scroll_by(int16_t* first, int16_t* cursor, int delta, int limit, int page)
{
    const int moved = std::clamp<int>(*first + delta, 0, std::max(limit, 0)) - *first;
    if (moved == 0)
        return false;
    *first = static_cast<int16_t>(*first + moved);
    *cursor = static_cast<int16_t>(std::clamp<int>(*cursor - moved, 0, page - 1));
    return true;
}

static void scroll_down(HelpView* view, int rows)
{
    if (scroll_by(&view->top_line, &view->cursor_row, rows, hlp_view_bottom_limit(view), view->page_rows))
        view->redraw = HLP_REDRAW_SOUND;
}

static void scroll_right(HelpView* view, int columns)
{
    if (scroll_by(&view->left_column, &view->cursor_column, columns, hlp_view_right_limit(view), view->page_cols) &&
        view->redraw < HLP_REDRAW_PAGE)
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
