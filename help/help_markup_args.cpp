// help_markup_args.cpp - reading a command's arguments: the colour names and
// the scan of one argument up to its delimiter.
#include <cstring>
#include <iterator>

#include "help/help_markup.h"

// Colour numbers by name; the index is the number. The lengths are compared
// first: a help file names a colour on most lines, and a length match leaves
// one or two names to compare instead of sixteen.
struct ColourName {
    const char* name;
    size_t length;
};
static constexpr ColourName colour_names[] = {
    {"BLACK", 5},    {"BLUE", 4},          {"GREEN", 5},    {"CYAN", 4},      {"RED", 3},         {"MAGENTA", 7},
    {"BROWN", 5},    {"LIGHTGRAY", 9},     {"DARKGRAY", 8}, {"LIGHTBLUE", 9}, {"LIGHTGREEN", 10}, {"LIGHTCYAN", 9},
    {"LIGHTRED", 8}, {"LIGHTMAGENTA", 12}, {"YELLOW", 6},   {"WHITE", 5},
};

int16_t hlp_colour_index(const char* name)
{
    if (!name || !*name)
        return -1;
    const size_t length = std::strlen(name);
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(colour_names)); i++) {
        const ColourName& c = colour_names[i];
        if (c.length == length && std::memcmp(name, c.name, length) == 0)
            return i;
    }
    return -1;
}

char* hlp_scan_to(char* src, char* dest, char delim, int16_t upper, size_t dest_size)
{
    char* p = src;
    if (dest_size == 0) {
        while (*p && *p != delim) p++;
        return *p ? p + 1 : p;
    }
    char* out = dest;
    char* const out_end = dest + dest_size - 1;
    for (; *p && *p != delim; p++) {
        if (out < out_end)
            *out++ = *p;
    }
    *out = '\0';
    if (upper) {
        for (char* c = dest; c < out; c++)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
    }
    return *p ? p + 1 : p;
}
