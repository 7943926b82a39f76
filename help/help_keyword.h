// help_keyword.h - the help layer's own keyword work while a line is loaded:
// the colour commands written in around each KEYWORD command, and appending
// a Keyword to the document's list.
#pragma once
#include <cstdint>

struct HelpDoc;

// Writes a `ck(ff,bb); in the document's keyword colour in front of every
// back-quote followed by KEYWORD (any case) in line, and a `co(ff,bb); in its
// text colour right after the first semicolon that follows, then looks on
// after that. line is a work area of HLP_LINE_AREA bytes; when the commands
// do not fit, the line is first cut at the last command boundary that leaves
// room (a keyword cut off this way gets no colours, nor do later ones).
void hlp_write_keyword_colours(char* line, const HelpDoc* doc);

// Appends a Keyword to the end of doc's list, with copies of text, target and
// file (file empty or null: none), all four in one block (wn_alloc_zeroed). Returns 1; 0 when the list already holds
// HLP_MAX_KEYWORDS or memory ran out (then nothing was added or kept).
int hlp_add_keyword(HelpDoc* doc, int16_t line, int16_t column, uint16_t command, const char* text, const char* target,
                    const char* file);

// Removes and releases the keywords at the end of the list whose line is
// line (a line that could not be stored takes its keywords with it).
void hlp_drop_keywords_of_line(HelpDoc* doc, int16_t line);

// Releases one keyword record and its strings, which share its block (null
// is allowed).
void hlp_free_keyword(struct Keyword* keyword);
