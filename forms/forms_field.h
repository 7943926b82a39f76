// forms_field.h - the masked field editor: one line of text edited through a
// template and a picture, and the merge, display and clean-up routines that
// text field controls share with it.
//
// picture: position by position what may be typed; a blank marks a literal
//          position (shows the template's character, skipped by the cursor).
//          Its length P (at most FLD_MAX_LENGTH) is the field's length.
// templ:   what is shown where the value has no character: placeholders at
//          editable positions, the literal characters elsewhere. At least P
//          characters; where it has a blank the cell is drawn in the window's
//          own colour.
// value:   the text edited; laid into the template on entry, the edited
//          buffer copied back on exit, so it needs room for P + 1 characters.
#pragma once
#include <cstdint>

#include "window/window.h"

// The working buffer holds 256 characters, so a field has at most 255 positions.
constexpr int16_t FLD_MAX_LENGTH = 255;

// Options.
constexpr uint16_t FLD_STRIP = 0x01;          // on exit remove every character equal to the template's
constexpr uint16_t FLD_TRIM = 0x02;           // on exit cut trailing (FLD_RIGHT: leading) template characters
constexpr uint16_t FLD_CAPITALIZE = 0x04;     // capitalise every word before each display
constexpr uint16_t FLD_INDICATORS = 0x08;     // scroll indicators left and right of the field
constexpr uint16_t FLD_VALIDATE = 0x10;       // call the validator after each accepted character
constexpr uint16_t FLD_RIGHT = 0x20;          // characters enter at the right and push the others left
constexpr uint16_t FLD_AUTO_EXIT = 0x40;      // end with 13 once the last position is typed into
constexpr uint16_t FLD_CLEAR_ON_TYPE = 0x80;  // a character typed before any command key clears the field first

// Phases passed to the edit hook.
constexpr int16_t FLD_PHASE_START = 0, FLD_PHASE_INPUT = 1, FLD_PHASE_END = 2;

// The edit hook: called at the start, after each wait for input and at the
// end. It may change the buffer (keeping its length) and *event_kind; setting
// *event_kind to 0 makes the editor treat the input as the key in kbd_key.
using FldEditHook = void (*)(char* buffer, const char* picture, const char* templ, int16_t cursor, int16_t fill,
                             int16_t phase, uint8_t* event_kind, Window* win);
// The validator: called after a character was placed, under FLD_VALIDATE;
// returning 0 rejects the character.
using FldValidator = int (*)(char* buffer, const char* picture, const char* templ, int16_t cursor, int16_t fill,
                             Window* win);

// Exit code of fld_edit for a mouse press outside the field.
constexpr int16_t FLD_EXIT_PRESS = -1;

// Edits value at the window's cursor, showing width cells (the field scrolls
// within them). Returns the key that ended the edit (9 Tab, 13 Enter, 27 Esc,
// 0x148 Up, 0x149 PgUp, 0x150 Down, 0x151 PgDn), 13 for an automatic exit, or
// -1 for a press outside the field. Esc leaves value unchanged; every other
// exit stores the edited text. Key codes of 0x100 and above with no meaning
// in the editor are ignored. A picture longer than FLD_MAX_LENGTH is used up
// to that length; an empty picture returns at the first exit key.
int16_t fld_edit(char* value, const char* templ, const char* picture, uint8_t colour, uint16_t options, int16_t width,
                 Window* win);
// fld_edit over the whole picture length, with FLD_STRIP when strip is non-zero.
int16_t fld_edit_here(char* value, const char* templ, const char* picture, uint8_t colour, int16_t strip, Window* win);
// Install a hook; null removes it.
void fld_set_hook(FldEditHook hook);
void fld_set_validator(FldValidator validator);
// Both hooks removed (for tests).
void fld_reset();

// Shows text from position offset in width cells from window position (col,
// row) in colour, continuing with the template where the text ends; cells
// whose template character is a blank take the window's own colour. With
// indicators, the cell left of the field shows 0x11 when offset > 0 and the
// cell after the shown text 0x10 when the text (less trailing template
// characters) is longer than width; else blanks. The window colour is kept.
void fld_show(int16_t col, int16_t row, uint8_t colour, const char* text, const char* templ, int16_t offset,
              int16_t width, int16_t indicators, Window* win);

// Lays value into the template by the picture into out (P + 1 bytes): at a
// literal position where the value's next character differs, the template
// character; else the value's next character. Returns the number of positions
// output before the value ran out. A value longer than the field is cut.
int16_t fld_merge(const char* value, const char* templ, const char* picture, char* out);
// As fld_merge, aligned to the right end of the field.
void fld_merge_right(const char* value, const char* templ, const char* picture, char* out);

// Clean-up on exit. Each works in place.
void fld_trim_trailing(char* buffer, const char* templ);   // cut trailing template characters
void fld_trim_leading(char* buffer, const char* templ);    // remove leading template characters
void fld_strip_template(char* buffer, const char* templ);  // remove every template character
// The text's length less its trailing template characters.
int16_t fld_used_length(const char* text, const char* templ);

// Non-zero when picture character pic accepts *ch; converts *ch's case for 'U' and 'L'.
int fld_accepts(char* ch, char pic);

// Literal-preserving buffer routines (buffer and picture of the same length).
// Keeps only the characters at editable positions; returns the number of literal positions.
int16_t fld_compact(char* buffer, const char* picture);
// Spreads compact characters over the editable positions, template characters at the others.
void fld_expand(char* buffer, const char* templ, const char* picture);
// From d on, the editable characters move one editable position right (the last is lost).
void fld_insert_slot(char* buffer, const char* templ, const char* picture, int16_t d);
// Removes the character at d; the following editable ones move left, the
// last editable position shows its template character.
void fld_delete_at(char* buffer, const char* templ, const char* picture, int16_t d);
// Right-justified entry: all editable characters move one editable position left (the first is lost).
void fld_push_left(char* buffer, const char* templ, const char* picture, int16_t d);
// Right-justified delete: the editable characters before d move one right, the one at d is lost.
void fld_delete_right(char* buffer, const char* templ, const char* picture, int16_t d);
// Upper-cases the first letter of each word, lower-cases the rest.
void fld_capitalize(char* buffer, const char* templ);
