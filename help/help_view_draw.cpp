// help_view_draw.cpp - the display part of a view's turn: the scroll bars,
// the status numbers on the frame, the page of text and the highlighting of
// the keywords, the one under the cursor in the selected colour.
#include <algorithm>
#include <cstring>

#include "console/console_input.h"
#include "forms/forms_controls.h"
#include "help/help_markup.h"
#include "help/help_number.h"
#include "help/help_view.h"
#include "help/help_viewer.h"

int16_t hlp_view_last_line(const HelpView* view) { return static_cast<int16_t>(view->top_line + view->page_rows - 1); }

int16_t hlp_view_last_column(const HelpView* view)
{
    return static_cast<int16_t>(view->left_column + view->page_cols - 1);
}

int16_t hlp_view_bottom_limit(const HelpView* view)
{
    return static_cast<int16_t>(std::max(view->doc->line_count - view->page_rows, 0));
}

int16_t hlp_view_right_limit(const HelpView* view)
{
    return static_cast<int16_t>(std::max(view->widest - view->page_cols, 0));
}

static ScrollData* scroll_data(int16_t item) { return static_cast<ScrollData*>(viewer_set.items[item].data); }

// The bars show where the view is. A bar's position is kept inside its range
// so the thumb never lands on an arrow.
static void bars_follow_view(const HelpView* view)
{
    const int16_t bars[2] = {HLP_ITEM_VSCROLL, HLP_ITEM_HSCROLL};
    const int16_t places[2] = {view->top_line, view->left_column};
    for (int i = 0; i < 2; i++) {
        ScrollData* bar = scroll_data(bars[i]);
        if (bar == nullptr)
            continue;
        bar->pos = places[i];
        ctl_scroll_clamp(bar);
        set_redraw_item(&viewer_set, bars[i]);
    }
}

void hlp_view_set_scrollbars(HelpView* view)
{
    const HelpDoc* doc = view->doc;
    if (doc->line_count > view->page_rows)
        ctl_set_scroll(&viewer_set, HLP_ITEM_VSCROLL, view->top_line + view->cursor_row, view->page_rows,
                       doc->line_count - view->page_rows + 1);
    else
        ctl_set_scroll(&viewer_set, HLP_ITEM_VSCROLL, 0, 1, doc->line_count - 1);
    int overhang = view->widest - view->page_cols;
    if (overhang > 8)
        ctl_set_scroll(&viewer_set, HLP_ITEM_HSCROLL, view->left_column + view->cursor_column, 8, overhang + 1);
    else
        ctl_set_scroll(&viewer_set, HLP_ITEM_HSCROLL, 0, 1, std::max(overhang, 1));
}

// Writes text on the frame's top row at frame column col, in the frame's own
// colour. A null text (a number too large to show) leaves the field as it was.
static void write_on_frame(const HelpView* view, int16_t col, const char* text)
{
    if (text == nullptr)
        return;
    Window* frame = view->frame;
    wn_state_push(frame->attr);
    frame->flags &= static_cast<uint16_t>(~WN_BORDER);
    frame->attr = view->saved_frame_attr;
    frame->cur_x = col;
    frame->cur_y = 0;
    wn_puts(text, frame);
    frame->flags |= WN_BORDER;
    frame->attr = wn_state_pop();
}

static void draw_status(const HelpView* view)
{
    int16_t width = static_cast<int16_t>(view->frame->width);
    write_on_frame(view, static_cast<int16_t>(width - 14), hlp_format_number(view->top_line + view->cursor_row + 1));
    write_on_frame(view, static_cast<int16_t>(width - 5),
                   hlp_format_number(view->left_column + view->cursor_column + 1));
}

void hlp_draw_page(HelpView* view)
{
    HelpDoc* doc = view->doc;
    Window* frame = view->frame;
    // The last page is always full: a view past it is pulled back, the cursor
    // staying on its document line, but never below the page.
    if (doc->line_count < view->top_line + view->page_rows) {
        int16_t top = static_cast<int16_t>(std::max(doc->line_count - view->page_rows, 0));
        view->cursor_row = static_cast<int16_t>(view->cursor_row + view->top_line - top);
        view->top_line = top;
    }
    view->cursor_row = std::clamp<int16_t>(view->cursor_row, 0, static_cast<int16_t>(view->page_rows - 1));

    // In the narrow layout the text must stop before the column of buttons.
    const int16_t cut = narrow_layout ? 11 : 0;
    frame->rect.right = static_cast<int16_t>(frame->rect.right - cut);
    frame->width = static_cast<uint16_t>(frame->width - cut);
    mou_hide();
    const int16_t play = view->redraw == HLP_REDRAW_SOUND ? 1 : 0;
    for (int16_t row = 0; row < view->page_rows; row++) {
        int n = view->top_line + row;
        frame->cur_x = 0;
        frame->cur_y = row;
        if (n >= doc->line_count || doc->lines[n] == nullptr) {
            frame->attr = view->base_colour;
            wn_clear_eol(frame);
            continue;
        }
        frame->attr = doc->line_attrs[n] != 0 ? doc->line_attrs[n] : view->base_colour;
        char* line = doc->lines[n];
        if (hlp_markup_line(line, static_cast<int16_t>(n), view->left_column, view->base_colour, play, 0, doc, frame) ==
            0) {
            int len = static_cast<int>(std::strlen(line));
            if (len > view->left_column) {
                int16_t shown = static_cast<int16_t>(std::min(len - view->left_column, int(view->page_cols)));
                wn_putsn(line + view->left_column, shown, frame);
                frame->cur_x = static_cast<int16_t>(frame->cur_x + shown);
            }
        }
        doc->line_attrs[n + 1] = static_cast<uint8_t>(frame->attr);
        wn_clear_eol(frame);
    }
    mou_show();
    frame->rect.right = static_cast<int16_t>(frame->rect.right + cut);
    frame->width = static_cast<uint16_t>(frame->width + cut);
}

