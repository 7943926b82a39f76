// help_markup.cpp - the line processor: walks a line, applies each back-quote
// command and writes the ordinary characters into the window.
#include <algorithm>
#include <cstring>

#include "console/console_timer.h"
#include "help/help_cmdline.h"
#include "help/help_doc.h"
#include "help/help_keyword.h"
#include "help/help_markup.h"
#include "help/help_markup_text.h"
#include "window/window.h"
#include "window/window_vga.h"

namespace {

// One pass over one line.
struct MarkupRun {
    int16_t line_index;
    int16_t first_col;
    uint8_t base_colour;
    bool play;
    bool loading;
    HelpDoc* doc;
    Window* win;
    int16_t display_index;    // displayed characters counted so far on this line
    bool first_char_pending;  // CK: the next character written takes the first-character colour
};

// One argument: its text (a line holds at most HLP_LINE_AREA bytes, so any
// argument fits) and where scanning goes on.
struct Arg {
    char text[HLP_LINE_AREA];
    char* next;
    bool delimited;  // the delimiter was there (else the argument ran to the line's end)
};

char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// hlp_scan_to for one argument, kept here so that the compiler can fit it
// into each command: every line of a help file passes through here while it
// is loaded, most with a command or two.
Arg scan(char* from, char delim, bool upper)
{
    Arg arg;
    char* out = arg.text;
    char* const out_end = arg.text + sizeof arg.text - 1;
    char* p = from;
    for (; *p && *p != delim; p++) {
        if (out < out_end)
            *out++ = upper ? upper_case(*p) : *p;
    }
    *out = '\0';
    arg.delimited = *p != '\0';
    arg.next = *p ? p + 1 : p;
    return arg;
}

// Just past the next delim, or the end of the text when there is none.
char* skip_past(char* p, char delim)
{
    while (*p && *p != delim) p++;
    return *p ? p + 1 : p;
}

// After the closing parenthesis the semicolon belongs to the command too.
char* past_semicolon(char* p) { return *p == ';' ? p + 1 : p; }

uint8_t colour_byte(int16_t fg, int16_t bg) { return static_cast<uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F)); }

// A CO or CK number reduced into 0..15, negative numbers included.
int16_t colour_number(const char* text) { return static_cast<int16_t>(hlp_read_int16(text) & 0x0F); }

void put_char(MarkupRun& run, char c)
{
    Window* win = run.win;
    const int16_t text_width = static_cast<int16_t>(win->width - ((win->flags & WN_BORDER) ? 2 : 0));
    if (run.display_index >= run.first_col && win->cur_x < text_width) {
        const int16_t x = win->cur_x;
        const int16_t y = win->cur_y;
        const uint16_t flags = win->flags;
        win->flags &= static_cast<uint16_t>(~WN_ADVANCE);  // no wrap or scroll at the last column
        if (run.first_char_pending) {
            wn_state_push(win->attr);
            win->attr = run.doc->first_char_colour;
            wn_putc(static_cast<uint8_t>(c), win);
            win->attr = wn_state_pop();
            run.first_char_pending = false;
        } else {
            wn_putc(static_cast<uint8_t>(c), win);
        }
        win->flags = flags;
        win->cur_x = static_cast<int16_t>(x + 1);
        win->cur_y = y;
    }
    run.display_index++;
}

// A run of ordinary characters: the ones before the first display column
// are only counted.
void put_text(MarkupRun& run, const char* text, size_t length)
{
    const size_t hidden = run.display_index >= run.first_col
                              ? 0
                              : std::min(length, static_cast<size_t>(run.first_col - run.display_index));
    run.display_index = static_cast<int16_t>(run.display_index + hidden);
    for (size_t i = hidden; i < length; i++) put_char(run, text[i]);
}

// The COLOR family: (fg,bg) colour names, or () for the text colour.
char* colour_by_name(MarkupRun& run, const char* name, char* args)
{
    HelpDoc* doc = run.doc;
    uint8_t colour;
    char* end;
    if (*args == ')') {
        colour = doc->text_colour;
        end = args + 1;
    } else {
        Arg fg = scan(args, ',', true);
        Arg bg = scan(fg.next, ')', true);
        int16_t f = hlp_colour_index(fg.text);
        int16_t b = hlp_colour_index(bg.text);
        if (f < 0)
            f = run.base_colour & 0x0F;
        if (b < 0)
            b = run.base_colour >> 4;
        colour = colour_byte(f, b);
        end = bg.next;
    }
    if (std::strcmp(name, "COLOR") == 0) {
        run.win->attr = colour;
    } else if (std::strcmp(name, "COLOR_DEFAULT") == 0) {
        doc->text_colour = colour;
        run.win->attr = colour;
    } else if (std::strcmp(name, "COLOR_FIRST_CHAR") == 0) {
        doc->first_char_colour = colour;
    } else if (std::strcmp(name, "COLOR_HILITE") == 0) {
        doc->selected_colour = colour;
    } else {
        doc->keyword_colour = colour;
    }
    return past_semicolon(end);
}

// CO and CK: (f,b) decimal numbers or "?", or () for the text colour.
char* colour_by_number(MarkupRun& run, bool first_char, char* args)
{
    char* end;
    if (*args == ')') {
        run.win->attr = run.doc->text_colour;
        end = args + 1;
    } else {
        // The numbers are read where they stand: a number ends at the first
        // character that is not a digit, and both delimiters are such.
        // (Every keyword brings two of these commands, so they are many.)
        char* fg = args;
        char* bg = skip_past(fg, ',');
        end = skip_past(bg, ')');
        const int16_t f = *fg == '?' ? (run.base_colour & 0x0F) : colour_number(fg);
        const int16_t b = *bg == '?' ? (run.base_colour >> 4) : colour_number(bg);
        run.win->attr = colour_byte(f, b);
    }
    if (first_char)
        run.first_char_pending = true;
    return past_semicolon(end);
}

