// dbbuild_append.cpp: adding records to an existing database without
// rewriting its sorted index blocks.
//
// The lookup's block search covers block 1 up to the block that ends the
// extension chain, and the chain's entries are all kept in memory and searched
// when the block search misses. So the chain keeps ending at the last sorted
// block, and every append puts its entries in new blocks after all existing
// ones, linked in at the front of the chain (the header points at the newest).
// The sorted range the search probes never changes, the new blocks lie outside
// it, and each new entry is found through the chain. A later full build or
// --reindex folds them into the sorted blocks.
//
// Every lookup reads the whole chain and keeps its entries in a list, so a
// long chain slows every lookup down. Once an append would leave more than
// DBB_FOLD_BLOCKS appended blocks, it writes the index afresh instead, with
// every entry in the sorted blocks (the table is appended to all the same).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_set>

#include "dbbuild/dbbuild_internal.h"

namespace {

// Copies the first n bytes of path into o, with `patch` laid over its start.
int copy_prefix(const std::string& path, uint64_t n, const uint8_t* patch, size_t patch_len, dbb_out& o,
                std::string& err)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        err = path + ": cannot open (" + std::strerror(errno) + ")";
        return DBB_ERR_DATABASE;
    }
    std::vector<uint8_t> buf(1 << 20);
    uint64_t done = 0;
    int rc = DBB_OK;
    while (done < n) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(buf.size(), n - done));
        ssize_t got = read(fd, buf.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            err = path + ": read failed while copying (" + (got < 0 ? std::strerror(errno) : "file shrank") + ")";
            rc = DBB_ERR_DATABASE;
            break;
        }
        for (size_t i = 0; i < static_cast<size_t>(got); ++i)
            if (done + i < patch_len)
                buf[i] = patch[done + i];
        rc = dbb_out_write(o, buf.data(), static_cast<size_t>(got), err);
        if (rc != DBB_OK)
            break;
        done += static_cast<uint64_t>(got);
    }
    close(fd);
    return rc;
}

std::string key_text(const char* key)
{
    size_t n = DBB_KEY_LEN;
    while (n > 0 && key[n - 1] == ' ') --n;
    return std::string(key, n);
}

}  // namespace

