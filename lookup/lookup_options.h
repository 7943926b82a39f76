// lookup_options.h: tavlin's command line: the options, the usage rules and
// the normalised callsign.
#pragma once

#include <cstdint>
#include <string>

namespace lookup {

inline constexpr char LKP_OPTSTRING[] = "f:p:m:tb";
inline constexpr size_t LKP_ADDR_MAX = 31;  // -m: longer texts are cut
// Written to standard error after a usage error, so that a person who runs
// the program by hand learns what it wants; stdout stays silent. A directory
// of one character is refused (callers rely on that rule), hence the hint.
inline constexpr char LKP_USAGE[] =
    "usage: tavlin -p DIR [-f FILE] [-m SHMID] [-t] CALLSIGN\n"
    "       tavlin -p DIR -b   (callsigns on standard input, one a line; answers on standard output)\n"
    "  DIR has at least 2 characters: ./ for the current directory\n";

struct LkpOptions {
    bool Test = false;  // -t
    // -b: batch lookups, callsigns from standard input, answers on standard
    // output. Takes no callsign argument and no -f, -m or -t.
    bool batch = false;
    int errflg = 0;    // usage errors counted
    std::string path;  // -p: the database directory, kept whole
    // -f, kept whole. (DOS kept 15 characters; cutting a path here would
    // deliver the result to some other file than the one the caller named.)
    std::string dfile;
    char addr[LKP_ADDR_MAX + 1] = {};  // -m text
    uint32_t addr_value = 0;           // -m read as a hexadecimal number
    // The last -m text names no segment: no hexadecimal digit, or a number
    // beyond 32 bits. Counted as a usage error; addr_text is that text whole.
    bool addr_bad = false;
    std::string addr_text;
    const char* callarg = nullptr;  // first argument after the options
};

// Reads text as "%lx" does, into an unsigned 32-bit number: leading white
// space skipped, an optional sign and 0x/0X prefix, stops at the first
// character that is not a hexadecimal digit; a minus sign negates modulo
// 2^32. Returns 1 with *value set, or 0 (and *value 0) when the text holds no
// hexadecimal digit or its number does not fit in 32 bits (leading zeros are
// no problem), since such a text names no segment.
int lkp_parse_hex(const char* text, uint32_t* value);

// Parses argv with getopt and applies the usage rules: no callsign, a
// directory shorter than 2 characters, neither -m nor -f, a -m text that
// names no segment (o->addr_bad); with -b: a callsign argument, or -f, -m or
// -t beside it. Returns the number of usage errors (also in
// o->errflg). Starts the option parser afresh.
int lkp_parse_options(int argc, char** argv, LkpOptions* o);

// The callsign as looked up: a to z made upper case, trailing blanks removed
// (leading blanks stay). Nothing is cut: a callsign longer than IDX_KEY_LEN
// cannot be in the index, and the lookup reports it as not found rather than
// finding whoever holds its first 7 characters.
std::string lkp_normalise_call(const std::string& arg);

}  // namespace lookup
