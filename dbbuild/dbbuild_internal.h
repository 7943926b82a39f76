// dbbuild_internal.h: helpers shared by the build, append, reindex and check
// operations of the builder library (not for programs).
#pragma once

#include "dbbuild/dbbuild.h"

// The lookup computes a record's offset in 32 bits, so the table must stay
// below 4 GiB: 32 million records of 131 bytes is well inside.
inline constexpr uint64_t DBB_MAX_RECORDS = 32000000;

// Writes records' raw bytes through a 1 MiB buffer.
// Writes recs' bytes to o, reporting them to progress (when set) as written.
int dbb_write_records(dbb_out& o, const std::vector<dbb_record>& recs, std::string& err,
                      dbb_progress* progress = nullptr);

// Takes the swap lock of dir exclusively (lookup_lock.h): its handle, or -1
// with err set.
int dbb_swap_lock(const std::string& dir, std::string& err);

// Commits the data file (none: null), then the index, both renamed under the
// swap lock, then flushes the directory. Aborts whatever is not committed
// when a step fails.
int dbb_commit_pair(dbb_out* data, dbb_out& index, const std::string& dir, dbb_diag& d);

// Sorts entries by key; a key given twice is reported and fails as
// DBB_ERR_INPUT.
int dbb_sort_entries(std::vector<dbb_entry>& e, dbb_diag& d);