int dbb_append(const std::string& dir, const dbb_input& in, dbb_diag& d, dbb_append_result* res, bool allow_fold)
{
    if (res)
        *res = dbb_append_result();
    std::string err, idx, head;
    if (!dbb_is_dir(dir, err)) {
        dbb_report(d, err);
        return DBB_ERR_USAGE;
    }
    std::string dpath = dbb_join(dir, LKP_DATA_FILE), ipath = dbb_join(dir, LKP_INDEX_FILE);

    // The existing index, whole (it is small: 1 KiB per 55 callsigns).
    if (dbb_read_file(ipath, idx, err) != 0) {
        dbb_report(d, err + "; build a database first");
        return DBB_ERR_DATABASE;
    }
    const uint8_t* x = reinterpret_cast<const uint8_t*>(idx.data());
    dbb_index_info info;
    if (dbb_index_parse(x, idx.size(), info, err) != DBB_OK) {
        dbb_report(d, ipath + ": " + err);
        return DBB_ERR_DATABASE;
    }
    // The table's header and size.
    int fd = open(dpath.c_str(), O_RDONLY);
    if (fd < 0) {
        dbb_report(d, dpath + ": cannot open (" + std::strerror(errno) + ")");
        return DBB_ERR_DATABASE;
    }
    uint8_t dh[DBF_HEADER_LEN];
    ssize_t got = pread(fd, dh, sizeof dh, 0);
    off_t size = lseek(fd, 0, SEEK_END);
    close(fd);
    uint32_t old_n = 0;
    if (got < 0 || size < 0 ||
        dbb_dbf_check(dh, static_cast<size_t>(got), static_cast<uint64_t>(size), old_n, err) != DBB_OK) {
        dbb_report(d, dpath + ": " + (got < 0 || size < 0 ? std::string("cannot read") : err));
        return DBB_ERR_DATABASE;
    }
    for (const auto* list : {&info.sorted_entries, &info.chain_entries})
        for (const dbb_entry& e : *list)
            if (e.record < 1 || e.record > old_n) {
                dbb_report(d, ipath + ": entry " + key_text(e.key) + " points past the table's " +
                                  std::to_string(old_n) + " records");
                return DBB_ERR_DATABASE;
            }

    // New records whose callsign is not in the database yet. A callsign that
    // is there already would stay shadowed by its old entry, so it is refused.
    // The sorted entries are in key order already: a binary search each.
    std::unordered_set<std::string> in_chain;
    for (const dbb_entry& e : info.chain_entries) in_chain.insert(key_text(e.key));
    auto known = [&](const dbb_record& r) {
        dbb_entry probe;
        dbb_record_key(r, probe.key);
        return std::binary_search(info.sorted_entries.begin(), info.sorted_entries.end(), probe, dbb_key_less) ||
               in_chain.count(key_text(probe.key)) > 0;
    };
    std::vector<dbb_record> fresh;
    for (const dbb_record& r : in.records) {
        std::string call = dbb_get_field(r, DBB_F_CALL);
        if (known(r)) {
            std::string where = (r.source < in.sources.size() ? in.sources[r.source] : std::string("input")) + ":" +
                                std::to_string(r.line);
            dbb_bad_row(d, where, "callsign " + call + " is already in the database (a full build replaces it)");
            continue;
        }
        fresh.push_back(r);
    }
    if (fresh.empty()) {
        dbb_report(d, "no new records: nothing appended");
        return DBB_ERR_EMPTY;
    }
    if (old_n + fresh.size() > DBB_MAX_RECORDS) {
        dbb_report(d, "the table would exceed " + std::to_string(DBB_MAX_RECORDS) + " records");
        return DBB_ERR_FULL;
    }
    std::vector<dbb_entry> entries(fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        dbb_record_key(fresh[i], entries[i].key);
        entries[i].record = old_n + static_cast<uint32_t>(i) + 1;
    }
    std::sort(entries.begin(), entries.end(), dbb_key_less);
    size_t new_blocks = (entries.size() + IDX_FIT_ENTRIES - 1) / IDX_FIT_ENTRIES;
    size_t appended_blocks = info.chain.size() - 1 + new_blocks;
    bool fold = allow_fold && appended_blocks > DBB_FOLD_BLOCKS;
    std::vector<dbb_entry> all;
    if (fold) {
        all.reserve(info.sorted_entries.size() + info.chain_entries.size() + entries.size());
        for (const auto* list : {&info.sorted_entries, &info.chain_entries, &entries})
            all.insert(all.end(), list->begin(), list->end());
        if (int rc = dbb_sort_entries(all, d))
            return rc;
        new_blocks = (all.size() + IDX_FIT_ENTRIES - 1) / IDX_FIT_ENTRIES;
    }
    if (static_cast<uint64_t>(info.blocks) + new_blocks > 0xFFFFFFFFull / IDX_BLOCK_SIZE) {
        dbb_report(d, "the index would exceed 4 GiB");
        return DBB_ERR_FULL;
    }

    // The table: old header (count and date updated) and records, the new
    // records, the end marker.
    dbb_out data, index;
    int rc = dbb_out_open(data, dpath, err);
    if (rc == DBB_OK)
        rc = dbb_out_open(index, ipath, err);
    if (rc == DBB_OK) {
        // Count and date updated; the reserved bytes kept, but for the code
        // page mark, which a table from before it was written lacks.
        uint8_t patch[DBF_HEADER_LEN];
        dbb_dbf_header(patch, old_n + static_cast<uint32_t>(fresh.size()), dbb_today());
        std::memcpy(patch + DBH_OFF_RES, dh + DBH_OFF_RES, DBH_SIZE - DBH_OFF_RES);
        patch[DBH_OFF_LANG] = DBH_LANG_CP437;
        rc = copy_prefix(dpath, DBF_HEADER_LEN + static_cast<uint64_t>(old_n) * DBB_RECORD_LEN, patch, DBH_SIZE, data,
                         err);
    }
    if (rc == DBB_OK)
        rc = dbb_write_records(data, fresh, err, d.progress);
    if (rc == DBB_OK) {
        const uint8_t eof = 0x1A;
        rc = dbb_out_write(data, &eof, 1, err);
    }
    if (rc == DBB_OK && fold) {
        std::vector<uint8_t> image;
        dbb_index_image(all, image);
        rc = dbb_out_write(index, image.data(), image.size(), err);
        new_blocks = 0;
    }
    // The index: old blocks untouched except the header, which now points at
    // the first new block; the new blocks link one to the next and the last
    // of them to the old chain's first block.
    if (rc == DBB_OK && !fold) {
        std::vector<uint8_t> h(x, x + IDX_BLOCK_SIZE);
        put_le32(h.data() + FBLK_OFF_LAST_BLK, info.blocks * static_cast<uint32_t>(IDX_BLOCK_SIZE));
        rc = dbb_out_write(index, h.data(), h.size(), err);
    }
    if (rc == DBB_OK && !fold)
        rc = dbb_out_write(index, x + IDX_BLOCK_SIZE, idx.size() - IDX_BLOCK_SIZE, err);
    for (size_t b = 0; rc == DBB_OK && b < new_blocks; ++b) {
        size_t first = b * IDX_FIT_ENTRIES;
        size_t n = std::min(IDX_FIT_ENTRIES, entries.size() - first);
        uint32_t link = b + 1 < new_blocks ? (info.blocks + static_cast<uint32_t>(b) + 1) : info.chain_first;
        uint8_t block[IDX_BLOCK_SIZE];
        dbb_index_block(block, entries.data() + first, n, link * static_cast<uint32_t>(IDX_BLOCK_SIZE));
        rc = dbb_out_write(index, block, sizeof block, err);
    }
    if (rc != DBB_OK) {
        dbb_report(d, err);
        dbb_out_abort(data);
        dbb_out_abort(index);
        return rc;
    }
    // Table first: the old index stays right for the longer table.
    rc = dbb_commit_pair(&data, index, dir, d);
    if (rc == DBB_OK && res) {
        res->written = fresh.size();
        res->folded = fold;
        res->chain_blocks = fold ? 0 : appended_blocks;
    }
    return rc;
}