// Writes count characters of text at text column col, row, in attr; the
// first one in the first-character colour when first_marked.
static void write_keyword(const HelpView* view, int16_t col, int16_t row, const char* text, int count, uint8_t attr,
                          bool first_marked)
{
    if (count <= 0)
        return;
    Window* frame = view->frame;
    frame->cur_x = col;
    frame->cur_y = row;
    if (first_marked) {
        frame->attr = view->doc->first_char_colour;
        wn_putc(static_cast<uint8_t>(text[0]), frame);
        frame->cur_x = static_cast<int16_t>(col + 1);
        text++;
        count--;
    }
    frame->attr = attr;
    wn_putsn(text, static_cast<int16_t>(count), frame);
}

void hlp_highlight_keywords(HelpView* view)
{
    const HelpDoc* doc = view->doc;
    const int16_t last_line = hlp_view_last_line(view);
    const int left = view->left_column;
    const int last_col = hlp_view_last_column(view);
    view->selected = nullptr;
    Window* frame = view->frame;
    wn_state_push(frame->attr);
    mou_hide();
    for (Keyword* k = doc->first_keyword; k != nullptr; k = k->next) {
        if (k->line > last_line)
            break;
        if (k->line < view->top_line || k->text == nullptr)
            continue;
        const int len = static_cast<int>(std::strlen(k->text));
        const int16_t r = static_cast<int16_t>(k->line - view->top_line);
        const bool on_row = view->cursor_row == r;
        const int col = k->column;
        if (col >= left && col <= last_col - len - 1) {
            // A: wholly inside; the column just after the text counts as on it.
            int c = col - left;
            bool selected = on_row && view->cursor_column >= c && view->cursor_column <= c + len;
            if (selected)
                view->selected = k;
            write_keyword(view, static_cast<int16_t>(c), r, k->text, len,
                          selected ? doc->selected_colour : doc->keyword_colour, !selected);
        } else if (col + len >= left && col + len <= last_col - len - 1 && col < left) {
            // B: starts left of the view; its tail shows from the first column.
            int skip = left - col;
            int tail = len - skip;
            bool selected = on_row && view->cursor_column >= 0 && view->cursor_column <= tail;
            if (selected)
                view->selected = k;
            write_keyword(view, 0, r, k->text + skip, tail, selected ? doc->selected_colour : doc->keyword_colour,
                          false);
        } else if (col >= left && col <= last_col) {
            // C: cut by the right edge.
            int c = col - left;
            bool selected = on_row && view->cursor_column >= c && view->cursor_column <= c + len;
            if (selected)
                view->selected = k;
            write_keyword(view, static_cast<int16_t>(c), r, k->text, std::min(len, last_col - col + 1),
                          selected ? doc->selected_colour : doc->keyword_colour, !selected);
        }
    }
    mou_show();
    frame->attr = wn_state_pop();
}

// The page is drawn first so that the bars and the status show the view as
// the drawing left it (it pulls a view past the last page back).
void hlp_view_display(HelpView* view)
{
    if (repaint_pending) {
        // A command ran on the terminal: the frame comes back from its image.
        wn_copy(WN_TO_SCREEN, WN_BUF_IMAGE, view->frame);
        repaint_pending = 0;
        view->redraw = HLP_REDRAW_SOUND;
    }
    if (view->redraw != HLP_REDRAW_NONE) {
        hlp_draw_page(view);
        view->redraw = HLP_REDRAW_NONE;
    }
    bars_follow_view(view);
    draw_status(view);
    hlp_highlight_keywords(view);
    view->frame->cur_x = view->cursor_column;
    view->frame->cur_y = view->cursor_row;
    wn_cursor_to_window(view->frame);
}
