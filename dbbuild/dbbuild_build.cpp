// dbbuild_build.cpp: writing a whole new database (table and sorted index),
// rewriting the index from the table (folding appended entries in), and the
// database check.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>

#include "dbbuild/dbbuild_internal.h"
#include "dbbuild/dbbuild_progress.h"
#include "lookup/lookup_lock.h"

namespace {

// Strips the blank padding from a 7-byte key for messages and map lookups: "K1AB   " gives "K1AB",
// and an all-blank key gives an empty string.
std::string key_text(const char* key)
{
    size_t n = DBB_KEY_LEN;
    while (n > 0 && key[n - 1] == ' ') --n;
    return std::string(key, n);
}

// Builds the whole index image in memory and writes it with one call; dbb_index_image needs at
// least one entry, so callers refuse an empty list before they get here.
int write_index(dbb_out& o, const std::vector<dbb_entry>& sorted, std::string& err)
{
    std::vector<uint8_t> image;
    dbb_index_image(sorted, image);
    return dbb_out_write(o, image.data(), image.size(), err);
}

}  // namespace

// Sorts entries and refuses duplicate keys (the readers drop them already;
// this guards the file format's promise of one entry per callsign).
int dbb_sort_entries(std::vector<dbb_entry>& e, dbb_diag& d)
{
    // After sorting, equal keys sit next to each other, so one pass over neighbours finds any
    // duplicate. Only the first one found is reported, and the caller then stops before any file
    // is opened.
    std::sort(e.begin(), e.end(), dbb_key_less);
    for (size_t i = 1; i < e.size(); ++i) {
        // Compares all 7 bytes, padding included, which for blank-padded keys is the same as
        // comparing the trimmed callsigns.
        if (std::memcmp(e[i - 1].key, e[i].key, DBB_KEY_LEN) == 0) {
            dbb_report(d, "callsign " + key_text(e[i].key) + " is in records " + std::to_string(e[i - 1].record) +
                              " and " + std::to_string(e[i].record));
            return DBB_ERR_INPUT;
        }
    }
    return DBB_OK;
}

bool dbb_is_dir(const std::string& dir, std::string& err)
{
    struct stat st;
    // stat follows symbolic links, so a link to a directory is accepted too.
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        err = "database directory " + dir + " does not exist";
        return false;
    }
    return true;
}

// Collects records in a buffer of at least 1 MiB and writes it whenever one more record would not
// fit, so the buffer never grows. With a capacity of exactly 1048576 bytes, each write holds 8004
// records (8004 × 131 = 1048524, and adding 131 more would pass the capacity). Progress advances
// once per write, counted in records.
int dbb_write_records(dbb_out& o, const std::vector<dbb_record>& recs, std::string& err, dbb_progress* progress)
{
    dbb_progress_begin_writing(progress, recs.size());
    std::vector<uint8_t> buf;
    buf.reserve(1 << 20);
    for (const dbb_record& r : recs) {
        buf.insert(buf.end(), r.raw, r.raw + DBB_RECORD_LEN);
        if (buf.size() + DBB_RECORD_LEN > buf.capacity()) {
            if (int rc = dbb_out_write(o, buf.data(), buf.size(), err))
                return rc;
            dbb_progress_wrote(progress, buf.size() / DBB_RECORD_LEN);
            buf.clear();
        }
    }
    // Writes what is left after the last full batch. For an empty list nothing is written, but the
    // progress still gets its begin call.
    if (!buf.empty()) {
        if (int rc = dbb_out_write(o, buf.data(), buf.size(), err))
            return rc;
        dbb_progress_wrote(progress, buf.size() / DBB_RECORD_LEN);
    }
    return DBB_OK;
}

int dbb_swap_lock(const std::string& dir, std::string& err)
{
    int lock = lookup::lkp_lock_exclusive(dir);
    if (lock < 0)
        err = "cannot lock " + lookup::lkp_lock_path(dir) + " for the swap: " + std::strerror(errno);
    return lock;
}

