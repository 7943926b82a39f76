// lookup_strim.cpp: trailing-blank removal. Only the blank itself counts:
// tabs and other white space are data in the callsign database.
#include "lookup/lookup_strim.h"

#include <cstring>

namespace lookup {

char* strim(char* s)
{
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') --n;
    s[n] = '\0';
    return s;
}

}  // namespace lookup
