// lookup_batch_fuzz.cpp: libFuzzer target for tavlin -b's input. The input
// is the standard input of a batch over a small sound database (W1AW,
// K1ABCDE and N0CHAIN, the last only in the extension chain). Whatever the
// bytes, every input line gets exactly one answer line, each answer holds a
// tab after the callsign, no answer holds a control byte but its tabs and
// line break, and the status is 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "lookup/lookup_batch.h"
#include "lookup/lookup_format.h"
#include "lookup/lookup_run.h"
#include "testing/fuzz_files.h"

namespace {

// An index block of entries (key, record) with the given link.
std::vector<uint8_t> entry_block(const std::vector<std::pair<const char*, uint32_t>>& entries, uint32_t link)
{
    std::vector<uint8_t> b(IDX_BLOCK_SIZE, 0);
    const size_t n = entries.size();
    put_le16(&b[IDXB_OFF_COUNT], static_cast<uint16_t>(n));
    size_t off = IDXB_OFF_IND + 2 * (n + 1);
    for (size_t i = 0; i <= n; ++i, off += IDX_ENTRY_SIZE) {
        put_le16(&b[IDXB_OFF_IND + 2 * i], static_cast<uint16_t>(off));
        if (i == n) {
            put_le32(&b[off], link);
            break;
        }
        put_le32(&b[off + SIDX_OFF_POINTER], entries[i].second);
        std::memset(&b[off + SIDX_OFF_CALL], ' ', IDX_KEY_LEN);
        std::memcpy(&b[off + SIDX_OFF_CALL], entries[i].first, std::strlen(entries[i].first));
    }
    return b;
}

void write_database(const std::string& dir)
{
    std::vector<uint8_t> idx(IDX_BLOCK_SIZE, 0);
    put_le32(&idx[FBLK_OFF_LAST_BLK], 2 * IDX_BLOCK_SIZE);
    for (const auto& blk :
         {entry_block({{"K1ABCDE", 2}, {"W1AW", 1}}, 0), entry_block({{"N0CHAIN", 3}}, IDX_BLOCK_SIZE)})
        idx.insert(idx.end(), blk.begin(), blk.end());
    // The chain: header -> block 2 -> block 1 (the sorted block) -> end.
    fuzz_put(dir + "/tavlin_c.idx", idx.data(), idx.size());

    const char* calls[] = {"W1AW", "K1ABCDE", "N0CHAIN"};
    std::vector<uint8_t> dat(DBH_SIZE, 0);
    dat[0] = 0x03;
    put_le32(&dat[DBH_OFF_NO_RECORDS], 3);
    put_le16(&dat[DBH_OFF_L_HDR], DB_HEADER_LEN);
    put_le16(&dat[DBH_OFF_L_REC], DB_MIN_RECORD_LEN);
    for (const auto& f : LKP_FIELDS) {
        uint8_t d[DBF_DESC_SIZE] = {};
        std::memcpy(d, f.name, std::strlen(f.name));
        d[DBF_DESC_OFF_TYPE] = 'C';
        d[DBF_DESC_OFF_WIDTH] = f.width;
        dat.insert(dat.end(), d, d + DBF_DESC_SIZE);
    }
    dat.push_back(DBF_DESC_END);
    for (const char* call : calls) {
        std::vector<uint8_t> rec(DB_MIN_RECORD_LEN, ' ');
        std::memcpy(&rec[1], call, std::strlen(call));
        std::memcpy(&rec[1 + 8], "NAME\x82", 5);  // a PC letter in the last name
        dat.insert(dat.end(), rec.begin(), rec.end());
    }
    dat.push_back(0x1A);
    fuzz_put(dir + "/callsign.dat", dat.data(), dat.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = [] {
        const std::string& d = fuzz_scratch_dir("lookup_batch_fuzz");
        write_database(d);
        return d;
    }();
    const std::string in_path = dir + "/in", out_path = dir + "/out";
    fuzz_put(in_path, data, size);
    fuzz_put(out_path, nullptr, 0);
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0)
        std::abort();
    lookup::lookup_reset();
    const int status = lookup::lkp_batch(dir, in, out);
    close(in);
    close(out);
    if (status != 0)
        std::abort();

    size_t lines = 0;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    if (size > 0 && data[size - 1] != '\n')
        ++lines;
    std::string answers;
    if (FILE* f = std::fopen(out_path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) answers.append(buf, n);
        std::fclose(f);
    }
    size_t answered = 0;
    bool tab_seen = false;
    for (unsigned char c : answers) {
        if (c == '\n') {
            if (!tab_seen)
                std::abort();
            ++answered;
            tab_seen = false;
        } else if (c == '\t') {
            tab_seen = true;
        } else if (c < 0x20 || c == 0x7F) {
            std::abort();
        }
    }
    if (answered != lines || (!answers.empty() && answers.back() != '\n'))
        std::abort();
    return 0;
}
