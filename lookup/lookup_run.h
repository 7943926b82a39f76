// lookup_run.h: one run of tavlin (the whole program but the process exit),
// and one lookup in-process for programs that look many callsigns up.
#pragma once

#include <cstdint>
#include <string>

#include "lookup/lookup_format.h"

namespace lookup {

// The program: options, result buffer, output file, the lookup, delivery.
// Returns the exit status (0, 2 or 9).
int tavlin_run(int argc, char** argv);

// Looks callsign call (normalised as on the command line) up in the database
// directory dir. On success fills *out and returns LKP_MSG_NONE; otherwise
// returns the message number and, when msg is not null, formats the message
// into it (256 bytes). Leaves no list and no open file behind.
int lkp_lookup(const char* dir, const char* call, s_calldat* out, char* msg);

// Opens the index file ifile, then the data file dfile, of database
// directory dir, holding the database lock (lookup_lock.h) meanwhile; the
// outcomes are checked afterwards, index first. LKP_MSG_NONE,
// LKP_MSG_IDX_OPEN or LKP_MSG_DAT_OPEN; the handles are -1 or open either way.
int lkp_open_files(const std::string& dir, const std::string& ifile, const std::string& dfile, int* ifh, int* dfh);
// dir + "/" + name, as the lookup names the database files.
std::string lkp_file_name(const std::string& dir, const char* name);

// Puts every module of the lookup (and the list library) back to its start state.
void lookup_reset();

}  // namespace lookup
