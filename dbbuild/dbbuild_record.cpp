// dbbuild_record.cpp: one table record (blank-padded fields), the checks and
// normal forms of callsigns, dates and zip codes, and the diagnostics sink.
#include <cstring>

#include "dbbuild/dbbuild.h"
#include "dbbuild/dbbuild_progress.h"

namespace {

// Byte offset of each field inside the record (after the deletion mark).
size_t field_offset(int f)
{
    // Byte 0 of the record is the deletion mark, so field f starts at 1 plus the widths of fields
    // 0 to f-1. For example, if field 0 were 8 wide, field 1 would start at byte 9.
    size_t off = 1;
    for (int i = 0; i < f; ++i) off += LKP_FIELDS[i].width;
    return off;
}

bool all_digits(const std::string& s, size_t from, size_t n)
{
    // Returns false rather than reading past the end when the span does not fit, so a short string
    // never passes as digits.
    if (from + n > s.size())
        return false;
    for (size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

int num(const std::string& s, size_t from, size_t n)
{
    int v = 0;
    // Assumes all_digits has already passed on the same span. For example, "07" gives 0*10+0 = 0
    // and then 0*10+7 = 7.
    for (size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

bool valid_day(int y, int m, int d)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1)
        return false;
    int max = days[m - 1];
    // The Gregorian rule: 2000 is a leap year because it divides by 400, and 1900 is not because
    // it divides by 100 but not 400. So 02/29/1900 is refused.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        max = 29;
    return d <= max;
}

std::string mm_yy(int m, int y)
{
    char buf[8];
    // Only the last two digits of the year are kept, so month 6 of 2031 becomes "06/31". The
    // buffer holds the five characters and the NUL for any month and year that pass the checks.
    std::snprintf(buf, sizeof buf, "%02d/%02d", m, y % 100);
    return buf;
}

}  // namespace

// Any code outside the listed ones falls through to "unknown error".
const char* dbb_strerror(int code)
{
    switch (code) {
    case DBB_OK: return "success";
    case DBB_ERR_USAGE: return "bad arguments";
    case DBB_ERR_INPUT: return "input cannot be used";
    case DBB_ERR_EMPTY: return "no usable records";
    case DBB_ERR_WRITE: return "writing the database failed";
    case DBB_ERR_DATABASE: return "the existing database is missing or damaged";
    case DBB_ERR_FULL: return "the database would be too large for its format";
    }
    return "unknown error";
}

void dbb_report(dbb_diag& d, const std::string& msg)
{
    // Only the first `keep` messages are stored, but every message is still echoed. The progress
    // line is cleared first so the message does not land in the middle of it.
    if (d.messages.size() < d.keep)
        d.messages.push_back(msg);
    if (d.echo) {
        dbb_progress_clear(d.progress);
        std::fputs(msg.c_str(), d.echo);
        std::fputc('\n', d.echo);
    }
}

void dbb_bad_row(dbb_diag& d, const std::string& where, const std::string& msg)
{
    // The count grows for every bad row, even once messages are no longer stored. The text reads,
    // for example, "in.csv:3: callsign ... ; row skipped".
    ++d.bad_rows;
    dbb_report(d, where + ": " + msg + "; row skipped");
}

void dbb_record_clear(dbb_record& r)
{
    // Blanks every byte, including the deletion mark. In dBASE III a blank mark means the record
    // is not deleted, and blank padding is what dbb_get_field trims.
    std::memset(r.raw, ' ', sizeof r.raw);
    r.line = 0;
    r.source = 0;
}

int dbb_set_field(dbb_record& r, int f, const std::string& text)
{
    // The field is blanked first, so a shorter new text leaves no old bytes behind. Text that is
    // too long is cut to the field's width and gives -1. For example, "TOOLONGCALL" in an 8-wide
    // field stores "TOOLONGC".
    size_t off = field_offset(f), w = LKP_FIELDS[f].width;
    std::memset(r.raw + off, ' ', w);
    size_t n = text.size() < w ? text.size() : w;
    std::memcpy(r.raw + off, text.data(), n);
    return text.size() > w ? -1 : 0;
}

std::string dbb_get_field(const dbb_record& r, int f)
{
    // Only trailing blanks are stripped, so leading blanks survive, and a value that really ended
    // in blanks comes back without them.
    size_t off = field_offset(f), w = LKP_FIELDS[f].width;
    while (w > 0 && r.raw[off + w - 1] == ' ') --w;
    return std::string(reinterpret_cast<const char*>(r.raw + off), w);
}

void dbb_record_key(const dbb_record& r, char key[DBB_KEY_LEN])
{
    // CALL is 8 wide but only callsigns of at most 7 characters are accepted,
    // so the key is the field's first 7 bytes.
    std::memcpy(key, r.raw + field_offset(DBB_F_CALL), DBB_KEY_LEN);
}

std::string dbb_trim(const std::string& s)
{
    // Only spaces and tabs are trimmed. Carriage returns and other control bytes stay in the
    // result.
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool dbb_printable(const std::string& s)
{
    // Any byte outside 0x20 to 0x7E fails, including every byte of a multi-byte UTF-8 character.
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

int dbb_norm_call(const std::string& in, size_t max_len, std::string& out, std::string& err)
{
    // The value is trimmed and ASCII lower case is raised before any check, so " k1abc " is
    // accepted as "K1ABC".
    out = dbb_trim(in);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (out.empty()) {
        err = "empty callsign";
        return -1;
    }
    // The length is measured after trimming. With max_len 7, "TOOLONG1" (8 characters) fails with
    // the text the command-line test looks for.
    if (out.size() > max_len) {
        err = "callsign \"" + out + "\" longer than " + std::to_string(max_len) + " characters";
        return -1;
    }
    for (char c : out) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) {
            // A callsign holding unprintable bytes is shown as "?" so the diagnostic carries no
            // control characters.
            err = "callsign \"" + (dbb_printable(out) ? out : std::string("?")) +
                  "\" holds a character other than A-Z, 0-9 and /";
            return -1;
        }
    }
    return 0;
}

int dbb_norm_date(const std::string& in, std::string& out)
{
    std::string s = dbb_trim(in);
    out.clear();
    // A blank date is allowed: out is left empty and the result is success.
    if (s.empty())
        return 0;
    // For example, "06/15/2031" gives m=6, d=15 and y=2031, which passes valid_day and is stored
    // as "06/31". The day is checked but then dropped.
    if (s.size() == 10 && s[2] == '/' && s[5] == '/' && all_digits(s, 0, 2) && all_digits(s, 3, 2) &&
        all_digits(s, 6, 4)) {  // MM/DD/YYYY
        int m = num(s, 0, 2), d = num(s, 3, 2), y = num(s, 6, 4);
        if (!valid_day(y, m, d))
            return -1;
        out = mm_yy(m, y);
        return 0;
    }
    if (s.size() == 10 && s[4] == '-' && s[7] == '-' && all_digits(s, 0, 4) && all_digits(s, 5, 2) &&
        all_digits(s, 8, 2)) {  // YYYY-MM-DD
        int y = num(s, 0, 4), m = num(s, 5, 2), d = num(s, 8, 2);
        if (!valid_day(y, m, d))
            return -1;
        out = mm_yy(m, y);
        return 0;
    }
    // The MM/YY form has no day to check, so only the month is tested: "13/31" fails and "06/31"
    // is kept as given.
    if (s.size() == 5 && s[2] == '/' && all_digits(s, 0, 2) && all_digits(s, 3, 2)) {  // MM/YY
        int m = num(s, 0, 2);
        if (m < 1 || m > 12)
            return -1;
        out = s;
        return 0;
    }
    return -1;
}

std::string dbb_norm_zip(const std::string& in)
{
    std::string s = dbb_trim(in);
    // Exactly nine digits become ZIP+4, so "123456789" becomes "12345-6789". Anything else, such
    // as five digits or an already hyphenated form, is returned trimmed but otherwise unchanged.
    if (s.size() == 9 && all_digits(s, 0, 9))
        return s.substr(0, 5) + "-" + s.substr(5);
    return s;
}