// data may be null when only the index is replaced, as dbb_reindex does. Both files are flushed
// and closed before the swap lock is taken, so the slow part runs without holding up lookups. The
// renames then happen under the lock, table first.
int dbb_commit_pair(dbb_out* data, dbb_out& index, const std::string& dir, dbb_diag& d)
{
    std::string err;
    int rc = data ? dbb_out_finish(*data, err) : DBB_OK;
    if (rc == DBB_OK)
        rc = dbb_out_finish(index, err);
    // The renames under the lock: a lookup opens both files of the old
    // database or both of the new one, never one of each.
    int lock = -1;
    if (rc == DBB_OK) {
        lock = dbb_swap_lock(dir, err);
        if (lock < 0)
            rc = DBB_ERR_WRITE;
    }
    if (rc == DBB_OK && data)
        rc = dbb_out_commit(*data, err);
    if (rc == DBB_OK) {
        rc = dbb_out_commit(index, err);
        // Past this point the table's rename has already gone through, so aborting cannot undo it;
        // the message tells the user how to rebuild a matching index.
        if (rc != DBB_OK && data)
            err += "; the new table is in place but the index is not: run tavlin-build --reindex -p " + dir;
    }
    lookup::lkp_unlock(lock);
    if (rc != DBB_OK) {
        dbb_report(d, err);
        // The abort removes whichever temporary files are left; the header allows calling it on a
        // file that was already committed.
        if (data)
            dbb_out_abort(*data);
        dbb_out_abort(index);
        return rc;
    }
    dbb_sync_dir(dir);
    return DBB_OK;
}

// Record i of the input becomes record number i + 1 of the table. Duplicates and size limits are
// checked before either temporary file is opened. The writes go in this order: header, records,
// end marker, index. Any failure aborts both temporaries, so the old database stays as it was.
int dbb_build(const std::string& dir, const dbb_input& in, dbb_diag& d)
{
    std::string err;
    if (!dbb_is_dir(dir, err)) {
        dbb_report(d, err);
        return DBB_ERR_USAGE;
    }
    if (in.records.empty()) {
        dbb_report(d, "no usable records: nothing written");
        return DBB_ERR_EMPTY;
    }
    if (in.records.size() > DBB_MAX_RECORDS) {
        dbb_report(d, std::to_string(in.records.size()) + " records: more than the table can address (" +
                          std::to_string(DBB_MAX_RECORDS) + ")");
        return DBB_ERR_FULL;
    }
    std::vector<dbb_entry> entries(in.records.size());
    for (size_t i = 0; i < in.records.size(); ++i) {
        dbb_record_key(in.records[i], entries[i].key);
        entries[i].record = static_cast<uint32_t>(i + 1);
    }
    if (int rc = dbb_sort_entries(entries, d))
        return rc;

    dbb_out data, index;
    int rc = dbb_out_open(data, dbb_join(dir, LKP_DATA_FILE), err);
    if (rc == DBB_OK)
        rc = dbb_out_open(index, dbb_join(dir, LKP_INDEX_FILE), err);
    if (rc == DBB_OK) {
        uint8_t head[DBF_HEADER_LEN];
        // The header records the final count at once, because the records that follow are exactly
        // in.records.
        dbb_dbf_header(head, static_cast<uint32_t>(in.records.size()), dbb_today());
        rc = dbb_out_write(data, head, sizeof head, err);
    }
    if (rc == DBB_OK)
        rc = dbb_write_records(data, in.records, err, d.progress);
    if (rc == DBB_OK) {
        // The 1Ah byte after the last record is the end-of-file marker; dbb_check only notes it
        // when it is missing.
        const uint8_t eof = 0x1A;
        rc = dbb_out_write(data, &eof, 1, err);
    }
    if (rc == DBB_OK)
        rc = write_index(index, entries, err);
    if (rc != DBB_OK) {
        dbb_report(d, err);
        dbb_out_abort(data);
        dbb_out_abort(index);
        return rc;
    }
    return dbb_commit_pair(&data, index, dir, d);
}

