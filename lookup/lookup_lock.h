// lookup_lock.h: the database lock, which keeps a lookup from opening a
// table and an index of two different builds. tavlin-build replaces the two
// files one after the other; it holds the lock file "tavlin.lck" in the
// database directory exclusively while it does, and a lookup holds it shared
// while it opens the two files (and only then: it works on the open files
// afterwards, whatever is renamed over them). The lock is flock(2), so
// `flock DIR/tavlin.lck COMMAND` takes part in it too.
#pragma once

#include <string>

namespace lookup {

inline constexpr char LKP_LOCK_FILE[] = "tavlin.lck";
// A builder holds the lock for the time two renames take. A lookup that has
// waited this long stops waiting and opens the files all the same: the
// record checks still keep it from delivering a record of another callsign.
inline constexpr int LKP_LOCK_WAIT_MS = 2000;

// Takes the lock of database directory dir shared. It never creates the lock
// file: the first build into a directory makes it. Returns the lock's handle
// (>= 0), or -1 when there is no lock file (a directory no builder has
// changed since), the name is taken by something that is not a regular file,
// or wait_ms passed while a builder held it: the caller then opens the files
// without the lock.
int lkp_lock_shared(const std::string& dir, int wait_ms = LKP_LOCK_WAIT_MS);
// Takes it exclusively, creating the lock file when it is missing, and
// waiting as long as lookups hold it (each only while it opens two files).
// Returns the handle, or -1 with errno set when the lock file cannot be made
// or locked.
int lkp_lock_exclusive(const std::string& dir);
// Releases a lock from either function (-1: nothing to do).
void lkp_unlock(int handle);

// The lock file's path in dir.
std::string lkp_lock_path(const std::string& dir);

}  // namespace lookup
