// help_cmdline.h - kovhelp's command line: the positional arguments, the
// usage text, the rules for the viewer's screen rectangle, picking up the
// word at the calling program's cursor from the screen, and the start-up and
// shut-down of the services the viewer runs on.
//
// kovhelp [filename get_mode search_str sx sy ex ey]
#pragma once
#include <cstdint>
#include <cstdio>

// The file name and the search text from the command line keep at most this
// many characters; longer arguments are cut to it.
constexpr int HLP_ARG_MAX = 40;
// A word picked up from the screen may be this long.
constexpr int HLP_SCREEN_WORD_MAX = 80;

struct HelpArgs {
    bool usage;                            // the first argument begins with "?"
    char filename[HLP_ARG_MAX + 1];        // default "XW_HELP0.HLP"
    int16_t get_mode;                      // not 0: read the word at the caller's cursor
    char search[HLP_SCREEN_WORD_MAX + 1];  // "" = no search
    int16_t sx, sy, ex, ey;                // viewer rectangle, inclusive; default 0, 0, 79, 24
};

// Decimal reading of a numeric argument: leading blanks skipped, an optional
// sign, digits up to the first other character (none: 0), reduced to the low
// 16 bits and read as a signed 16-bit number.
int16_t hlp_read_int16(const char* text);

// Reads argv[1..argc-1] into *args. The four window values are used only
// when all four are given (seven arguments). Never fails: text that is not a
// number reads as 0, over-long texts are cut to HLP_ARG_MAX.
void hlp_parse_args(int argc, const char* const* argv, HelpArgs* args);

// The six usage lines, each ending in a newline.
void hlp_write_usage(FILE* out);
// Prints the usage lines on standard output, without touching the screen,
// and returns the exit status the program ends with after them (0).
int hlp_usage();

// The viewer's screen layout for a requested rectangle.
enum HlpLayout : int {
    HLP_RECT_REJECTED = 0,
    HLP_RECT_WIDE = 1,    // 64 columns or more: buttons along the bottom
    HLP_RECT_NARROW = 2,  // 40 to 63 columns (and 14 rows or more): buttons at the right
};
// Applies the rectangle rules for a screen of columns x rows: an ex (ey)
// equal to the column (row) count is taken as one less, in place; then the
// rectangle is rejected when it is not on the screen, inverted, narrower than
// 40, lower than 10, or narrower than 64 and lower than 14.
HlpLayout hlp_window_rect(int16_t* sx, int16_t* sy, int16_t* ex, int16_t* ey, int columns, int rows);

// Picks up the word at the calling program's cursor (marker bytes at
// 0000:0200-0202) from video memory into out (which holds max + 1 bytes).
// Returns the characters stored, or -1 (out unchanged) when the marker is
// not valid. A marked cursor outside the screen delivers no word (0).
int16_t hlp_read_screen_word(char* out, int16_t max);

// The start-up step of get_mode: when it is not 0, the word at the caller's
// cursor (up to HLP_SCREEN_WORD_MAX characters) replaces the search text,
// even when the cell holds no word (the search text is then empty); without
// a valid marker the command-line search text stays. Returns 1 when a word
// was picked up, which makes the viewer follow it at once, else 0.
int hlp_take_screen_word(HelpArgs* args);

// Start-up of the services the viewer runs on, once the virtual PC is up,
// in the order the viewer relies on: the console recorded, the fast timer
// tick (divisor 13107, about 91 ticks a second), the mouse driver reset and
// confined to the screen, the hardware cursor hidden with its place kept, the
// mouse pointer shown.
void hlp_start_services();
// Shut-down in reverse: pointer hidden, mouse driver reset, standard tick
// rate back, hardware cursor back where it was.
void hlp_stop_services();
