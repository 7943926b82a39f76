// window.h - the window record, its flags, the state stack, and the window
// operations: lifecycle, text output, screen copies and scrolling, the
// hardware cursor, cursor motion, erasing, tab stops and line editing.
//
// A window keeps its own image of every cell (frame included); output goes to
// the image first and to the screen only where no higher window covers the
// cell. Coordinates passed to the output and motion operations are relative to
// the window: to the interior while WN_BORDER is set, to the frame otherwise.
// The window stack (window_stack.h) and the graphics-mode text and palette
// services (window_vga.h) build on this header.
//
// Only wn_create can fail (see there). The other operations report nothing:
// they expect a window that wn_create set up, and out-of-range arguments are
// clamped or refused as stated with each.
#pragma once
#include <cstdint>

// A screen rectangle, both ends inclusive; (0, 0) is the top-left cell.
struct Rect {
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
};

// Window flag bits (other bits carry no meaning).
constexpr uint16_t WN_COVERED = 0x0002;         // wholly inside a higher window on the stack
constexpr uint16_t WN_PARTLY_COVERED = 0x0004;  // a higher window overlaps part of it or lies inside it
constexpr uint16_t WN_ADVANCE = 0x0008;         // character output moves the cursor
constexpr uint16_t WN_BORDER = 0x0020;          // framed: the cursor addresses the interior
constexpr uint16_t WN_OVERLAPPED = 0x0040;      // screen writes must consult the cover counts
constexpr uint16_t WN_SAVE_UNDER = 0x0200;      // save the screen under the window while it shows
constexpr uint16_t WN_SCROLL = 0x0400;          // output past the region's last row scrolls it
constexpr uint16_t WN_DESTRUCTIVE_BS = 0x0800;  // backspace blanks the cell it moves onto
constexpr uint16_t WN_WRAP = 0x1000;            // wn_putc continues on the next row after the last column

// Title placement codes for title_col and the column argument of wn_puts_at.
constexpr int16_t WN_TITLE_CENTER = -1;
constexpr int16_t WN_TITLE_LEFT = -2;
constexpr int16_t WN_TITLE_RIGHT = -3;

// Default attributes given by wn_create: yellow on red text, bright white on red frame.
constexpr uint16_t WN_DEFAULT_ATTR = 0x4E;
constexpr uint16_t WN_DEFAULT_BORDER_ATTR = 0x4F;

// Cell buffers (image, save_under) hold height rows of width cells, each a
// character byte then an attribute byte as in video memory, then width spare
// bytes. cover holds height * width 8-bit counts (wrapping), then width spare
// bytes. tabs holds width + 4 bytes, 1 = tab stop. All four are owned by the
// window from wn_create to wn_destroy; the record itself belongs to the caller.
struct Window {
    Window* next;            // the window directly above on the stack; null on top / off the stack
    Window* prev;            // the window directly below on the stack; null for the lowest
    Rect rect;               // outer rectangle, frame included
    uint16_t height;         // outer rows
    uint16_t width;          // outer columns
    int16_t cur_x;           // cursor column (interior-relative while WN_BORDER is set)
    int16_t cur_y;           // cursor row
    uint16_t attr;           // text attribute (low byte)
    uint16_t border_attr;    // frame and title attribute (low byte)
    uint16_t border_style;   // 0 = no frame, 1..5 = row of wn_border_chars
    int16_t title_col;       // title column, or WN_TITLE_CENTER / _LEFT / _RIGHT
    const char* title;       // NUL-terminated title, null = none (not owned)
    uint8_t* save_under;     // screen cells that lay under the window
    uint8_t* image;          // the window's own cells, frame included
    uint8_t* cover;          // per cell: how many higher windows cover it
    uint8_t* tabs;           // per column: 1 = tab stop
    uint16_t scroll_top;     // first interior row of the scrolling region
    uint16_t scroll_bottom;  // interior row after the region's last row
    uint16_t flags;          // WN_* bits
};

