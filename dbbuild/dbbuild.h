// dbbuild.h: the database builder's library: input readers (CSV, US amateur
// licence data), the dBASE III table writer, the block index writer, append,
// the database check and the result-file printer.
//
// Every operation returns an int: 0 on success, a negative DBB_ERR_* code on
// failure; nothing throws. Problems with single input rows are not failures:
// they are reported through a dbb_diag ("file:line: text") and the row is
// skipped. A failed build, append or reindex leaves the database directory as
// it was: files are written to temporary names in the same directory, flushed
// to disk, and only then renamed over the old ones.
//
// Dates: the table's EXPDATE and BIRDATE fields hold 5 characters "MM/YY"
// (month and two-digit year, e.g. "06/31"), or blanks when unknown. Input may
// give a date as MM/DD/YYYY (the licence data's form), YYYY-MM-DD, or MM/YY.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lookup/lookup_format.h"

enum {
    DBB_OK = 0,
    DBB_ERR_USAGE = -1,     // bad arguments
    DBB_ERR_INPUT = -2,     // an input file cannot be read or is unusable as a whole
    DBB_ERR_EMPTY = -3,     // no usable records
    DBB_ERR_WRITE = -4,     // writing, flushing or renaming an output file failed
    DBB_ERR_DATABASE = -5,  // the existing database is missing or damaged
    DBB_ERR_FULL = -6,      // the table or index would exceed its format's limits
};
const char* dbb_strerror(int code);

// Field numbers, in record order (LKP_FIELDS gives names and widths).
enum {
    DBB_F_CALL,
    DBB_F_LASTNAME,
    DBB_F_SUFFIX,
    DBB_F_FIRSTNAME,
    DBB_F_INITIAL,
    DBB_F_EXPDATE,
    DBB_F_BIRDATE,
    DBB_F_ADDR1,
    DBB_F_ADDR2,
    DBB_F_CITY,
    DBB_F_STATE,
    DBB_F_ZIP,
    DBB_F_LCLASS,
    DBB_F_OLDCALL,
    DBB_NFIELDS
};
inline constexpr size_t DBB_RECORD_LEN = DB_MIN_RECORD_LEN;  // 131: mark + fields
inline constexpr size_t DBB_KEY_LEN = IDX_KEY_LEN;           // 7
inline constexpr uint8_t DBB_DELETED = 0x2A;                 // '*'

// One record as it goes into the table: the deletion mark (blank or '*') and
// the 130 blank-padded field bytes, plus where it came from.
struct dbb_record {
    uint8_t raw[DBB_RECORD_LEN];
    uint32_t line;    // source line (1-based), 0 when not from a text file
    uint16_t source;  // index into dbb_input::sources
};

// Records read from one or more input files.
struct dbb_input {
    std::vector<dbb_record> records;
    std::vector<std::string> sources;  // file names, for messages
    size_t skipped_inactive = 0;       // licence data: rows left out by status
    size_t replaced_chars = 0;         // characters stored as '?' (not in code page 437)
    size_t cut_addresses = 0;          // addresses that did not fit the two lines
};

// Diagnostics: every message is counted, kept (up to `keep`) and, when `echo`
// is set, written there at once with a newline.
struct dbb_progress;  // dbbuild/dbbuild_progress.h
struct dbb_diag {
    FILE* echo = nullptr;
    // The readers and writers report their progress here when it is set; a
    // message erases the progress line first.
    dbb_progress* progress = nullptr;
    size_t keep = 1000;
    std::vector<std::string> messages;
    size_t bad_rows = 0;  // rows reported and skipped
    size_t warnings = 0;  // other remarks (e.g. a long licence-data field cut)
};
// True when dir names an existing directory; err says otherwise.
bool dbb_is_dir(const std::string& dir, std::string& err);

void dbb_report(dbb_diag& d, const std::string& msg);
void dbb_bad_row(dbb_diag& d, const std::string& where, const std::string& msg);

// --- records (dbbuild_record.cpp) -----------------------------------------
// Blank record: mark and fields all blanks.
void dbb_record_clear(dbb_record& r);
// Stores text into field f, blank-padded. Returns 0, or -1 when the text is
// longer than the field (then the first width bytes are stored).
int dbb_set_field(dbb_record& r, int f, const std::string& text);
// The field's text with trailing blanks removed.
std::string dbb_get_field(const dbb_record& r, int f);
// The index key of a record: its callsign padded with blanks to 7 bytes.
void dbb_record_key(const dbb_record& r, char key[DBB_KEY_LEN]);
// Normalises a callsign: trims blanks, upper-cases a-z. Valid callsigns are 1
// to max_len characters of A-Z, 0-9 and '/'. Returns 0 or -1 (err says why).
int dbb_norm_call(const std::string& in, size_t max_len, std::string& out, std::string& err);
// Converts a date in one of the accepted input forms (see above) to "MM/YY";
// empty input gives "". Returns 0 or -1.
int dbb_norm_date(const std::string& in, std::string& out);
// Zip code: 9 digits become "12345-6789"; other text is kept as given.
std::string dbb_norm_zip(const std::string& in);
// True when every byte is printable ASCII (20h to 7Eh).
bool dbb_printable(const std::string& s);

