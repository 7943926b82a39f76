// help_markup_args.cpp - reading a command's arguments: the colour names and
// the scan of one argument up to its delimiter.
#include <cstring>

#include "help/help_markup.h"

// Colour numbers by name; the index is the number. Ends with an empty entry.
static const char* const colour_names[] = {
    "BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",       "MAGENTA",
    "BROWN",    "LIGHTGRAY", "DARKGRAY",   "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN",
    "LIGHTRED", "LIGHTMAGENTA", "YELLOW",  "WHITE",     "",
};

int16_t hlp_colour_index(const char* name)
{
    if (!name || !*name)
        return -1;
    for (int16_t i = 0; *colour_names[i]; i++)
        if (std::strcmp(name, colour_names[i]) == 0)
            return i;
    return -1;
}

char* hlp_scan_to(char* src, char* dest, char delim, int16_t upper, size_t dest_size)
{
    size_t n = 0;
    char* p = src;
    for (; *p && *p != delim; p++) {
        if (n + 1 < dest_size) {
            char c = *p;
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            dest[n++] = c;
        }
    }
    if (dest_size > 0)
        dest[n] = '\0';
    return *p ? p + 1 : p;
}
