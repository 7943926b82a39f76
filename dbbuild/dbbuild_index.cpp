// dbbuild_index.cpp: the block index tavlin_c.idx. Block 0 is the header;
// blocks 1..S hold the entries in ascending key order, 55 to a block (as many
// as fit beside the count, the offset table and the link slot). The header
// points at the extension chain; a fresh index's chain is block S alone, so
// the lookup's block search covers exactly the sorted blocks. Appended blocks
// go after S and are linked in front of it (see dbbuild_append.cpp).
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "dbbuild/dbbuild.h"

namespace {

// Entries are laid out after the whole declared offset table, so any reader
// of the 60-slot view finds the table intact.
constexpr size_t FIRST_ENTRY = IDXB_OFF_IND + 2 * IDX_VIEW_OFFSETS;  // 122
static_assert(FIRST_ENTRY + IDX_ENTRY_SIZE * (IDX_FIT_ENTRIES + 1) <= IDX_BLOCK_SIZE);

// Compares a callsign (no trailing blanks) with a 7-byte blank-padded key
// after removing the key's trailing blanks, as unsigned bytes.
int compare_key(const std::string& call, const char* key)
{
    size_t n = DBB_KEY_LEN;
    while (n > 0 && (key[n - 1] == ' ' || key[n - 1] == '\0')) --n;
    size_t m = std::min(call.size(), n);
    for (size_t i = 0; i < m; ++i) {
        unsigned char a = static_cast<unsigned char>(call[i]), b = static_cast<unsigned char>(key[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (call.size() == n)
        return 0;
    return call.size() < n ? -1 : 1;
}

struct BlockView {
    uint16_t n = 0;
    const uint8_t* base = nullptr;
    const uint8_t* entry(size_t i) const { return base + get_le16(base + IDXB_OFF_IND + 2 * i); }
    uint32_t link() const { return get_le32(entry(n)); }
};

// A block whose table, entries and link lie inside its 1024 bytes.
bool view_block(const uint8_t* data, size_t len, uint32_t b, BlockView& v, std::string& err)
{
    if ((static_cast<uint64_t>(b) + 1) * IDX_BLOCK_SIZE > len) {
        err = "block " + std::to_string(b) + " lies past the end of the file";
        return false;
    }
    v.base = data + static_cast<size_t>(b) * IDX_BLOCK_SIZE;
    v.n = get_le16(v.base);
    if (v.n > IDX_VIEW_MAX_ENTRIES) {
        err = "block " + std::to_string(b) + " claims " + std::to_string(v.n) + " entries";
        return false;
    }
    for (size_t i = 0; i <= v.n; ++i) {
        uint16_t off = get_le16(v.base + IDXB_OFF_IND + 2 * i);
        if (off + IDX_ENTRY_SIZE > IDX_BLOCK_SIZE) {
            err = "block " + std::to_string(b) + " has an entry offset outside the block";
            return false;
        }
    }
    return true;
}

dbb_entry to_entry(const uint8_t* e)
{
    dbb_entry x;
    std::memcpy(x.key, e + SIDX_OFF_CALL, DBB_KEY_LEN);
    x.record = get_le32(e + SIDX_OFF_POINTER);
    return x;
}

std::string key_text(const char* key)
{
    size_t n = DBB_KEY_LEN;
    while (n > 0 && (key[n - 1] == ' ' || key[n - 1] == '\0')) --n;
    return std::string(key, n);
}

}  // namespace

bool dbb_key_less(const dbb_entry& a, const dbb_entry& b) { return std::memcmp(a.key, b.key, DBB_KEY_LEN) < 0; }

void dbb_index_block(uint8_t block[IDX_BLOCK_SIZE], const dbb_entry* e, size_t n, uint32_t link)
{
    std::memset(block, 0, IDX_BLOCK_SIZE);
    put_le16(block + IDXB_OFF_COUNT, static_cast<uint16_t>(n));
    for (size_t i = 0; i <= n; ++i) {
        size_t off = FIRST_ENTRY + IDX_ENTRY_SIZE * i;
        put_le16(block + IDXB_OFF_IND + 2 * i, static_cast<uint16_t>(off));
        uint8_t* p = block + off;
        if (i < n) {
            put_le32(p + SIDX_OFF_POINTER, e[i].record);
            std::memcpy(p + SIDX_OFF_CALL, e[i].key, DBB_KEY_LEN);
            p[SIDX_OFF_VALID] = 0;
        } else {
            put_le32(p + SIDX_OFF_UNUSED, link);
        }
    }
}

void dbb_index_header(uint8_t block[IDX_BLOCK_SIZE], uint32_t chain_first)
{
    // The first word stays 0: when the search probes block 0 (a chain that
    // ends at block 1) it sees an empty block there.
    std::memset(block, 0, IDX_BLOCK_SIZE);
    put_le32(block + FBLK_OFF_LAST_BLK, chain_first * static_cast<uint32_t>(IDX_BLOCK_SIZE));
    put_le16(block + FBLK_OFF_INDEX_RL, static_cast<uint16_t>(IDX_ENTRY_SIZE));
    put_le16(block + FBLK_OFF_MAX_N, static_cast<uint16_t>(IDX_FIT_ENTRIES));
    std::memcpy(block + FBLK_OFF_NAME, "CALL    ", 8);
}

void dbb_index_image(const std::vector<dbb_entry>& sorted, std::vector<uint8_t>& out)
{
    size_t nblocks = (sorted.size() + IDX_FIT_ENTRIES - 1) / IDX_FIT_ENTRIES;
    out.assign((nblocks + 1) * IDX_BLOCK_SIZE, 0);
    dbb_index_header(out.data(), static_cast<uint32_t>(nblocks));
    for (size_t b = 0; b < nblocks; ++b) {
        size_t first = b * IDX_FIT_ENTRIES;
        size_t n = std::min(IDX_FIT_ENTRIES, sorted.size() - first);
        dbb_index_block(out.data() + (b + 1) * IDX_BLOCK_SIZE, sorted.data() + first, n, 0);
    }
}

int dbb_index_parse(const uint8_t* data, size_t len, dbb_index_info& info, std::string& err)
{
    info = dbb_index_info();
    if (len % IDX_BLOCK_SIZE != 0 || len < 2 * IDX_BLOCK_SIZE) {
        err = "size " + std::to_string(len) + " is not a header and at least one block of 1024 bytes";
        return DBB_ERR_DATABASE;
    }
    if (len / IDX_BLOCK_SIZE > 0xFFFFFFFFu / IDX_BLOCK_SIZE) {
        err = "too many blocks";
        return DBB_ERR_DATABASE;
    }
    info.blocks = static_cast<uint32_t>(len / IDX_BLOCK_SIZE);
    uint32_t first = get_le32(data + FBLK_OFF_LAST_BLK);
    if (first % IDX_BLOCK_SIZE != 0 || first == 0 || first / IDX_BLOCK_SIZE >= info.blocks) {
        err = "the header's chain offset " + std::to_string(first) + " names no block";
        return DBB_ERR_DATABASE;
    }
    info.chain_first = first / IDX_BLOCK_SIZE;

    // The chain, to its end.
    std::unordered_set<uint32_t> seen;
    uint32_t b = info.chain_first;
    for (;;) {
        if (!seen.insert(b).second) {
            err = "the extension chain loops back to block " + std::to_string(b);
            return DBB_ERR_DATABASE;
        }
        info.chain.push_back(b);
        BlockView v;
        if (!view_block(data, len, b, v, err))
            return DBB_ERR_DATABASE;
        uint32_t link = v.link();
        if (link == 0)
            break;
        if (link % IDX_BLOCK_SIZE != 0 || link / IDX_BLOCK_SIZE >= info.blocks) {
            err = "block " + std::to_string(b) + " links to offset " + std::to_string(link) + ", which names no block";
            return DBB_ERR_DATABASE;
        }
        b = link / IDX_BLOCK_SIZE;
    }
    info.chain_last = info.chain.back();

    // The sorted blocks the search covers: ascending, no overlaps, no gaps.
    for (uint32_t s = 1; s <= info.chain_last; ++s) {
        BlockView v;
        if (!view_block(data, len, s, v, err))
            return DBB_ERR_DATABASE;
        if (v.n == 0) {
            err = "sorted block " + std::to_string(s) + " is empty";
            return DBB_ERR_DATABASE;
        }
        for (size_t i = 0; i < v.n; ++i) {
            dbb_entry e = to_entry(v.entry(i));
            if (!info.sorted_entries.empty() && !dbb_key_less(info.sorted_entries.back(), e)) {
                err = "block " + std::to_string(s) + ": key " + key_text(e.key) + " does not sort after " +
                      key_text(info.sorted_entries.back().key);
                return DBB_ERR_DATABASE;
            }
            info.sorted_entries.push_back(e);
        }
    }
    // Blocks after the sorted ones: each must be an appended block on the chain.
    for (uint32_t s = info.chain_last + 1; s < info.blocks; ++s) {
        if (!seen.count(s)) {
            err = "block " + std::to_string(s) + " is neither sorted nor on the extension chain";
            return DBB_ERR_DATABASE;
        }
    }
    for (uint32_t c : info.chain) {
        if (c == info.chain_last)
            continue;
        if (c < info.chain_last) {
            err = "chain block " + std::to_string(c) + " lies inside the sorted blocks";
            return DBB_ERR_DATABASE;
        }
        BlockView v;
        view_block(data, len, c, v, err);
        for (size_t i = 0; i < v.n; ++i) info.chain_entries.push_back(to_entry(v.entry(i)));
    }
    return DBB_OK;
}

uint32_t dbb_index_search(const uint8_t* data, size_t len, const dbb_index_info& info, const std::string& call,
                          int* probes)
{
    std::string err;
    int64_t first = 1, last = static_cast<int64_t>(info.chain_last) + 1;
    int64_t next = (last - first) / 2;
    BlockView v;
    int used = 0;
    for (int p = 0; p < 91; ++p) {
        if (next < 0 || !view_block(data, len, static_cast<uint32_t>(next), v, err)) {
            if (probes)
                *probes = used + 1;
            return 0;
        }
        ++used;
        if (v.n == 0) {
            first = next;  // an empty block is passed over
        } else if (compare_key(call, reinterpret_cast<const char*>(v.entry(v.n - 1)) + SIDX_OFF_CALL) > 0) {
            first = next;
        } else if (compare_key(call, reinterpret_cast<const char*>(v.entry(0)) + SIDX_OFF_CALL) >= 0) {
            break;
        } else {
            last = next;
        }
        next = (last - first) / 2 + first;
    }
    if (probes)
        *probes = used;
    for (size_t k = 0; k < v.n; ++k)
        if (compare_key(call, reinterpret_cast<const char*>(v.entry(k)) + SIDX_OFF_CALL) == 0)
            return get_le32(v.entry(k) + SIDX_OFF_POINTER);
    // Then every entry of the chain, in chain order.
    for (uint32_t c : info.chain) {
        if (!view_block(data, len, c, v, err))
            return 0;
        for (size_t k = 0; k < v.n; ++k)
            if (compare_key(call, reinterpret_cast<const char*>(v.entry(k)) + SIDX_OFF_CALL) == 0)
                return get_le32(v.entry(k) + SIDX_OFF_POINTER);
    }
    return 0;
}