// --- text (dbbuild_text.cpp) ------------------------------------------------
// UTF-8 input text in the table's character set, code page 437: each
// character that has a code page 437 byte becomes that byte; any other
// character, control character or byte that is not well-formed UTF-8 becomes
// one '?', counted in *replaced (when given).
std::string dbb_to_cp437(const std::string& text, size_t* replaced);
// A code page 437 byte as UTF-8 (bytes below 80h are ASCII).
std::string dbb_cp437_to_utf8(uint8_t b);
// True when s holds a control character (00h to 1Fh, or 7Fh).
bool dbb_has_control(const std::string& s);
// Trims blanks and tabs at both ends.
std::string dbb_trim(const std::string& s);

// --- input readers (dbbuild_csv.cpp, dbbuild_fcc.cpp) --------------------
// CSV with a header row naming columns (case-insensitive): CALL (required)
// and any of LASTNAME SUFFIX FIRSTNAME INITIAL EXPDATE BIRDATE ADDR1 ADDR2
// CITY STATE ZIP LCLASS OLDCALL DELETED. DELETED is empty or "*". Fields may
// be quoted ("..." with "" for a quote, line breaks inside quotes allowed).
// A row whose callsign is already in `in` is reported and skipped.
int dbb_read_csv(const std::string& path, dbb_input& in, dbb_diag& d);
// Reads the next row of a CSV text from pos on. Returns 1 with a row, 0 at
// the end of the text, or -1 when a quoted field is not closed before the end
// (pos is then at the end). line counts physical lines; row.line is the line
// the row starts on.
struct dbb_csv_row {
    uint32_t line = 0;
    std::vector<std::string> fields;
};
int dbb_csv_next(const std::string& text, size_t& pos, uint32_t& line, dbb_csv_row& row);

// The US amateur licence data: EN.dat, AM.dat and HD.dat in `dir`. Keeps
// licences of status A (active) unless all_status; of several licences of
// one callsign the newest grant wins.
int dbb_read_fcc(const std::string& dir, bool all_status, dbb_input& in, dbb_diag& d);

// --- the dBASE III table (dbbuild_dbf.cpp) --------------------------------
inline constexpr size_t DBF_HEADER_LEN = DB_HEADER_LEN;  // 481
struct dbb_date {
    int year, month, day;
};
// Today's date, or the date of SOURCE_DATE_EPOCH when that is set, for
// reproducible builds.
dbb_date dbb_today();
// The 481-byte table header for n records, marked as code page 437.
void dbb_dbf_header(uint8_t out[DBF_HEADER_LEN], uint32_t n, dbb_date date);
// Checks that an existing table's header is one this builder writes (version
// 03h, the 14 fields, record length 131) and that the file size matches the
// record count. n receives the record count.
int dbb_dbf_check(const uint8_t* head, size_t head_len, uint64_t file_size, uint32_t& n, std::string& err);

// --- the block index (dbbuild_index.cpp) ----------------------------------
struct dbb_entry {
    char key[DBB_KEY_LEN];  // callsign, blank padded
    uint32_t record;        // record number from 1
};
// Key order: bytes compared as unsigned values (trailing blanks sort first,
// which is the same as comparing the trimmed keys).
bool dbb_key_less(const dbb_entry& a, const dbb_entry& b);
// Fills one entry block with up to IDX_FIT_ENTRIES entries and the link.
void dbb_index_block(uint8_t block[IDX_BLOCK_SIZE], const dbb_entry* e, size_t n, uint32_t link);
// The header block pointing at the first block of the extension chain.
void dbb_index_header(uint8_t block[IDX_BLOCK_SIZE], uint32_t chain_first);
// A whole index for entries sorted by key (at least one): block 0, then the
// sorted blocks; the chain is the last sorted block alone.
void dbb_index_image(const std::vector<dbb_entry>& sorted, std::vector<uint8_t>& out);

