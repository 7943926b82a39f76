// help_search_options.cpp - the viewer-wide search options and search text.
#include "help/help_search.h"

int16_t search_direction = HLP_SEARCH_FORWARD;
int16_t search_origin = HLP_ORIGIN_CURSOR;
int16_t search_case = HLP_CASE_INSENSITIVE;
char search_text[HLP_NAME_MAX + 1];

// Puts every option back to the value its global starts with and empties the search text, which
// holds up to HLP_NAME_MAX characters plus the terminator.
void hlp_search_reset()
{
    search_direction = HLP_SEARCH_FORWARD;
    search_origin = HLP_ORIGIN_CURSOR;
    search_case = HLP_CASE_INSENSITIVE;
    search_text[0] = '\0';
}

// Only ASCII a to z are raised; every other byte, including code page 437 letters above 7Fh, comes
// back unchanged.
uint8_t hlp_upcase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }
