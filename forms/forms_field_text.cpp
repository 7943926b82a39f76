// forms_field_text.cpp - the field editor's text routines: merging a value
// into its template, the character classes of the picture, clean-up on exit,
// capitalisation, and the moves that keep literal positions in place.
//
// All work on at most FLD_MAX_LENGTH positions; a picture's length is its
// string length up to that limit.
#include <cstring>

#include "forms/forms_field.h"

static int picture_length(const char* picture)
{
    size_t n = std::strlen(picture);
    return static_cast<int>(n > static_cast<size_t>(FLD_MAX_LENGTH) ? FLD_MAX_LENGTH : n);
}

// No bounds check: callers pass indices below picture_length.
static bool is_literal(const char* picture, int i) { return picture[i] == ' '; }

// A literal position whose template character differs from the value's next character gets the
// template character without using up the value, while a matching literal uses it, so values with
// or without literals merge alike. Value "1234" or "12-34" into picture "##-##", template "__-__"
// both give "12-34" and return 5.
int16_t fld_merge(const char* value, const char* templ, const char* picture, char* out)
{
    int p = picture_length(picture);
    int t = static_cast<int>(std::strlen(templ));
    int i = 0, v = 0, filled = -1;
    for (; i < p; i++) {
        if (value[v] == '\0') {
            filled = i;
            // The rest of the template, up to the field's length.
            for (; i < p && i < t; i++) out[i] = templ[i];
            break;
        }
        if (is_literal(picture, i) && i < t && templ[i] != value[v]) {
            out[i] = templ[i];
            continue;
        }
        out[i] = value[v++];
    }
    out[i] = '\0';
    // A value longer than the field is cut at P, and P is returned.
    return static_cast<int16_t>(filled < 0 ? p : filled);
}

// Reverses the first n characters of s in place.
static void reverse(char* s, int n)
{
    for (int a = 0, b = n - 1; a < b; a++, b--) {
        char c = s[a];
        s[a] = s[b];
        s[b] = c;
    }
}

// Reverses picture, padded template and the value's tail, merges them left-aligned and reverses
// the result. Picture "##-##", template "__-__", value "12": reversed value "21" merges to
// "21-__", which reverses to "__-12".
void fld_merge_right(const char* value, const char* templ, const char* picture, char* out)
{
    char pic[FLD_MAX_LENGTH + 1], tpl[FLD_MAX_LENGTH + 1], val[FLD_MAX_LENGTH + 1];
    int p = picture_length(picture);
    std::memcpy(pic, picture, static_cast<size_t>(p));
    pic[p] = '\0';
    // The template's first p characters (all of them when it is shorter).
    int t = static_cast<int>(std::strlen(templ));
    if (t > p)
        t = p;
    std::memcpy(tpl, templ, static_cast<size_t>(t));
    tpl[t] = '\0';
    // The value's last p characters: the right end is what stays in view.
    int v = static_cast<int>(std::strlen(value));
    const char* from = v > p ? value + (v - p) : value;
    if (v > p)
        v = p;
    std::memcpy(val, from, static_cast<size_t>(v));
    val[v] = '\0';
    reverse(pic, p);
    // A shorter template aligns with the picture's start, so it reverses
    // as if padded to the picture's length.
    char tpad[FLD_MAX_LENGTH + 1];
    for (int i = 0; i < p; i++) tpad[i] = i < t ? tpl[i] : ' ';
    tpad[p] = '\0';
    reverse(tpad, p);
    reverse(val, v);
    fld_merge(val, tpad, pic, out);
    // tpad is p long, so out is p long and the whole result is reversed.
    reverse(out, static_cast<int>(std::strlen(out)));
}

void fld_trim_trailing(char* buffer, const char* templ)
{
    int n = static_cast<int>(std::strlen(buffer));
    int t = static_cast<int>(std::strlen(templ));
    while (n > 0 && n - 1 < t && buffer[n - 1] == templ[n - 1]) n--;
    buffer[n] = '\0';
}

void fld_trim_leading(char* buffer, const char* templ)
{
    int n = static_cast<int>(std::strlen(buffer));
    int t = static_cast<int>(std::strlen(templ));
    int k = 0;
    while (k < n && k < t && buffer[k] == templ[k]) k++;
    // Moves the terminator along with the kept characters (n - k + 1 bytes).
    std::memmove(buffer, buffer + k, static_cast<size_t>(n - k + 1));
}

// Literal positions match the template too, so they are removed as well: "12-34" against "__-__"
// becomes "1234". Positions past the template's end are always kept.
void fld_strip_template(char* buffer, const char* templ)
{
    int n = static_cast<int>(std::strlen(buffer));
    int t = static_cast<int>(std::strlen(templ));
    int out = 0;
    for (int i = 0; i < n; i++)
        if (!(i < t && buffer[i] == templ[i]))
            buffer[out++] = buffer[i];
    buffer[out] = '\0';
}

int16_t fld_used_length(const char* text, const char* templ)
{
    int n = static_cast<int>(std::strlen(text));
    int t = static_cast<int>(std::strlen(templ));
    while (n > 0 && n - 1 < t && text[n - 1] == templ[n - 1]) n--;
    return static_cast<int16_t>(n > INT16_MAX ? INT16_MAX : n);
}

// ASCII classes only: codes 128 to 255 belong to none.
static bool is_digit(int c) { return c >= '0' && c <= '9'; }
static bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
static bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
static bool is_alpha(int c) { return is_upper(c) || is_lower(c); }
// Tab, line feed, vertical tab, form feed, carriage return and space.
static bool is_space(int c) { return (c >= 9 && c <= 13) || c == ' '; }
static bool is_xdigit(int c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int fld_accepts(char* ch, char pic)
{
    int c = static_cast<unsigned char>(*ch);
    switch (pic) {
    case '#': return is_digit(c);
    // Numeric entry: digits, signs, a decimal point and an exponent letter.
    case '9': return is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    case '*': return 1;
    case 'A': return is_alpha(c) || is_digit(c) || is_space(c);
    case 'a': return is_alpha(c) || is_space(c);
    case 'X': return is_xdigit(c);
    // 'U' and 'L' accept any character and convert only letters.
    case 'U':
        if (is_lower(c))
            *ch = static_cast<char>(c - 'a' + 'A');
        return 1;
    case 'L':
        if (is_upper(c))
            *ch = static_cast<char>(c - 'A' + 'a');
        return 1;
    case 'u': return is_upper(c);
    case 'l': return is_lower(c);
    // A blank picture character lands here, so literal positions reject every character.
    default: return 0;
    }
}

void fld_capitalize(char* buffer, const char* templ)
{
    int n = static_cast<int>(std::strlen(buffer));
    int t = static_cast<int>(std::strlen(templ));
    for (int i = 0; i < n; i++) {
        int c = static_cast<unsigned char>(buffer[i]);
        // A word starts at the buffer's start, after whitespace, or after a cell still showing its
        // template character (an empty placeholder or a literal). "jOHN smith" becomes "John
        // Smith".
        bool word_start = i == 0 || is_space(static_cast<unsigned char>(buffer[i - 1])) ||
                          (i - 1 < t && buffer[i - 1] == templ[i - 1]);
        if (word_start && is_lower(c))
            buffer[i] = static_cast<char>(c - 'a' + 'A');
        if (!word_start && is_upper(c))
            buffer[i] = static_cast<char>(c - 'A' + 'a');
    }
}

int16_t fld_compact(char* buffer, const char* picture)
{
    int p = picture_length(picture);
    int n = static_cast<int>(std::strlen(buffer));
    int out = 0, literals = 0;
    // Picture positions past the buffer's end still count their literals but copy nothing.
    for (int i = 0; i < p; i++) {
        if (is_literal(picture, i)) {
            literals++;
            continue;
        }
        if (i < n)
            buffer[out++] = buffer[i];
    }
    buffer[out] = '\0';
    return static_cast<int16_t>(literals);
}

void fld_expand(char* buffer, const char* templ, const char* picture)
{
    int p = picture_length(picture);
    int t = static_cast<int>(std::strlen(templ));
    char compact[FLD_MAX_LENGTH + 1];
    // The compact characters are read from a copy, because filling buffer position by position
    // would overwrite compact characters not yet read.
    std::strncpy(compact, buffer, FLD_MAX_LENGTH);
    compact[FLD_MAX_LENGTH] = '\0';
    int k = 0, have = static_cast<int>(std::strlen(compact));
    for (int i = 0; i < p; i++) {
        char placeholder = i < t ? templ[i] : ' ';
        if (is_literal(picture, i) || k >= have)
            buffer[i] = placeholder;
        else
            buffer[i] = compact[k++];
    }
    // buffer must hold P + 1 characters.
    buffer[p] = '\0';
}

// The editable positions of the picture, in order; returns how many.
static int editable_positions(const char* picture, int* pos)
{
    int p = picture_length(picture), k = 0;
    for (int i = 0; i < p; i++)
        if (!is_literal(picture, i))
            pos[k++] = i;
    return k;
}

// The template character for position i (a blank past the template's end).
static char templ_at(const char* templ, int i) { return i < static_cast<int>(std::strlen(templ)) ? templ[i] : ' '; }

void fld_insert_slot(char* buffer, const char* templ, const char* picture, int16_t d)
{
    (void)templ;
    int pos[FLD_MAX_LENGTH];
    int k = editable_positions(picture, pos);
    // Works from the last editable position backwards so each character is copied before it is
    // overwritten; the last is dropped and the slot at d keeps its old character until the caller
    // writes it.
    for (int j = k - 1; j >= 1; j--)
        if (pos[j - 1] >= d)
            buffer[pos[j]] = buffer[pos[j - 1]];
}

void fld_delete_at(char* buffer, const char* templ, const char* picture, int16_t d)
{
    int pos[FLD_MAX_LENGTH];
    int k = editable_positions(picture, pos);
    int j = 0;
    while (j < k && pos[j] < d) j++;
    if (j >= k)
        return;
    for (; j + 1 < k; j++) buffer[pos[j]] = buffer[pos[j + 1]];
    buffer[pos[k - 1]] = templ_at(templ, pos[k - 1]);
}

void fld_push_left(char* buffer, const char* templ, const char* picture, int16_t d)
{
    (void)templ;
    int pos[FLD_MAX_LENGTH];
    int k = editable_positions(picture, pos);
    // Only characters at editable positions up to d move; the slot at d keeps its old character
    // until the caller writes there.
    for (int j = 0; j + 1 < k && pos[j + 1] <= d; j++) buffer[pos[j]] = buffer[pos[j + 1]];
}

void fld_delete_right(char* buffer, const char* templ, const char* picture, int16_t d)
{
    int pos[FLD_MAX_LENGTH];
    int k = editable_positions(picture, pos);
    int j = k - 1;
    while (j >= 0 && pos[j] > d) j--;
    if (j < 0)
        return;
    for (; j >= 1; j--) buffer[pos[j]] = buffer[pos[j - 1]];
    buffer[pos[0]] = templ_at(templ, pos[0]);
}
