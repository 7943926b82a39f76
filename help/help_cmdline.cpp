// help_cmdline.cpp - reading kovhelp's command line, the usage text, the
// viewer rectangle rules, the word pick-up from the caller's screen, and the
// start-up and shut-down around the viewer.
#include "help/help_cmdline.h"

#include <cstring>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_timer.h"
#include "pc/pc_memory.h"
#include "window/window.h"

int16_t hlp_read_int16(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint16_t value = 0;  // arithmetic modulo 2^16: only the low 16 bits count
    for (; *p >= '0' && *p <= '9'; p++) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    // With "70000" the digits leave 4464 (70000 - 65536); with "-1" the value 1 becomes 65535,
    // which the cast below reads as -1.
    if (negative)
        value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

// to must hold max + 1 bytes: strncpy leaves no terminator when from has max characters or more,
// so to[max] is set by hand; shorter texts are padded with zeros.
static void copy_cut(char* to, const char* from, int max)
{
    std::strncpy(to, from, static_cast<size_t>(max));
    to[max] = '\0';
}

void hlp_parse_args(int argc, const char* const* argv, HelpArgs* args)
{
    // Zeroing first leaves usage false, get_mode 0 and search empty for every argument not given.
    std::memset(args, 0, sizeof *args);
    copy_cut(args->filename, "XW_HELP0.HLP", HLP_ARG_MAX);
    args->sx = 0;
    args->sy = 0;
    args->ex = 79;
    args->ey = 24;

    if (argc > 1) {
        // A first argument beginning with "?" is still copied as the file name.
        args->usage = argv[1][0] == '?';
        copy_cut(args->filename, argv[1], HLP_ARG_MAX);
    }
    if (argc > 2)
        args->get_mode = hlp_read_int16(argv[2]);
    // Only an argument of exactly "0" means no search; the search text keeps at most HLP_ARG_MAX
    // characters here, though the buffer holds a longer screen word.
    if (argc > 3 && std::strcmp(argv[3], "0") != 0)
        copy_cut(args->search, argv[3], HLP_ARG_MAX);
    // With five to seven arguments the window values given are ignored and the defaults stay.
    if (argc > 7) {
        args->sx = hlp_read_int16(argv[4]);
        args->sy = hlp_read_int16(argv[5]);
        args->ex = hlp_read_int16(argv[6]);
        args->ey = hlp_read_int16(argv[7]);
    }
}

void hlp_write_usage(FILE* out)
{
    std::fputs(
        "Invalid arguments - usage: kovhelp [filename get_mode search_str sx sy ex ey]\n"
        "where sx-ey are optional parameters specifying a window\n"
        "where the width must be 64 or greater if the heigth is less\n"
        "than 14, and the minimum width is 40, the minimum heigth is 10,\n"
        "and get_mode is 1 if the screen should be read for a keyword,\n"
        "otherwise the search_str is used.  Use a search_str of 0 for no search.\n",
        out);
}

int hlp_usage()
{
    hlp_write_usage(stdout);
    std::fflush(stdout);
    return 0;
}

HlpLayout hlp_window_rect(int16_t* sx, int16_t* sy, int16_t* ex, int16_t* ey, int columns, int rows)
{
    // An ex of 80 on an 80-column screen becomes 79, so 0,0,80,25 is the full screen.
    if (*ex == columns)
        *ex = static_cast<int16_t>(*ex - 1);
    if (*ey == rows)
        *ey = static_cast<int16_t>(*ey - 1);
    int width = *ex - *sx + 1;
    int height = *ey - *sy + 1;
    if (*sx < 0 || *sy < 0 || *ex >= columns || *ey >= rows || *ex < *sx || *ey < *sy)
        return HLP_RECT_REJECTED;
    // 0,0,49,11 (50 x 12) is rejected for being under 64 wide and under 14 high; 0,0,79,24 (80 x
    // 25) gives the wide layout.
    if (width < 40 || height < 10 || (width < 64 && height < 14))
        return HLP_RECT_REJECTED;
    return width >= 64 ? HLP_RECT_WIDE : HLP_RECT_NARROW;
}

static bool is_blank(uint8_t c) { return c == ' ' || (c >= 9 && c <= 13); }

static bool is_word_char(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

int16_t hlp_read_screen_word(char* out, int16_t max)
{
    const uint8_t* marker = pc_mem(0, PC_OFF_MARKER);
    // Marker bytes: [0] the column, [1] the row, [2] must be 1 for the marker to count.
    if (marker[2] != 1)
        return -1;
    int col = marker[0], row = marker[1];

    out[0] = '\0';
    // The caller's screen rows are 160 bytes apart (80 cells). A marked cell
    // off the screen holds no word.
    constexpr int row_cells = 80;
    int screen_cells = row_cells * con_rows;
    // From here out is already empty, so every return of 0 leaves an empty search text.
    if (con_video == nullptr || col >= row_cells || row >= con_rows)
        return 0;
    const uint8_t* video = con_video;
    int cell = row * row_cells + col;

    // Left to the start of the word: only white space (or column 0) stops the
    // scan, so other characters before a word become its start.
    while (!is_blank(video[2 * cell]) && col > 0) {
        cell--;
        col--;
    }
    // When the marked cell itself is blank, the scan does not move and the word is read from the
    // next cell.
    if (is_blank(video[2 * cell]))
        cell++;

    int n = 0;
    // For "a.foo" at column 0 with the marker on "f", the scan reaches column 0 and the word read
    // is "a", cut at the ".".
    while (n < max && cell < screen_cells && is_word_char(video[2 * cell])) {
        out[n++] = static_cast<char>(video[2 * cell]);
        cell++;
    }
    out[n] = '\0';
    return static_cast<int16_t>(n);
}

int hlp_take_screen_word(HelpArgs* args)
{
    if (args->get_mode == 0)
        return 0;
    // A return of 0 (cell with no word) still leaves search emptied; -1 leaves it as given.
    return hlp_read_screen_word(args->search, HLP_SCREEN_WORD_MAX) > 0 ? 1 : 0;
}

void hlp_start_services()
{
    con_init();
    tmr_install(13107);
    mou_init();
    wn_cursor_hide();
    mou_show();
}

void hlp_stop_services()
{
    mou_hide();
    mou_term();
    tmr_remove();
    wn_cursor_restore();
}
