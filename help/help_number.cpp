// help_number.cpp - the viewer's four-character status numbers.
#include "help/help_number.h"

static char number_text[5];

const char* hlp_format_number(int n)
{
    if (n < 0 || n >= 10000)
        return nullptr;
    number_text[4] = '\0';
    int pos = 3;
    // Digits fill from the right: 42 writes "42" at indexes 3 and 2, then the blank loop fills 1
    // and 0, giving "  42".
    for (; n > 0; n /= 10) number_text[pos--] = static_cast<char>('0' + n % 10);
    for (; pos >= 0; pos--) number_text[pos] = ' ';
    return number_text;
}