char* sound(MarkupRun& run, char* args)
{
    Arg frequency = scan(args, ',', false);
    Arg duration = scan(frequency.next, ')', false);
    if (run.play && !run.loading) {
        const int16_t hz = hlp_read_int16(frequency.text);
        const int16_t ticks = hlp_read_int16(duration.text);
        if (hz > 18)  // lower frequencies make no sound
            snd_tone(static_cast<uint16_t>(hz), static_cast<uint16_t>(ticks > 0 ? ticks : 0));
    }
    return past_semicolon(duration.next);
}

char* font(MarkupRun& run, char* args)
{
    Arg file = scan(args, ',', true);
    char* mode_start = file.next;
    Arg mode = scan(mode_start, ')', false);
    if (run.loading && std::strcmp(mode.text, "?") != 0) {
        hlp_load_font(file.text, mode.text[0] == '0' ? 0 : 1);
        // The mode's last character becomes "?": the font loads once per file.
        char* mode_end = mode.delimited ? mode.next - 1 : mode.next;
        if (mode_end > mode_start)
            mode_end[-1] = '?';
    }
    return past_semicolon(mode.next);
}

// KEYWORD(text,target), (text,[file]target) or (text,{command}target).
// While loading the command is replaced by its text, which is then processed
// as ordinary text; at drawing time no KEYWORD command is left to show.
char* keyword(MarkupRun& run, char* command_start, char* args)
{
    Arg text = scan(args, ',', false);
    char* p = text.next;
    Arg file;
    file.text[0] = '\0';
    uint16_t is_command = 0;
    if (*p == '[') {
        file = scan(p + 1, ']', false);
        p = file.next;
    } else if (*p == '{') {
        file = scan(p + 1, '}', false);
        p = file.next;
        is_command = 1;
    }
    Arg target = scan(p, ')', false);
    char* end = past_semicolon(target.next);
    if (!run.loading)
        return end;

    hlp_add_keyword(run.doc, run.line_index, run.display_index, is_command, text.text, target.text, file.text);
    // The text is shorter than the command it stood in, so the line shrinks.
    const size_t text_length = std::strlen(text.text);
    std::memcpy(command_start, text.text, text_length);
    std::memmove(command_start + text_length, end, std::strlen(end) + 1);
    return command_start;
}

// Applies the command whose back-quote is at p; returns where the walk goes on.
char* apply_command(MarkupRun& run, char* p)
{
    char* open = p + 1;
    while (*open && *open != '(') open++;
    if (!*open)
        return open;  // no "(" on the line: the rest is the name, hidden
    char* args = open + 1;
    // The name in capitals. No command name is longer than 16 characters;
    // a longer name keeps 17, enough to match none of them (and to keep a
    // COLOR prefix).
    char n[18];
    const size_t length = std::min(static_cast<size_t>(open - (p + 1)), sizeof n - 1);
    for (size_t i = 0; i < length; i++) n[i] = upper_case(p[1 + i]);
    n[length] = '\0';

    if (std::strncmp(n, "COLOR", 5) == 0)
        return colour_by_name(run, n, args);
    if (std::strcmp(n, "CO") == 0)
        return colour_by_number(run, false, args);
    if (std::strcmp(n, "CK") == 0)
        return colour_by_number(run, true, args);
    if (std::strcmp(n, "SOUND") == 0)
        return sound(run, args);
    if (std::strcmp(n, "FONT") == 0)
        return font(run, args);
    if (std::strcmp(n, "KEYWORD") == 0)
        return keyword(run, p, args);

    if (std::strcmp(n, "DELAY") == 0) {
        Arg count = scan(args, ')', false);
        tmr_delay(hlp_read_int16(count.text));
        return past_semicolon(count.next);
    }
    if (std::strcmp(n, "DOS") == 0) {
        Arg command = scan(args, ')', false);
        hlp_run_command(run.doc, command.text);
        return past_semicolon(command.next);
    }
    if (std::strcmp(n, "BLINK") == 0) {
        Arg flag = scan(args, ')', false);
        vid_set_blink(flag.text[0] != '0');
        return past_semicolon(flag.next);
    }
    if (std::strcmp(n, "TAB") == 0) {
        Arg digit = scan(args, ')', false);
        if (digit.text[0] >= '1' && digit.text[0] <= '9')  // any other width leaves it as it is
            run.doc->tab_width = static_cast<int16_t>(digit.text[0] - '0');
        return past_semicolon(digit.next);
    }
    // Not a command: only the back-quote, the name and "(" disappear.
    return args;
}

}  // namespace

int hlp_markup_line(char* line, int16_t line_index, int16_t first_col, uint8_t base_colour, int16_t play,
                    int16_t loading, HelpDoc* doc, Window* win)
{
    if (!line || !doc || !std::strchr(line, HLP_COMMAND_MARK))
        return 0;
    Window scratch{};  // while loading without a window: attributes only, no cells
    MarkupRun run{line_index, first_col, base_colour, play != 0, loading != 0, doc, win ? win : &scratch, 0, false};
    if (run.loading)
        hlp_write_keyword_colours(line, doc);

    char* p = line;
    while (*p) {
        if (*p == HLP_COMMAND_MARK) {
            p = apply_command(run, p);
            continue;
        }
        const char* mark = std::strchr(p, HLP_COMMAND_MARK);
        const size_t length = mark ? static_cast<size_t>(mark - p) : std::strlen(p);
        put_text(run, p, length);
        p += length;
    }
    return 1;
}
