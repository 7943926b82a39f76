// lookup_index.h: finding a callsign's entry in the block index
// "tavlin_c.idx": the extension chain read into a list, the block search,
// the scan of the covering block, and the list search when that fails.
//
// Every function here returns a message number of lookup_result.h:
// LKP_MSG_NONE when it went well.
#pragma once

#include <cstdint>

#include "lookup/lookup_format.h"

namespace lookup {

inline constexpr int LKP_MAX_PROBES = 91;
// A chain of more blocks than this is treated as looping: the entry list
// cannot hold the entries of a longer one anyway.
inline constexpr long LKP_MAX_CHAIN_BLOCKS = 65536;

extern sidx Idx;      // the entry found (NUL after its key, key trimmed)
extern int16_t List;  // id of the list of the chain's entries (0: none)

// Counters of the reads the lookup makes, for measurements.
struct LkpStats {
    long index_reads;  // index blocks read from the file
    long index_bytes;  // bytes read from the index file
    long cache_hits;   // index blocks served from the last-block copy
    long probes;       // blocks probed by the block search
    long data_reads;   // reads of the data file
    long data_bytes;   // bytes read from the data file
};
extern LkpStats lkp_stats;

// 1 when block's count and offsets place every entry (16 bytes) and the
// link (4 bytes) inside its 1024 bytes, else 0.
int lkp_block_ok(const uint8_t* block);

// Compares the callsign with the key of entry k of block (trailing blanks
// removed, unsigned bytes): negative when the callsign sorts before the key,
// 0 when equal (Idx then receives the entry), positive when after. k must
// name an entry inside the block (see lkp_block_ok); an entry outside it
// compares as an empty key.
int idcomp(const char* call, const uint8_t* block, int k);

// Stage 1: reads the index header and the extension chain, appending every
// entry of the chain's blocks to a new list (List). *last_block receives the
// byte offset of the chain's last block.
int lkp_read_chain(int fh, uint32_t* last_block);
// Stage 2: the block search over blocks 1 to the chain's last block, at most
// 91 probes. block receives the block read last.
int lkp_block_search(int fh, const char* call, uint32_t last_block, uint8_t* block);
// Stage 3: the entry in block, else in the list; Idx receives it.
int lkp_find_entry(const char* call, const uint8_t* block);
// The first half of stage 3: 1 when an entry of block holds call (Idx then
// receives it), else 0. block must have passed lkp_block_ok.
int lkp_find_in_block(const char* call, const uint8_t* block);
// Copies the 16-byte entry at src into *e as the search keeps it: NUL after
// the key, trailing blanks of the key removed.
void lkp_key_entry(const uint8_t* src, sidx* e);

// Stages 1 to 3 over the open index file fh. The list is left in place
// (lkp_index_release frees it). A callsign longer than a key (7 characters)
// is LKP_MSG_NOT_FOUND at once, without reading the file.
int lkp_index_lookup(int fh, const char* call);
// Deletes the entry list, if any.
void lkp_index_release();

// Back to the start state (Idx zero, no list, no cached block, counters 0).
void index_reset();

}  // namespace lookup