// Reads the whole table into memory and passes its length as both the header length and the file
// size to dbb_dbf_check. Only the index is written again, so the table file is never replaced.
int dbb_reindex(const std::string& dir, dbb_diag& d)
{
    std::string err, table;
    if (!dbb_is_dir(dir, err)) {
        dbb_report(d, err);
        return DBB_ERR_USAGE;
    }
    std::string path = dbb_join(dir, LKP_DATA_FILE);
    if (dbb_read_file(path, table, err) != 0) {
        dbb_report(d, err);
        return DBB_ERR_DATABASE;
    }
    uint32_t n = 0;
    const uint8_t* t = reinterpret_cast<const uint8_t*>(table.data());
    if (dbb_dbf_check(t, table.size(), table.size(), n, err) != DBB_OK) {
        dbb_report(d, path + ": " + err);
        return DBB_ERR_DATABASE;
    }
    std::vector<dbb_entry> entries;
    entries.reserve(n);
    std::unordered_map<std::string, uint32_t> seen;
    dbb_progress_begin_reading(d.progress, static_cast<uint64_t>(n) * DBB_RECORD_LEN);
    for (uint32_t r = 1; r <= n; ++r) {
        dbb_progress_read(d.progress, DBB_RECORD_LEN, 1);
        dbb_record rec;
        std::memcpy(rec.raw, t + DBF_HEADER_LEN + static_cast<size_t>(r - 1) * DBB_RECORD_LEN, DBB_RECORD_LEN);
        std::string call = dbb_get_field(rec, DBB_F_CALL), norm, why;
        std::string at = path + ": record " + std::to_string(r);
        // A callsign must already be in its normalised form to be indexed. When normalising
        // succeeds but changes the text (for example "k1ab" becomes "K1AB"), why stays empty and
        // the generic message is used.
        if (dbb_norm_call(call, DBB_KEY_LEN, norm, why) != 0 || norm != call) {
            ++d.bad_rows;
            dbb_report(d, at + ": " + (why.empty() ? "callsign not in upper case" : why) + "; not indexed");
            continue;
        }
        // seen maps each callsign to the first record that holds it. That record gets the entry,
        // and every later record with the same callsign is counted as a bad row and left out.
        auto [it, fresh] = seen.emplace(call, r);
        if (!fresh) {
            ++d.bad_rows;
            dbb_report(
                d, at + ": callsign " + call + " already in record " + std::to_string(it->second) + "; not indexed");
            continue;
        }
        dbb_entry e;
        dbb_record_key(rec, e.key);
        e.record = r;
        entries.push_back(e);
    }
    if (entries.empty()) {
        dbb_report(d, "no record with a usable callsign: index not written");
        return DBB_ERR_EMPTY;
    }
    // seen has already removed duplicates, so here this mainly sorts; the duplicate check cannot
    // trigger.
    if (int rc = dbb_sort_entries(entries, d))
        return rc;
    dbb_out index;
    int rc = dbb_out_open(index, dbb_join(dir, LKP_INDEX_FILE), err);
    if (rc == DBB_OK)
        rc = write_index(index, entries, err);
    if (rc != DBB_OK) {
        dbb_report(d, err);
        dbb_out_abort(index);
        return rc;
    }
    return dbb_commit_pair(nullptr, index, dir, d);
}

