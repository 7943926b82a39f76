// lookup_options.h: tavlin's command line: the options, the usage rules and
// the normalised callsign.
#pragma once

#include <cstdint>
#include <string>

namespace lookup {

inline constexpr char LKP_OPTSTRING[] = "f:p:m:t";
inline constexpr size_t LKP_ADDR_MAX = 31;   // -m: longer texts are cut
inline constexpr size_t LKP_CALL_MAX = 7;    // callsign characters kept
// Written to standard error after a usage error, so that a person who runs
// the program by hand learns what it wants; stdout stays silent.
inline constexpr char LKP_USAGE[] = "usage: tavlin -p DIR [-f FILE] [-m SHMID] [-t] CALLSIGN\n";

struct LkpOptions {
    bool Test = false;        // -t
    int errflg = 0;           // usage errors counted
    std::string path;         // -p: the database directory, kept whole
    // -f, kept whole. (DOS kept 15 characters; cutting a path here would
    // deliver the result to some other file than the one the caller named.)
    std::string dfile;
    char addr[LKP_ADDR_MAX + 1] = {};    // -m text
    uint32_t addr_value = 0;  // -m read as a hexadecimal number
    const char* callarg = nullptr;  // first argument after the options
};

// Reads text as "%lx" does, into an unsigned 32-bit number: leading white
// space skipped, an optional sign and 0x/0X prefix, stops at the first
// character that is not a hexadecimal digit; no digit gives 0. Digits beyond
// 32 bits wrap.
uint32_t lkp_parse_hex(const char* text);

// Parses argv with getopt and applies the usage rules: no callsign, a
// directory shorter than 2 characters, neither -m nor -f. Returns the number
// of usage errors (also in o->errflg). Starts the option parser afresh.
int lkp_parse_options(int argc, char** argv, LkpOptions* o);

// The callsign as looked up: the first 7 characters at most, a to z made
// upper case, trailing blanks removed (leading blanks stay).
void lkp_normalise_call(const char* arg, char Ucall[LKP_CALL_MAX + 1]);

}  // namespace lookup