// What an index holds, as read back by dbb_index_parse.
struct dbb_index_info {
    uint32_t blocks = 0;                    // blocks in the file, header included
    uint32_t chain_first = 0;               // block number the header points at
    uint32_t chain_last = 0;                // block number that ends the chain
    std::vector<uint32_t> chain;            // block numbers of the chain, in chain order
    std::vector<dbb_entry> sorted_entries;  // blocks 1..chain_last, in block order
    std::vector<dbb_entry> chain_entries;   // chain blocks after chain_last (appended)
};
// Reads an index image: every block in bounds, the chain finite, blocks 1 to
// the chain's last block sorted without overlaps, every other block on the
// chain. Returns 0 or DBB_ERR_DATABASE with err set.
int dbb_index_parse(const uint8_t* data, size_t len, dbb_index_info& info, std::string& err);
// Runs the lookup's search (block probes, then the chain's entries) over an
// index image in memory; returns the record number, or 0 when not found.
// probes receives the number of blocks read by the block search.
uint32_t dbb_index_search(const uint8_t* data, size_t len, const dbb_index_info& info, const std::string& call,
                          int* probes);

// --- files (dbbuild_file.cpp) ---------------------------------------------
// A file written under a temporary name in the target's directory and moved
// over the target only by dbb_out_commit. dbb_out_abort (also safe after a
// commit) removes the temporary file.
struct dbb_out {
    int fd = -1;
    std::string target;
    std::string temp;
    bool failed = false;
};
int dbb_out_open(dbb_out& o, const std::string& target, std::string& err);
int dbb_out_write(dbb_out& o, const void* p, size_t n, std::string& err);
int dbb_out_finish(dbb_out& o, std::string& err);  // flush to disk and close
int dbb_out_commit(dbb_out& o, std::string& err);  // rename over the target
void dbb_out_abort(dbb_out& o);
int dbb_sync_dir(const std::string& dir);
// Test seam: make the n-th write (counting from 1) after this call fail with
// an I/O error; 0 turns it off. dbb_io_reset turns it off.
void dbb_io_fail_write_at(long n);
void dbb_io_reset();
// Reads a whole file; 0 or -1 (err set).
int dbb_read_file(const std::string& path, std::string& out, std::string& err);

// --- locks (dbbuild_lock.cpp; the swap lock is lookup_lock.h's) ------------
// Builders exclude each other for their whole run: a second one fails at
// once instead of waiting (a build can take minutes, and a script is better
// told than kept waiting). dbb_build, dbb_append and dbb_reindex expect their
// caller to hold this lock; they take the swap lock themselves.
inline constexpr char DBB_BUILDER_LOCK_FILE[] = "tavlin-build.lck";
// Takes the builders' lock of database directory dir. Returns its handle
// (>= 0), or -1 with err saying why: another builder holds it, or the lock
// file cannot be made or used.
int dbb_builder_lock(const std::string& dir, std::string& err);
// Releases it (-1: nothing to do).
void dbb_builder_unlock(int handle);

// --- whole operations (dbbuild_build.cpp, dbbuild_append.cpp) -------------
std::string dbb_join(const std::string& dir, const char* name);
// Writes a new database from `in` into dir (which must exist).
int dbb_build(const std::string& dir, const dbb_input& in, dbb_diag& d);
// Adds the records of `in` to the database in dir: the table grows, the new
// entries go to new blocks at the end of the index, linked into the chain.
// Callsigns already in the database are reported and skipped. When the chain
// would then hold more than DBB_FOLD_BLOCKS appended blocks and allow_fold is
// set, the index is written afresh with every entry in the sorted blocks
// instead (as --reindex does, from the index alone). res (when given)
// receives what was done.
inline constexpr size_t DBB_FOLD_BLOCKS = 4;
struct dbb_append_result {
    size_t written = 0;       // records appended
    bool folded = false;      // the chain was folded into the sorted blocks
    size_t chain_blocks = 0;  // appended blocks on the chain afterwards
};
int dbb_append(const std::string& dir, const dbb_input& in, dbb_diag& d, dbb_append_result* res = nullptr,
               bool allow_fold = true);
// Rewrites the index of the database in dir from its table, folding appended
// entries into the sorted blocks.
int dbb_reindex(const std::string& dir, dbb_diag& d);
// Checks a database: table header and size, index structure, and that every
// record's callsign is found by the lookup's search and leads back to it.
int dbb_check(const std::string& dir, dbb_diag& d, std::string& summary);

// --- result files (dbbuild_show.cpp) ---------------------------------------
// Formats a delivered result buffer as text: either the "ERROR ..." message,
// or the record's fields one per line. Returns 0, or -1 when len is not 256.
int dbb_show(const uint8_t* buf, size_t len, std::string& out);