// ---- Window state stack -------------------------------------------------
// Operations that change window settings for a moment push the old values
// and pop them back in reverse order within the same operation.
constexpr int WN_STATE_DEPTH = 64;
struct WnStateStack {
    uint16_t entries[WN_STATE_DEPTH];
    int16_t top;  // index of the next free entry (may pass WN_STATE_DEPTH, see wn_state_push)
};
extern WnStateStack wn_state_stack;

// Pushes a value. Pushes beyond the 64 entries are counted but not stored
// (never written outside the stack); their pops return 0.
void wn_state_push(uint16_t value);
// Pops the value pushed last; 0 when the stack is empty.
uint16_t wn_state_pop();

// Puts every global of the window layer back to its program-start value
// (state stack, saved cursor, window stack, palette shadows and graphics-mode
// text, the allocation test hook), then the console's (con_reset). Windows
// still open are forgotten, not destroyed; the graphics-mode text buffer is
// released. For tests: wn_test_start starts the PC and calls it.
void wn_reset();

// ---- Lifecycle ------------------------------------------------------------
// Clears *win and sets it up on the screen, clamped so it always lies on the
// screen and is at least 3x3 with a frame (border_style != 0) and 1x1 without.
// WN_SAVE_UNDER is set only when save_under is exactly 1. Returns 0, or -1 when
// a buffer could not be taken: then nothing is held and the four buffer
// pointers are null; the window must be neither painted nor pushed.
int wn_create(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t border_style, uint16_t save_under,
              Window* win);
// First paint: saves the screen under it when WN_SAVE_UNDER, clears it, draws the frame.
void wn_paint(Window* win);
// Blanks the interior in attr (image and visible screen cells); cursor to (0, 0).
void wn_clear(Window* win);
// Restores the screen under it when WN_SAVE_UNDER, then releases the buffers. Returns 0.
int wn_destroy(Window* win);
// Moves the window's top-left to (x, y) without clamping and repaints it there.
void wn_set_position(int16_t x, int16_t y, Window* win);

// ---- Text output ---------------------------------------------------------
// Frame characters (code page 437) by border_style: left, top, right, bottom,
// top-left, top-right, bottom-left, bottom-right, then left T, right T,
// top T, bottom T, cross. Row 0 is never drawn.
extern const uint8_t wn_border_chars[6][13];

// Writes ch at the cursor (image always, screen where visible); moves the
// cursor when WN_ADVANCE is set. Every byte 0..255 is a glyph.
void wn_putc(uint8_t ch, Window* win);
// Writes ch black on the cell's existing background; the cursor stays.
void wn_put_shadow(uint8_t ch, Window* win);
// Writes ch count times. With WN_ADVANCE the cursor follows and always wraps
// (scrolling at the region end); without it, the cells still go rightwards
// and the caller keeps the count within the row.
void wn_repeat(int16_t count, uint8_t ch, Window* win);
// Writes s up to its NUL or limit characters as wn_repeat does; returns limit
// minus the characters written.
int16_t wn_putsn(const char* s, int16_t limit, Window* win);
// wn_putsn with a limit of 32000.
int16_t wn_puts(const char* s, Window* win);
// Puts the cursor at column col (or WN_TITLE_CENTER / _LEFT / _RIGHT
// alignment within the current width) of row, then wn_puts.
void wn_puts_at(int16_t col, int16_t row, const char* s, Window* win);
uint8_t wn_char_at_cursor(const Window* win);
uint8_t wn_attr_at_cursor(const Window* win);
// Writes ch count times downwards from the cursor's column and row.
void wn_vline(int16_t count, uint8_t ch, Window* win);
// Draws the frame of border_style in border_attr, and the title when it fits.
void wn_draw_border(Window* win);
// A horizontal (vertical) line across the whole window at interior row
// (column), joining the frame and existing lines; kind 1 single, else double.
void wn_hsplit(int16_t row, int16_t kind, Window* win);
void wn_vsplit(int16_t col, int16_t kind, Window* win);
// Moves the cursor one cell on after a character. Returns 1 when it wrapped
// to another row, else 0.
int wn_advance(Window* win);

