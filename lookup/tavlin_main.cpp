// tavlin_main.cpp: the callsign lookup program. Looks one callsign up in the
// database named with -p and delivers the 256-byte result to the caller's
// shared-memory buffer (-m) and/or a file (-f); the exit status tells the
// outcome. Prints nothing on standard output.
#include "lookup/lookup_run.h"

int main(int argc, char** argv) { return lookup::tavlin_run(argc, argv); }
