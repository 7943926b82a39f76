// lookup_mutation_test.cpp: the index and data readers over many randomly
// damaged copies of a small database (fixed seed, bounded). Whatever the
// bytes, a lookup ends with a message of the table, reads stay inside their
// buffers (the sanitizers watch), nothing hangs, and a record delivered with
// success is the asked licensee's. TAVLIN_DAMAGE_RUNS and TAVLIN_DAMAGE_SEED
// set the number of damaged databases and the seed (scripts/damage-run.sh
// runs a large count).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"

namespace {

using namespace lookup;

struct Base {
    fx::Bytes index, data;
    std::vector<std::string> calls;
};

Base make_base()
{
    Base b;
    std::vector<fx::Record> recs;
    std::vector<fx::Entry> blocks[3];
    for (int i = 0; i < 12; ++i) {
        fx::Record r;
        r.call = "K" + std::to_string(10 + i) + "X";
        r.last = "NAME" + std::to_string(i);
        r.addr1 = std::to_string(i) + " STREET";
        r.addr2 = "APT " + std::to_string(i);
        if (i % 4 == 0)
            r.oldc = "W" + std::to_string(i) + "OLD";
        recs.push_back(r);
        blocks[i / 5].push_back({r.call, uint32_t(i + 1)});
        b.calls.push_back(r.call);
    }
    b.calls.push_back("A1");
    b.calls.push_back("ZZ");
    b.index = fx::concat({fx::header(3 * 1024), fx::block(blocks[0]), fx::block(blocks[1]), fx::block(blocks[2])});
    b.data = fx::data_file(recs);
    return b;
}

// Offsets where damage matters most: counts, offset tables, links, record
// numbers, the header's chain start.
std::vector<size_t> hot_offsets(const fx::Bytes& index)
{
    std::vector<size_t> h = {4, 5, 6, 7, 8, 9, 10, 11};
    for (size_t blk = 1024; blk + 1024 <= index.size(); blk += 1024) {
        for (size_t i = 0; i < 16; ++i) h.push_back(blk + i);
        size_t n = get_le16(&index[blk]);
        for (size_t k = 0; k < n; ++k) {
            size_t e = blk + get_le16(&index[blk + IDXB_OFF_IND + 2 * k]);
            for (size_t i = 0; i < 4; ++i) h.push_back(e + SIDX_OFF_POINTER + i);
        }
    }
    return h;
}

// The data header: record count, header and record lengths, the CALL and
// OLDCALL descriptors and the terminator.
std::vector<size_t> hot_data_offsets()
{
    std::vector<size_t> h = {4, 5, 6, 7, 8, 9, 10, 11, DB_HEADER_LEN - 1};
    for (size_t i = 0; i < DBF_DESC_SIZE; ++i) {
        h.push_back(DBH_SIZE + i);
        h.push_back(DBH_SIZE + 13 * DBF_DESC_SIZE + i);
    }
    return h;
}

long env_number(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

void mutate(fx::Bytes& b, std::mt19937& rng, const std::vector<size_t>& hot)
{
    if (b.empty())
        return;
    int kind = int(rng() % 6);
    size_t at = (rng() % 2 == 0 && !hot.empty()) ? hot[rng() % hot.size()] % b.size() : rng() % b.size();
    switch (kind) {
    case 0: b[at] = uint8_t(rng()); break;
    case 1: b[at] ^= uint8_t(1u << (rng() % 8)); break;
    case 2: b[at] = 0; break;
    case 3: b[at] = 0xFF; break;
    case 4: b.resize(rng() % (b.size() + 1)); break;
    case 5:
        if (at + 1 < b.size()) {
            static const uint16_t edge[] = {0, 1, 59, 60, 130, 131, 510, 511, 1008, 1009, 1020, 1021, 0xFFFF};
            uint16_t v = edge[rng() % (sizeof edge / sizeof edge[0])];
            b[at] = uint8_t(v);
            b[at + 1] = uint8_t(v >> 8);
        }
        break;
    }
}

TEST(LookupMutation, DamagedDatabasesEndWithAMessage)
{
    lookup_reset();
    Base base = make_base();
    std::vector<size_t> hot_idx = hot_offsets(base.index);
    std::vector<size_t> hot_dat = hot_data_offsets();
    ScratchDir dir;
    const long runs = env_number("TAVLIN_DAMAGE_RUNS", 3000);
    std::mt19937 rng(static_cast<uint32_t>(env_number("TAVLIN_DAMAGE_SEED", 20261212)));
    long outcomes[LKP_MSG_COUNT] = {};
    long wrong = 0;
    for (long iter = 0; iter < runs; ++iter) {
        fx::Bytes idx = base.index, dat = base.data;
        int n = 1 + int(rng() % 4);
        for (int m = 0; m < n; ++m) {
            if (rng() % 3 == 0)
                mutate(dat, rng, hot_dat);
            else
                mutate(idx, rng, hot_idx);
        }
        fx::write_db(dir, idx, dat);
        for (size_t c = iter % 3; c < base.calls.size(); c += 3) {
            const std::string& call = base.calls[c];
            char msg[256];
            s_calldat d;
            int r = lkp_lookup(dir.path.c_str(), call.c_str(), &d, msg);
            ASSERT_GE(r, LKP_MSG_NONE) << "iteration " << iter;
            ASSERT_LT(r, LKP_MSG_COUNT) << "iteration " << iter;
            ++outcomes[r];
            if (r != LKP_MSG_NONE) {
                EXPECT_EQ(std::string(msg).rfind("ERROR ", 0), 0u) << msg;
            } else if (call != d.Call && call != d.OldC) {
                ++wrong;
                ADD_FAILURE() << "iteration " << iter << ": asked for " << call << ", delivered " << d.Call
                              << " (old call " << d.OldC << ")";
            }
        }
    }
    std::string tally = std::to_string(runs) + " damaged databases; lookups by message:";
    for (int m = 0; m < LKP_MSG_COUNT; ++m) tally += " " + std::to_string(outcomes[m]);
    std::printf("%s; wrong records delivered: %ld\n", tally.c_str(), wrong);
    // The damage reaches the stages, not only the first check.
    EXPECT_GT(outcomes[LKP_MSG_NONE], 0);
    EXPECT_GT(outcomes[LKP_MSG_EXT_READ], 0);
    EXPECT_GT(outcomes[LKP_MSG_IDX_READ] + outcomes[LKP_MSG_NOT_FOUND], 0);
    EXPECT_GT(outcomes[LKP_MSG_DATA_READ], 0);
    lookup_reset();
}

}  // namespace
