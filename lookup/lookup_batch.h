// lookup_batch.h: many lookups over one opening of the database, and the
// batch run of tavlin -b: callsigns from standard input, one a line, one
// answer line each on standard output.
//
// An answer line is the callsign as looked up (upper-cased, trailing blanks
// removed), a tab, and then either the record's fields separated by tabs,
// in the order and the text form of tavlin-build --show (lookup_show.h), or
// the ERROR message the single lookup would deliver for it. Every input line
// gets exactly one answer line, in order, so a caller can pair them up:
//   - a line may end in LF or CR LF; a last line without a line break is
//     answered like any other;
//   - an empty line is a callsign of no characters: "not found";
//   - control bytes and bytes 80h to FFh stay in the callsign (and so it is
//     not found) and are shown as in --show: control bytes as \xHH, so a tab
//     or a NUL in the input never splits or cuts an answer;
//   - a line of any length is read; its first LKP_BATCH_KEEP bytes are
//     shown, and it is looked up as the single lookup would look the whole
//     line up (anything over 7 characters is not found).
// Answers are written as soon as the input read so far is answered, so a
// caller may also write a line and wait for its answer.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "lookup/lookup_format.h"

namespace lookup {

inline constexpr size_t LKP_BATCH_KEEP = 256;

// An open database: both files, the extension chain's entries and the table
// header, read once.
struct LkpDb {
    int ifh = -1;
    int dfh = -1;
    uint32_t last_block = 0;  // byte offset of the chain's last block
    // The chain's entries by key, the first of each key as the list search
    // would find it (NUL after the key, key trimmed).
    std::unordered_map<std::string, sidx> chain;
    uint8_t head[DB_HEADER_LEN] = {};
    int head_msg = 0;    // how reading and checking the table header went
    int head_errno = 0;  // the error number it recorded
};

// Opens database directory dir: both files under the database lock, the
// index header and the extension chain read, the table header read and
// checked (a damaged one fails the lookups that need a record, as in a
// single lookup). Returns LKP_MSG_NONE, or the message of the first failure
// with *text the text for its %s (a file name); nothing is left open then.
int lkp_db_open(const std::string& dir, LkpDb* db, std::string* text);
// Looks a callsign, normalised as lkp_normalise_call does, up: the block
// search, the covering block, the chain's entries, the record and its
// checks, with the single lookup's outcome for every callsign. Returns
// LKP_MSG_NONE with *out filled, or the message number (dos_errno holds the
// error number for the message).
int lkp_db_find(LkpDb* db, const std::string& call, s_calldat* out);
// Closes what lkp_db_open opened.
void lkp_db_close(LkpDb* db);

// The answer line (with its line break) for callsign call, normalised, whose
// lookup gave msg and, when msg is LKP_MSG_NONE, the record rec.
std::string lkp_batch_answer(const std::string& call, int msg, const s_calldat& rec);

// The whole batch over database directory dir: callsigns from in_fd,
// answers to out_fd. Returns the exit status: 0 when every line was
// answered (found or not); 2 when a line met a damaged database (its answer
// is the message, and the batch goes on) or the input could not be read; a
// database that cannot be opened or whose index header or chain cannot be
// read answers no line: its message goes to standard error and its status
// (9 or 2) is returned. Answers that cannot be written end the batch with
// status 9 and a line on standard error.
int lkp_batch(const std::string& dir, int in_fd, int out_fd);

}  // namespace lookup
