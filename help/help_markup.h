// help_markup.h - the help file's in-line markup: the line processor that
// applies the back-quote commands while a line is loaded and every time it
// is drawn, the tab expansion and width measurement run on every line as it
// is loaded, colour names, argument scanning, font loading, and running a
// command line from a help file.
//
// A command is  `NAME(arguments);  : a back-quote, a name (any case), an
// opening parenthesis, arguments separated by commas, a closing parenthesis
// and a semicolon. The commands are COLOR (and every name beginning with
// COLOR), CO, CK, SOUND, DELAY, DOS, FONT, BLINK, TAB and KEYWORD.
#pragma once
#include <cstddef>
#include <cstdint>

struct HelpDoc;
struct Window;

// Set whenever a command line has run through the command interpreter: the
// viewer then restores its frame and draws the page again, and clears it.
extern uint16_t repaint_pending;

// Runs one line through the markup processor. Returns 0 at once when the line
// holds no back-quote (nothing was done; the caller draws the line itself),
// else 1 after handling the whole line.
//
// Ordinary characters are counted from display index 0; the ones whose index
// is at least first_col are written into win at its cursor in its current
// attribute while the cursor column is inside the text width, the cursor
// column going up by one each. base_colour stands in for colour names that
// are not known and for "?". With play set, SOUND commands start their tone.
//
// With loading set, line must point to a work area of HLP_LINE_AREA bytes:
// the processor first writes a `ck(..); before and a `co(..); after each
// KEYWORD command in the document's keyword and text colours, then rewrites
// each KEYWORD command to its text and appends its Keyword to doc (with
// line_index as its line). When the line would outgrow the work area, it is
// cut at a command boundary first. FONT loads its font and marks the line so
// that it does not load again. A keyword that gets no memory, or one past
// HLP_MAX_KEYWORDS, still shows its text but is not added. Without loading
// the line is only read. win may be null while loading (nothing is written).
// DOS runs only when doc->commands_allowed is set.
int hlp_markup_line(char* line, int16_t line_index, int16_t first_col, uint8_t base_colour, int16_t play,
                    int16_t loading, HelpDoc* doc, Window* win);

// Expands the tabs of line (to the next multiple of tab_width, counted on the
// expanded text; a width below 1 counts as 1) and drops the trailing white
// space (blanks and 9 to 13), in place: line must point to a work area of
// HLP_LINE_AREA bytes. Stores in *width (may be null) the display width: the
// expanded length without the commands, a keyword's text counting as shown.
// A line that would outgrow the work area is cut there, before any tab or
// command that does not fit whole. Returns the expanded length.
int16_t hlp_expand_line(char* line, int16_t* width, int16_t tab_width);

// The colour number (0 to 15) of an upper-case colour name such as "YELLOW";
// -1 for an empty name, a null one, or one not in the table.
int16_t hlp_colour_index(const char* name);

// Copies from src up to, not including, delim or the end of the text into
// dest (at most dest_size - 1 characters, then a terminator; nothing when
// dest_size is 0), upper-casing the letters a-z when upper is set. Returns
// the position just after delim, or the end of the text when delim is
// missing. A longer argument is cut in dest, never written past it.
char* hlp_scan_to(char* src, char* dest, char delim, int16_t upper, size_t dest_size);

// Loads the font file name (256 glyphs of one height) into character
// generator block 0 or 1 and selects blocks 0 and 1. A name that does not
// exist as written is also looked up regardless of case. Does nothing when
// the 8192-byte buffer cannot be taken or the file cannot be read as a font.
void hlp_load_font(const char* name, int16_t block);

// Runs a command line from the loaded help file (the DOS markup command and
// command keywords) through the command interpreter, as written, with the
// terminal handed back meanwhile, and sets repaint_pending. Returns 1 when
// the command ran (whatever its exit status); 0 when it was skipped because
// doc->commands_allowed is not set (nothing changes), or when the
// interpreter could not be started (the repaint is requested all the same).
int hlp_run_command(const HelpDoc* doc, const char* line);
