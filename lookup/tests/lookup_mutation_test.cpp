// lookup_mutation_test.cpp: the index and data readers over many randomly
// damaged copies of a small database (fixed seed, bounded). Whatever the
// bytes, a lookup ends with a message of the table, reads stay inside their
// buffers (the sanitizers watch), and nothing hangs.
#include <gtest/gtest.h>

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

Base make_base() {
    Base b;
    std::vector<fx::Record> recs;
    std::vector<fx::Entry> blocks[3];
    for (int i = 0; i < 12; ++i) {
        fx::Record r;
        r.call = "K" + std::to_string(10 + i) + "X";
        r.last = "NAME" + std::to_string(i);
        r.addr1 = std::to_string(i) + " STREET";
        r.addr2 = "APT " + std::to_string(i);
        recs.push_back(r);
        blocks[i / 5].push_back({r.call, uint32_t(i + 1)});
        b.calls.push_back(r.call);
    }
    b.calls.push_back("A1");
    b.calls.push_back("ZZ");
    b.index = fx::concat({fx::header(3 * 1024), fx::block(blocks[0]), fx::block(blocks[1]),
                          fx::block(blocks[2])});
    b.data = fx::data_file(recs);
    return b;
}

// Offsets where damage matters most: counts, offset tables, links, the
// header's chain start, the data header's lengths.
std::vector<size_t> hot_offsets(const fx::Bytes& index) {
    std::vector<size_t> h = {4, 5, 6, 7, 8, 9, 10, 11};
    for (size_t blk = 1024; blk + 1024 <= index.size(); blk += 1024) {
        for (size_t i = 0; i < 16; ++i) h.push_back(blk + i);
    }
    return h;
}

void mutate(fx::Bytes& b, std::mt19937& rng, const std::vector<size_t>& hot) {
    if (b.empty()) return;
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

TEST(LookupMutation, DamagedDatabasesEndWithAMessage) {
    lookup_reset();
    Base base = make_base();
    std::vector<size_t> hot_idx = hot_offsets(base.index);
    std::vector<size_t> hot_dat = {8, 9, 10, 11};
    ScratchDir dir;
    std::mt19937 rng(20261212);
    int outcomes[LKP_MSG_COUNT] = {};
    for (int iter = 0; iter < 800; ++iter) {
        fx::Bytes idx = base.index, dat = base.data;
        int n = 1 + int(rng() % 4);
        for (int m = 0; m < n; ++m) {
            if (rng() % 3 == 0) mutate(dat, rng, hot_dat);
            else mutate(idx, rng, hot_idx);
        }
        fx::write_db(dir, idx, dat);
        for (size_t c = 0; c < base.calls.size(); c += 3) {
            char msg[256];
            s_calldat d;
            int r = lkp_lookup(dir.path.c_str(), base.calls[c].c_str(), &d, msg);
            ASSERT_GE(r, LKP_MSG_NONE) << "iteration " << iter;
            ASSERT_LT(r, LKP_MSG_COUNT) << "iteration " << iter;
            ++outcomes[r];
            if (r != LKP_MSG_NONE) {
                EXPECT_EQ(std::string(msg).rfind("ERROR ", 0), 0u) << msg;
            }
        }
    }
    // The damage reaches the stages, not only the first check.
    EXPECT_GT(outcomes[LKP_MSG_NONE], 0);
    EXPECT_GT(outcomes[LKP_MSG_EXT_READ], 0);
    EXPECT_GT(outcomes[LKP_MSG_IDX_READ] + outcomes[LKP_MSG_NOT_FOUND], 0);
    EXPECT_GT(outcomes[LKP_MSG_DATA_READ], 0);
    lookup_reset();
}

}  // namespace
