// lookup_getopt.cpp: the option parser. Errors go to standard error
// unbuffered, as three writes: program path, the complaint, the option
// character and a newline.
#include "lookup/lookup_getopt.h"

#include <cstring>
#include <unistd.h>

namespace lookup {

int optind = 1;
int opterr = 1;
int optopt = 0;
char* optarg = nullptr;

namespace {

// Position of the next option character in argv[optind]; 1 means a new argument starts, and only
// then are the end conditions checked.
int sp = 1;  // position inside argv[optind]

// Writes the whole text to standard error, looping over partial writes, and gives up silently when
// a write returns zero or fails.
void put(const char* s)
{
    size_t n = std::strlen(s);
    while (n > 0) {
        ssize_t w = ::write(2, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

void report(char** argv, const char* what, int c)
{
    if (!opterr)
        return;
    // Lowers argv[0] in place before printing, so "TAVLIN" is reported as "tavlin".
    for (char* p = argv[0]; p != nullptr && *p != '\0'; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    }
    put(argv[0] != nullptr ? argv[0] : "");
    put(what);
    char tail[3] = {static_cast<char>(c), '\n', '\0'};
    put(tail);
}

}  // namespace

int getopt(int argc, char** argv, const char* opts)
{
    if (sp == 1) {
        if (optind >= argc || argv[optind][0] != '-' || argv[optind][1] == '\0')
            return -1;
        if (std::strcmp(argv[optind], "--") == 0) {
            ++optind;
            return -1;
        }
    }
    int c = static_cast<unsigned char>(argv[optind][sp]);
    optopt = c;
    // ':' only marks an argument in opts, so it is never an option itself.
    const char* cp = (c == ':') ? nullptr : std::strchr(opts, c);
    if (cp == nullptr) {
        report(argv, ": illegal option -- ", c);
        // Steps past the bad character; at the end of a cluster like "-x" it moves on to the next
        // argument.
        if (argv[optind][++sp] == '\0') {
            ++optind;
            sp = 1;
        }
        return '?';
    }
    if (cp[1] == ':') {
        // An attached argument: "-dpath" gives optarg "path".
        if (argv[optind][sp + 1] != '\0') {
            optarg = &argv[optind++][sp + 1];
        } else if (++optind >= argc) {
            report(argv, ": option requires an argument -- ", c);
            sp = 1;
            return '?';
        } else {
            optarg = argv[optind++];
        }
        sp = 1;
        return c;
    }
    // In a cluster "-ab", sp moves from 'a' to 'b'; after the last character the next argument is
    // taken.
    if (argv[optind][++sp] == '\0') {
        sp = 1;
        ++optind;
    }
    optarg = nullptr;
    return c;
}

void getopt_reset()
{
    optind = 1;
    opterr = 1;
    optopt = 0;
    optarg = nullptr;
    sp = 1;
}

}  // namespace lookup
