// lookup_index.cpp: the index search. The chain's entries go into a list;
// a binary search over the physical blocks finds the block whose key range
// covers the callsign; that block is scanned, then the list.
//
// Damaged files: a block whose count or offsets would place an entry or the
// link outside its 1024 bytes is reported as a failed read of the stage that
// read it, and a chain that comes back to a block it has already visited
// ends with the chain's read failure. So every read stays inside the block.
#include "lookup/lookup_index.h"

#include <cstring>
#include <unordered_set>

#include "dosfile/dosfile.h"
#include "lookup/lookup_result.h"
#include "nlist/nlist.h"

namespace lookup {

sidx Idx = {};
int16_t List = 0;
LkpStats lkp_stats = {};

namespace {

// The last index block read. The block search probes the same block again
// when its bounds come to rest one block apart; those probes are served from
// this copy instead of the file.
struct BlockCache {
    bool valid;
    int fh;
    uint64_t offset;
    uint8_t data[IDX_BLOCK_SIZE];
};
BlockCache g_cache = {};

void cache_forget() { g_cache.valid = false; }

// Positions fh to offset and reads one whole block; a short read fails.
int read_block(int fh, uint64_t offset, uint8_t* block, int seek_msg, int read_msg)
{
    if (g_cache.valid && g_cache.fh == fh && g_cache.offset == offset) {
        std::memcpy(block, g_cache.data, IDX_BLOCK_SIZE);
        ++lkp_stats.cache_hits;
        return LKP_MSG_NONE;
    }
    cache_forget();
    if (dos_seek(fh, offset) != 0)
        return seek_msg;
    long got = dos_read(fh, block, IDX_BLOCK_SIZE);
    ++lkp_stats.index_reads;
    if (got > 0)
        lkp_stats.index_bytes += got;
    if (got != static_cast<long>(IDX_BLOCK_SIZE))
        return read_msg;
    std::memcpy(g_cache.data, block, IDX_BLOCK_SIZE);
    g_cache.fh = fh;
    g_cache.offset = offset;
    g_cache.valid = true;
    return LKP_MSG_NONE;
}

size_t block_count(const uint8_t* block) { return get_le16(block + IDXB_OFF_COUNT); }

size_t block_ind(const uint8_t* block, size_t i) { return get_le16(block + IDXB_OFF_IND + 2 * i); }

// Terminates an entry's key (NUL in the byte after it) and removes its
// trailing blanks, as strim does; written out for the 7-byte key because the
// search does this for every entry it looks at.
inline void trim_key(sidx* e)
{
    e->valid = '\0';
    size_t n = 0;
    while (n < IDX_KEY_LEN && e->call[n] != '\0') ++n;
    while (n > 0 && e->call[n - 1] == ' ') --n;
    if (n < IDX_KEY_LEN)
        e->call[n] = '\0';  // else valid, just after, ends it
}

// Compares two texts as unsigned bytes, as strcmp does.
inline int compare_text(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y || x == 0)
            return x - y;
    }
}

// Copies a 16-byte entry, terminates its key and trims it.
void key_entry(const uint8_t* src, sidx* e)
{
    std::memcpy(e, src, IDX_ENTRY_SIZE);
    trim_key(e);
}

}  // namespace

int lkp_block_ok(const uint8_t* block)
{
    size_t n = block_count(block);
    if (IDXB_OFF_IND + 2 * (n + 1) > IDX_BLOCK_SIZE)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        if (block_ind(block, i) + IDX_ENTRY_SIZE > IDX_BLOCK_SIZE)
            return 0;
    }
    return block_ind(block, n) + IDX_LINK_SIZE <= IDX_BLOCK_SIZE ? 1 : 0;
}

int idcomp(const char* call, const uint8_t* block, int k)
{
    sidx e = {};
    size_t slot = IDXB_OFF_IND + 2 * static_cast<size_t>(k);
    if (k >= 0 && slot + 2 <= IDX_BLOCK_SIZE) {
        size_t off = block_ind(block, static_cast<size_t>(k));
        if (off + IDX_ENTRY_SIZE <= IDX_BLOCK_SIZE)
            key_entry(block + off, &e);
    }
    int r = compare_text(call, e.call);
    if (r == 0)
        Idx = e;
    return r;
}