// Fills summary on every path that reaches the end of the checks. It returns DBB_ERR_DATABASE when
// any problem was found, and only the first 20 problems are reported one by one.
int dbb_check(const std::string& dir, dbb_diag& d, std::string& summary)
{
    std::string err, table, idx;
    std::string dpath = dbb_join(dir, LKP_DATA_FILE), ipath = dbb_join(dir, LKP_INDEX_FILE);
    // Both files of one build: read under the lock a lookup takes to open them.
    int lock = lookup::lkp_lock_shared(dir);
    bool read_ok = dbb_read_file(dpath, table, err) == 0 && dbb_read_file(ipath, idx, err) == 0;
    lookup::lkp_unlock(lock);
    if (!read_ok) {
        dbb_report(d, err);
        return DBB_ERR_DATABASE;
    }
    uint32_t n = 0;
    const uint8_t* t = reinterpret_cast<const uint8_t*>(table.data());
    if (dbb_dbf_check(t, table.size(), table.size(), n, err) != DBB_OK) {
        dbb_report(d, dpath + ": " + err);
        return DBB_ERR_DATABASE;
    }
    // A missing or misplaced marker is only a note and does not count as a problem. It is accepted
    // only when the file is exactly header + n × 131 + 1 bytes long and ends in 1Ah.
    if (table.size() != DBF_HEADER_LEN + static_cast<size_t>(n) * DBB_RECORD_LEN + 1 ||
        static_cast<uint8_t>(table.back()) != 0x1A)
        dbb_report(d, dpath + ": note: no 1Ah end-of-file marker");
    const uint8_t* x = reinterpret_cast<const uint8_t*>(idx.data());
    dbb_index_info info;
    if (dbb_index_parse(x, idx.size(), info, err) != DBB_OK) {
        dbb_report(d, ipath + ": " + err);
        return DBB_ERR_DATABASE;
    }
    size_t problems = 0;
    auto problem = [&](const std::string& m) {
        if (++problems <= 20)
            dbb_report(d, m);
    };
    // Every entry names a record holding its callsign.
    std::unordered_map<std::string, uint32_t> keys;
    for (const auto* list : {&info.sorted_entries, &info.chain_entries}) {
        for (const dbb_entry& e : *list) {
            std::string k = key_text(e.key);
            if (e.record < 1 || e.record > n) {
                problem(ipath + ": entry " + k + " points to record " + std::to_string(e.record) + " of " +
                        std::to_string(n));
                continue;
            }
            // The + 1 skips the deletion mark to reach the CALL field. Requiring a blank after the
            // 7 key bytes keeps a longer callsign that starts with the same 7 bytes from matching
            // this key.
            const char* call = reinterpret_cast<const char*>(t) + DBF_HEADER_LEN +
                               static_cast<size_t>(e.record - 1) * DBB_RECORD_LEN + 1;
            if (std::memcmp(call, e.key, DBB_KEY_LEN) != 0 || call[DBB_KEY_LEN] != ' ')
                problem(ipath + ": entry " + k + " points to record " + std::to_string(e.record) + ", which holds " +
                        std::string(call, 8));
            // Entries from the sorted blocks and from the chain share one map, so the same
            // callsign in both places is caught as well.
            if (!keys.emplace(k, e.record).second)
                problem(ipath + ": callsign " + k + " indexed twice");
        }
    }
    // Every record with a callsign is found the way the lookup searches.
    size_t unindexed = 0, found = 0;
    int max_probes = 0;
    dbb_progress_begin_reading(d.progress, static_cast<uint64_t>(n) * DBB_RECORD_LEN, "checking", false);
    for (uint32_t r = 1; r <= n; ++r) {
        dbb_progress_read(d.progress, DBB_RECORD_LEN, 1);
        dbb_record rec;
        std::memcpy(rec.raw, t + DBF_HEADER_LEN + static_cast<size_t>(r - 1) * DBB_RECORD_LEN, DBB_RECORD_LEN);
        std::string call = dbb_get_field(rec, DBB_F_CALL);
        auto it = keys.find(call);
        // A record counts as unindexed when its callsign is empty, has no entry, or its entry
        // points at a different record, as happens to a later duplicate of an indexed callsign.
        if (call.empty() || it == keys.end() || it->second != r) {
            ++unindexed;
            continue;
        }
        int probes = 0;
        // Runs the lookup's own search over the image in memory. The largest probe count of any
        // search goes into the summary.
        uint32_t got = dbb_index_search(x, idx.size(), info, call, &probes);
        max_probes = std::max(max_probes, probes);
        if (got != r)
            problem(ipath + ": the search for " + call + " gives record " + std::to_string(got) + " instead of " +
                    std::to_string(r));
        else
            ++found;
    }
    // The chain always includes the last sorted block, chain_last, so a freshly built index
    // reports 0 appended blocks.
    size_t appended_blocks = info.chain.size() - 1;
    summary = std::to_string(n) + " records, " + std::to_string(info.chain_last) + " sorted blocks (" +
              std::to_string(info.sorted_entries.size()) + " entries), " + std::to_string(appended_blocks) +
              " appended blocks (" + std::to_string(info.chain_entries.size()) + " entries); " + std::to_string(found) +
              " callsigns found, at most " + std::to_string(max_probes) + " block probes";
    if (unindexed)
        summary += "; " + std::to_string(unindexed) + " records not indexed";
    // Gives the count of problems past the 20 reported above.
    if (problems > 20)
        dbb_report(d, "... and " + std::to_string(problems - 20) + " more problems");
    return problems ? DBB_ERR_DATABASE : DBB_OK;
}