// ---- Screen copies, scrolling and the hardware cursor --------------------
// Addresses of the cursor cell on the screen, in the image and in cover.
void wn_cell_addrs(const Window* win, uint8_t** screen, uint8_t** image, uint8_t** cover);
uint8_t* wn_screen_addr(const Window* win);
uint8_t* wn_image_addr(const Window* win);
uint8_t* wn_cover_addr(const Window* win);

constexpr int16_t WN_TO_SCREEN = 1;  // wn_copy direction: buffer to screen (any other: screen to buffer)
constexpr int16_t WN_BUF_IMAGE = 0;  // wn_copy buffer: image (any other: save_under)
constexpr int16_t WN_BUF_SAVE = 1;
// Copies the whole window between the screen and image or save_under,
// skipping cells covered by a higher window when WN_OVERLAPPED is set.
void wn_copy(int16_t direction, int16_t buffer, Window* win);
// Copies one frame-relative row (column) of the image to the screen.
void wn_redraw_row(int16_t row, Window* win);
void wn_redraw_column(int16_t col, Window* win);
// Scrolls the region one row up (0) or down (1) when WN_SCROLL is set, then repaints.
void wn_scroll(int16_t direction, Window* win);

// Cursor shapes: [0..2] colour underline, half, block; [3..5] monochrome.
// Start scan line in the high byte, end in the low byte.
extern const uint16_t wn_cursor_shapes[6];
void wn_cursor_get(int16_t* col, int16_t* row);
void wn_cursor_set(int16_t col, int16_t row);
void wn_cursor_shape(int16_t shape);
// Saves the cursor position and moves the cursor below the screen.
void wn_cursor_hide();
// Puts the cursor back where wn_cursor_hide found it.
void wn_cursor_restore();
// Puts the hardware cursor on the window's cursor cell.
void wn_cursor_to_window(const Window* win);

// ---- Erasing, motion, tab stops, line editing ------------------------------
// Blanks are 20h in attr. Counts of 0 or less move by 1 (not wn_backspace).
void wn_clear_eol(Window* win);                   // cursor to end of row; never scrolls
void wn_clear_line(Window* win);                  // whole cursor row
void wn_clear_bol(Window* win);                   // row start up to, not including, the cursor
void wn_clear_eos(Window* win);                   // cursor to end of the scrolling region
void wn_clear_bos(Window* win);                   // region start up to, not including, the cursor
void wn_clear_region(Window* win);                // the whole scrolling region
void wn_erase_chars(int16_t count, Window* win);  // count blanks from the cursor; may scroll

void wn_cursor_down(int16_t count, Window* win);
void wn_cursor_up(int16_t count, Window* win);
void wn_cursor_left(int16_t count, Window* win);
void wn_cursor_right(int16_t count, Window* win);
// Row and column 1-based; values below 1 count as 1; outside the interior nothing changes.
void wn_goto(int16_t row, int16_t col, Window* win);
// Region rows 1-based inclusive; refused unless 1 <= top <= bottom <= inner height.
void wn_set_region(int16_t top, int16_t bottom, Window* win);
void wn_backspace(int16_t count, Window* win);

void wn_tabs_clear(Window* win);
// A stop at every interior column i with i mod n = 0 (column 0 included), the
// others cleared. n below 1 is refused: the stops stay as they were.
void wn_tabs_every(int16_t n, Window* win);
void wn_tab_set(Window* win);
void wn_tab_clear(Window* win);
void wn_tab_forward(int16_t count, Window* win);
void wn_tab_back(int16_t count, Window* win);

constexpr int16_t WN_SHIFT_DELETE_CHARS = 1;  // wn_shift_chars mode (any other: insert)
constexpr int16_t WN_SHIFT_INSERT_LINES = 1;  // wn_shift_lines mode (any other: delete)
// Inserts or deletes n cells at the cursor within its row, filling with ch.
void wn_shift_chars(int16_t mode, uint8_t ch, int16_t n, Window* win);
// Inserts or deletes n rows at the cursor row within the scrolling region, filling with ch.
void wn_shift_lines(int16_t mode, uint8_t ch, int16_t n, Window* win);
