// lookup_getopt.h: tavlin's own command-line option parser (the classic
// single-character getopt). Kept in namespace lookup so it never mixes with
// the C library's parser of the same name.
#pragma once

namespace lookup {

extern int optind;    // index of the next argument to examine (starts at 1)
extern int opterr;    // non-zero: report errors on standard error (starts at 1)
extern int optopt;    // the option character last examined
extern char* optarg;  // argument of the option just returned, or null

// Next option character of argv by the option string opts (a character
// followed by ':' takes an argument). '?' for an illegal option or a missing
// argument (reported on standard error while opterr is set), -1 at the end:
// no more arguments, an argument not beginning with '-', a lone "-", or "--"
// (which is consumed). The error report converts argv[0] to lower case in place.
int getopt(int argc, char** argv, const char* opts);

// Back to the start state (optind 1, opterr 1, position 1).
void getopt_reset();

}  // namespace lookup
