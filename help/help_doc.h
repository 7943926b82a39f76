// help_doc.h - the loaded help document: the document record HelpDoc, the
// keyword record Keyword, finding and opening a help file, reading it line by
// line into memory with the page fill, and releasing it again.
//
// A HelpDoc lives for the whole viewer run. Each document view fills its
// lines, attribute table and keyword list (hlp_open_document, then
// hlp_load_document) and empties them at its end (hlp_free_document).
#pragma once
#include <cstdint>

struct Window;
struct HlpReadLine;

// Longest file name and search text a HelpDoc keeps.
constexpr int HLP_NAME_MAX = 40;
// Longest line stored from a help file; longer lines go on in the next one.
constexpr int16_t HLP_LINE_MAX = 255;
// Size of every line work area (a line, its terminator, and room for the
// colour commands written in at load time up to this size).
constexpr int HLP_LINE_AREA = 256;
// The line and keyword counts are 16-bit: a document stops growing here.
constexpr int16_t HLP_MAX_LINES = 32767;
constexpr int16_t HLP_MAX_KEYWORDS = 32767;

// Colours a HelpDoc starts with.
constexpr uint8_t HLP_KEYWORD_COLOUR = 0x1E;     // yellow on blue
constexpr uint8_t HLP_SELECTED_COLOUR = 0x71;    // blue on light grey
constexpr uint8_t HLP_TEXT_COLOUR = 0x17;        // light grey on blue
constexpr uint8_t HLP_FIRST_CHAR_COLOUR = 0x1B;  // light cyan on blue

// One hypertext keyword of the loaded document, in a doubly linked list in
// document order (by line, then column). The three strings are owned by the
// document; file is null when the keyword names no file or command.
struct Keyword {
    int16_t line;      // index of the line that shows the keyword
    int16_t column;    // display column of its first character on that line
    uint16_t command;  // 1: following it runs file as a command; 0: it jumps
    char* target;      // text to look for when it is followed (may be empty)
    char* text;        // the text shown
    char* file;        // help file to open, or the command line; may be null
    Keyword* prev;
    Keyword* next;
};

struct HelpDoc {
    uint8_t keyword_colour;     // keyword text
    uint8_t selected_colour;    // the keyword under the cursor
    uint8_t text_colour;        // ordinary text
    uint8_t first_char_colour;  // a keyword's first character
    int16_t line_count;         // stored lines, page fill included
    char** lines;               // line_count zero-terminated lines
    uint8_t* line_attrs;        // attribute at the start of each line; 0 = the base colour
    Keyword* first_keyword;     // null when there are none
    Keyword* last_keyword;
    int16_t keyword_count;
    int16_t tab_width;       // for hlp_expand_line; kept across files
    int16_t start_left_col;  // where the next document opens
    int16_t start_cursor_col;
    int16_t start_top_line;
    int16_t start_cursor_row;
    uint16_t auto_follow;  // not 0: follow the keyword under the cursor at once
    Window* text_window;   // the viewer frame
    char file_name[HLP_NAME_MAX + 1];
    char search_text[HLP_NAME_MAX + 1];
    // 1 while the loaded file may run commands (the DOS markup command and
    // command keywords): it is owned by the user running the viewer or by
    // root, and neither its group nor others may write it. A help file is a
    // document; opening one that someone else can change must not run their
    // commands. Set by hlp_open_document.
    uint16_t commands_allowed;
    // The blocks the loaded lines are stored in (help_line_store.h); null
    // when no document is loaded.
    void* line_blocks;
};

// Clears *doc and gives it the start values: the four colours above, tab
// width 2, no document, file name and search text copied (cut to 40
// characters; null counts as empty). Never fails.
void hlp_init_document(HelpDoc* doc, const char* file_name, const char* search_text);

// Reads the next line from the open file handle into line (which holds
// max + 1 bytes) through the reader's buffer: the characters up to
// the next line feed (not stored) or up to max of them, then a terminator.
// Carriage returns are dropped and a NUL byte is read as a blank (as the PC
// shows it). A file whose reading is UTF-8 (help_reader.h) has each
// character turned into its PC character, counted as one towards max, so a
// long line is never split inside a character. Returns 1 when a line ended;
// 0 when the file has no more data (a Ctrl-Z ends it as well, and a read
// error counts as the end), with what was read before the end left in line.
// After a 0 the buffer is empty again for the next file.
int hlp_read_line(int handle, char* line, int16_t max);

// Finds and opens the help file named in doc->file_name: as named, relative
// to the current directory; when it does not exist there and "KOVHELP" is
// set, in that directory (joined with one "/"); then, for a bare name, where
// kovhelp's manual is installed (hlp_locate_file); in each directory a name
// that does not exist as written is also looked up regardless of case.
// Sets doc->commands_allowed for the file found. Returns the open handle,
// or -1 when no file can be opened: then the speaker sounds 512 Hz for 2
// fast ticks and the view is to end.
int hlp_open_document(HelpDoc* doc);

// Reads the open file to its end into doc (which must hold no document),
// with page_rows rows to a page, closes the handle, and stores the widest
// display width in *widest (may be null). Lines pass through hlp_expand_line
// and hlp_markup_line (loading), which may change doc's colours, tab width
// and keyword list and doc->text_window's attribute (a null window stands in
// for a scratch one). The base colour is doc->text_colour. Returns 1; or 0
// when the line tables could not be taken or grown: then everything loaded is
// released again (as hlp_free_document) and the view is to end. A line that
// gets no memory is left out; the page fill stops at the first fill line
// that gets none. At HLP_MAX_LINES lines the rest of the file is not stored.
// The file is first read once to choose its reading (hlp_reader_choose).
int hlp_load_document(HelpDoc* doc, int handle, int16_t page_rows, int16_t* widest);

// What a reader of a help file's source (the checker for help authors) is
// told while hlp_load_document_watched loads it. Either function may be null.
struct HlpLoadWatch {
    void* context;
    // Every line as read, before tabs, markup and the form-feed copies, with
    // the reader's account of it (help_reader.h); index is the document
    // line it becomes (the first copy of a form-feed line).
    void (*line_read)(void* context, int16_t index, const char* line, const HlpReadLine* read);
    // The document reached HLP_MAX_LINES lines with more of the file left.
    void (*too_long)(void* context);
};

// hlp_load_document, telling watch what it reads. Its file reading (how the
// file is read, split and stored) is exactly hlp_load_document's.
int hlp_load_document_watched(HelpDoc* doc, int handle, int16_t page_rows, int16_t* widest, const HlpLoadWatch& watch);

// Releases every line, both tables, every keyword and its strings; leaves no
// lines, an empty keyword list (first keyword null, count 0), and hides the
// hardware cursor. Safe on a document that holds nothing.
void hlp_free_document(HelpDoc* doc);

// Back to the start state of the help layer's own globals (the line
// reader's buffer, the repaint flag, the search options) and of the layers
// below (forms_reset). For tests; call after the virtual PC started.
void hlp_reset();