int lkp_read_chain(int fh, uint32_t* last_block)
{
    uint8_t block[IDX_BLOCK_SIZE];
    long got = dos_read(fh, block, IDX_BLOCK_SIZE);
    ++lkp_stats.index_reads;
    if (got > 0)
        lkp_stats.index_bytes += got;
    if (got != static_cast<long>(IDX_BLOCK_SIZE))
        return LKP_MSG_INITIAL_READ;
    uint32_t next = get_le32(block + FBLK_OFF_LAST_BLK);

    int id = lDef(L_SINGLY, L_LINEAR);
    if (id < 1)
        return LKP_MSG_LIST_CREATE;
    List = static_cast<int16_t>(id);

    std::unordered_set<uint32_t> visited;
    for (;;) {
        // A chain that comes back to a block it has read would run forever.
        if (!visited.insert(next).second || static_cast<long>(visited.size()) > LKP_MAX_CHAIN_BLOCKS) {
            return LKP_MSG_EXT_READ;
        }
        *last_block = next;
        int msg = read_block(fh, next, block, LKP_MSG_EXT_SEEK, LKP_MSG_EXT_READ);
        if (msg != LKP_MSG_NONE)
            return msg;
        if (!lkp_block_ok(block))
            return LKP_MSG_EXT_READ;
        size_t n = block_count(block);
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(&Idx, block + block_ind(block, i), IDX_ENTRY_SIZE);
            if (lInsNode(List, L_LAST, &Idx, IDX_ENTRY_SIZE, 0) != 0)
                return LKP_MSG_LIST_INSERT;
        }
        next = get_le32(block + block_ind(block, n));
        if (next == 0)
            return LKP_MSG_NONE;
    }
}

int lkp_block_search(int fh, const char* call, uint32_t last_block, uint8_t* block)
{
    int64_t First_block = 1;
    int64_t Last_block = static_cast<int64_t>(last_block / IDX_BLOCK_SIZE) + 1;
    // The first probe is the half distance alone, without First_block added.
    int64_t Next_block = (Last_block - First_block) / 2;
    for (int probe = 0; probe < LKP_MAX_PROBES; ++probe) {
        ++lkp_stats.probes;
        int msg = read_block(fh, static_cast<uint64_t>(Next_block) * IDX_BLOCK_SIZE, block, LKP_MSG_IDX_SEEK,
                             LKP_MSG_IDX_READ);
        if (msg != LKP_MSG_NONE)
            return msg;
        if (!lkp_block_ok(block))
            return LKP_MSG_IDX_READ;
        int n = static_cast<int>(block_count(block));
        if (n == 0) {
            // An empty block (block 0, the header, reads as one) holds no
            // range; the search passes upwards over it.
            First_block = Next_block;
        } else {
            int after_last = idcomp(call, block, n - 1);
            int from_first = idcomp(call, block, 0);
            if (after_last > 0)
                First_block = Next_block;
            else if (from_first >= 0)
                return LKP_MSG_NONE;
            else
                Last_block = Next_block;
        }
        Next_block = (Last_block - First_block) / 2 + First_block;
    }
    // Out of probes: the block read last is the one scanned.
    return LKP_MSG_NONE;
}

int lkp_find_in_block(const char* call, const uint8_t* block)
{
    int n = static_cast<int>(block_count(block));
    for (int k = 0; k < n; ++k) {
        if (idcomp(call, block, k) == 0)
            return 1;
    }
    return 0;
}

void lkp_key_entry(const uint8_t* src, sidx* e) { key_entry(src, e); }

int lkp_find_entry(const char* call, const uint8_t* block)
{
    if (lkp_find_in_block(call, block))
        return LKP_MSG_NONE;
    int size = List > 0 ? lSize(List) : 0;
    for (int j = 1; j <= size; ++j) {
        sidx e;
        if (lGetIndxNode(List, static_cast<int16_t>(j), &e, IDX_ENTRY_SIZE) < 0)
            continue;
        trim_key(&e);
        if (compare_text(call, e.call) == 0) {
            Idx = e;
            return LKP_MSG_NONE;
        }
    }
    return LKP_MSG_NOT_FOUND;
}

int lkp_index_lookup(int fh, const char* call)
{
    cache_forget();
    // A key holds 7 characters: a longer callsign is in no entry (and must
    // not match whoever holds its first 7).
    if (std::strlen(call) > IDX_KEY_LEN)
        return LKP_MSG_NOT_FOUND;
    uint32_t last_block = 0;
    int msg = lkp_read_chain(fh, &last_block);
    if (msg != LKP_MSG_NONE)
        return msg;
    uint8_t block[IDX_BLOCK_SIZE];
    msg = lkp_block_search(fh, call, last_block, block);
    if (msg != LKP_MSG_NONE)
        return msg;
    return lkp_find_entry(call, block);
}

void lkp_index_release()
{
    if (List > 0)
        lDel(List);
    List = 0;
    cache_forget();
}

void index_reset()
{
    Idx = {};
    List = 0;
    lkp_stats = {};
    g_cache = {};
}

}  // namespace lookup
