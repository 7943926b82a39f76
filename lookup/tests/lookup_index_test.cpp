// lookup_index_test.cpp: entry comparison, block checks and the search over
// small hand-built index files, run in-process to watch probes and reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dosfile/dosfile.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"
#include "nlist/nlist.h"

namespace {

using namespace lookup;

std::string key(int block, char letter)
{
    std::string k = "B" + std::to_string(100 + block).substr(1) + letter;
    return k;
}

// Blocks 1..n with the keys Bkk A, C, E each (record numbers 10 * k + i);
// the extension chain is the given blocks appended after them (first one
// linked from the header), or block n alone when extra is empty.
fx::Bytes sorted_index(int n, const std::vector<std::vector<fx::Entry>>& extra = {})
{
    std::vector<fx::Bytes> blocks;
    uint32_t chain = extra.empty() ? uint32_t(n) * 1024 : uint32_t(n + 1) * 1024;
    blocks.push_back(fx::header(chain));
    for (int k = 1; k <= n; ++k) {
        blocks.push_back(fx::block({{key(k, 'A'), uint32_t(10 * k)},
                                    {key(k, 'C'), uint32_t(10 * k + 1)},
                                    {key(k, 'E'), uint32_t(10 * k + 2)}}));
    }
    for (size_t i = 0; i < extra.size(); ++i) {
        uint32_t link = i + 1 < extra.size() ? uint32_t(n + 2 + i) * 1024 : 0;
        blocks.push_back(fx::block(extra[i], link));
    }
    return fx::concat(blocks);
}

class IndexTest : public ::testing::Test {
protected:
    void SetUp() override { lookup_reset(); }
    void TearDown() override
    {
        if (fh >= 0)
            dos_close(fh);
        lookup_reset();
    }
    // Writes the index and looks call up in it.
    int lookup(const fx::Bytes& index, const char* call)
    {
        fx::write_file(dir.file(LKP_INDEX_FILE), index);
        if (fh >= 0)
            dos_close(fh);
        lkp_index_release();
        lkp_stats = {};
        fh = dos_open(dir.file(LKP_INDEX_FILE).c_str());
        EXPECT_GE(fh, 0);
        return lkp_index_lookup(fh, call);
    }
    ScratchDir dir;
    int fh = -1;
};

TEST(LookupIdcomp, ComparesTrimmedKeysAsUnsignedBytes)
{
    fx::Bytes b = fx::block({{"K1A", 1},
                             {"K1AB", 2},
                             {"W1AW   ", 3},
                             {"AB1CDEF", 4},
                             {"\xC1", 5},
                             {"K1 A  ", 6},
                             {std::string("K1\0AB  ", 7), 7}});
    struct Case {
        const char* call;
        int k;
        int sign;
    } cases[] = {
        {"K1A", 0, 0},
        {"K1AB", 0, 1},
        {"K1", 0, -1},
        {"K1AB", 1, 0},
        {"K1A", 1, -1},
        {"W1AW", 2, 0},
        {"W1AW ", 2, 1},
        {"AB1CDEF", 3, 0},
        {"AB1CDE", 3, -1},
        {"ZZZ", 4, -1},
        {"\xC1", 4, 0},
        {"\xC2", 4, 1},
        // Only trailing blanks go; a NUL inside the key ends its text.
        {"K1 A", 5, 0},
        {"K1A", 5, 1},
        {"K1", 6, 0},
        {"K1AB", 6, 1},
    };
    for (const auto& c : cases) {
        int r = idcomp(c.call, b.data(), c.k);
        int sign = r < 0 ? -1 : r > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.sign) << c.call << " vs entry " << c.k;
    }
}

TEST(LookupIdcomp, EqualKeyFillsIdxWithTerminatedKey)
{
    Idx = {};
    fx::Bytes b = fx::block({{"W1AW", 0x01020304}});
    EXPECT_EQ(idcomp("W1AW", b.data(), 0), 0);
    EXPECT_STREQ(Idx.call, "W1AW");
    EXPECT_EQ(Idx.valid, '\0');  // the file holds 'V' there
    EXPECT_EQ(get_le32(Idx.Pointer), 0x01020304u);
    // A 7-character key fills the key bytes; the NUL after it ends the text.
    b = fx::block({{"AB1CDEF", 7}});
    EXPECT_EQ(idcomp("AB1CDEF", b.data(), 0), 0);
    EXPECT_STREQ(Idx.call, "AB1CDEF");
    // Unequal comparisons leave Idx alone.
    EXPECT_NE(idcomp("AB1CDEG", b.data(), 0), 0);
    EXPECT_STREQ(Idx.call, "AB1CDEF");
}

TEST(LookupIdcomp, EntryOutsideTheBlockComparesAsEmpty)
{
    fx::Bytes b = fx::block({{"W1AW", 1}});
    put_le16(&b[IDXB_OFF_IND], 1020);  // would run 12 bytes past the block
    EXPECT_GT(idcomp("W1AW", b.data(), 0), 0);
    EXPECT_GT(idcomp("W1AW", b.data(), 600), 0);  // offset table slot past the block
}

TEST(LookupBlockOk, EntriesAndLinkMustLieInsideTheBlock)
{
    struct Case {
        const char* what;
        int count;      // -1: as built
        int entry_off;  // offset of entry 0, -1: as built
        int link_off;   // offset of the link slot, -1: as built
        int ok;
    } cases[] = {
        {"as built", -1, -1, -1, 1},
        {"entry ends at the last byte", -1, 1008, -1, 1},
        {"entry one byte past", -1, 1009, -1, 0},
        {"link ends at the last byte", -1, -1, 1020, 1},
        {"link one byte past", -1, -1, 1021, 0},
        {"link offset at 65535", -1, -1, 65535, 0},
        {"count whose table fills the block", 510, -1, -1, -1},
        {"count whose table runs past", 511, -1, -1, 0},
        {"count 65535", 65535, -1, -1, 0},
    };
    for (const auto& c : cases) {
        fx::Bytes b = fx::block({{"A1", 1}, {"B1", 2}});
        if (c.count >= 0)
            put_le16(&b[0], uint16_t(c.count));
        if (c.entry_off >= 0)
            put_le16(&b[2], uint16_t(c.entry_off));
        if (c.link_off >= 0)
            put_le16(&b[6], uint16_t(c.link_off));
        if (c.ok >= 0) {
            EXPECT_EQ(lkp_block_ok(b.data()), c.ok) << c.what;
        } else {
            // The table fits; then the offsets decide. All zero offsets are inside.
            std::fill(b.begin() + 2, b.end(), 0);
            put_le16(&b[0], uint16_t(c.count));
            EXPECT_EQ(lkp_block_ok(b.data()), 1) << c.what;
        }
    }
}

TEST_F(IndexTest, FirstProbeIsHalfTheDistanceWithoutTheLowerBound)
{
    // Chain's last block is block 10: the first probe is block 5.
    fx::Bytes idx = sorted_index(10);
    ASSERT_EQ(lookup(idx, "B05C"), LKP_MSG_NONE);
    EXPECT_EQ(lkp_stats.probes, 1);
    EXPECT_EQ(get_le32(Idx.Pointer), 51u);
    EXPECT_STREQ(Idx.call, "B05C");
    ASSERT_EQ(lookup(idx, "B06A"), LKP_MSG_NONE);
    EXPECT_GT(lkp_stats.probes, 1);
    EXPECT_EQ(get_le32(Idx.Pointer), 60u);
}

TEST_F(IndexTest, FindsEveryKeyOfTheSortedBlocks)
{
    for (int n : {1, 2, 3, 7, 10, 33}) {
        fx::Bytes idx = sorted_index(n);
        for (int k = 1; k <= n; ++k) {
            for (char letter : {'A', 'C', 'E'}) {
                std::string call = key(k, letter);
                ASSERT_EQ(lookup(idx, call.c_str()), LKP_MSG_NONE) << n << " blocks, " << call;
                EXPECT_EQ(get_le32(Idx.Pointer), uint32_t(10 * k + (letter - 'A') / 2)) << call;
            }
            std::string missing = key(k, 'B');
            EXPECT_EQ(lookup(idx, missing.c_str()), LKP_MSG_NOT_FOUND) << n << " blocks, " << missing;
        }
    }
}

TEST_F(IndexTest, ChainEndingAtBlockOneProbesTheHeaderFirst)
{
    // One entry block which is also the whole chain: the first probe is
    // block 0; its first word (zero) reads as an empty block.
    fx::Bytes idx = sorted_index(1);
    ASSERT_EQ(lookup(idx, "B01E"), LKP_MSG_NONE);
    EXPECT_EQ(lkp_stats.probes, 2);
}

TEST_F(IndexTest, KeysOutsideAllRangesUseEveryProbeThenTheList)
{
    fx::Bytes idx = sorted_index(8);
    // After every key: the bounds rest on the chain's last block (block 8),
    // whose entries are in the list as well.
    EXPECT_EQ(lookup(idx, "ZZ9"), LKP_MSG_NOT_FOUND);
    EXPECT_EQ(lkp_stats.probes, LKP_MAX_PROBES);
    // Before every key: block 1 again and again.
    EXPECT_EQ(lookup(idx, "A1"), LKP_MSG_NOT_FOUND);
    EXPECT_EQ(lkp_stats.probes, LKP_MAX_PROBES);
    // Repeated probes of one block are served from memory: header, chain
    // block, and a handful of distinct blocks.
    EXPECT_LT(lkp_stats.index_reads, 8);
    EXPECT_GT(lkp_stats.cache_hits, 80);
}

TEST_F(IndexTest, EntryOnlyInTheChainIsFoundThroughTheList)
{
    // Appended blocks after the sorted ones: their keys break the order, so
    // the block search cannot reach them; the list holds them.
    fx::Bytes idx = sorted_index(6, {{{"A1NEW", 900}, {"ZZ1NEW", 901}}, {{"B03B", 902}}});
    struct Case {
        const char* call;
        uint32_t rec;
    } cases[] = {{"A1NEW", 900}, {"ZZ1NEW", 901}, {"B03B", 902}, {"B03C", 31}, {"B06E", 62}};
    for (const auto& c : cases) {
        ASSERT_EQ(lookup(idx, c.call), LKP_MSG_NONE) << c.call;
        EXPECT_EQ(get_le32(Idx.Pointer), c.rec) << c.call;
        EXPECT_STREQ(Idx.call, c.call);
        EXPECT_EQ(Idx.valid, '\0');
    }
    EXPECT_EQ(lSize(List), 3);
}

TEST_F(IndexTest, DamagedFilesGiveTheStagesReadFailures)
{
    fx::Bytes good = sorted_index(4);
    struct Case {
        const char* what;
        fx::Bytes bytes;
        int msg;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}, LKP_MSG_INITIAL_READ});
    cases.push_back({"short header", fx::Bytes(good.begin(), good.begin() + 1023), LKP_MSG_INITIAL_READ});
    {
        fx::Bytes b = good;
        put_le32(&b[FBLK_OFF_LAST_BLK], 99 * 1024);  // chain beyond the end
        cases.push_back({"chain start past the end", b, LKP_MSG_EXT_READ});
    }
    {
        fx::Bytes b = good;
        put_le32(&b[FBLK_OFF_LAST_BLK], uint32_t(b.size() - 100));  // chain block cut short
        cases.push_back({"chain block cut short", b, LKP_MSG_EXT_READ});
    }
    {
        fx::Bytes b = good;
        put_le16(&b[4 * 1024], 600);  // chain block count past the block
        cases.push_back({"chain block count", b, LKP_MSG_EXT_READ});
    }
    {
        fx::Bytes b = good;
        // Link of the chain block pointing back at itself.
        size_t slot = 4 * 1024 + get_le16(&b[4 * 1024 + 2 + 2 * 3]);
        put_le32(&b[slot], 4 * 1024);
        cases.push_back({"chain looping on itself", b, LKP_MSG_EXT_READ});
    }
    {
        // Two chain blocks linking to each other.
        fx::Bytes b = sorted_index(2, {{{"X1", 1}}, {{"X2", 2}}});
        size_t slot = 4 * 1024 + get_le16(&b[4 * 1024 + 2 + 2 * 1]);
        put_le32(&b[slot], 3 * 1024);
        cases.push_back({"two-block loop", b, LKP_MSG_EXT_READ});
    }
    {
        fx::Bytes b = good;
        put_le16(&b[2 * 1024 + 2], 1010);  // a probed block's entry past its end
        cases.push_back({"probed block entry offset", b, LKP_MSG_IDX_READ});
    }
    {
        // The chain's block lies far past the end of the sorted blocks: the
        // search probes blocks that are not there.
        fx::Bytes b = sorted_index(2);
        fx::Bytes chain = fx::block({{"B02C", 1}});
        b.resize(40 * 1024, 0);
        b.insert(b.end(), chain.begin(), chain.end());
        put_le32(&b[FBLK_OFF_LAST_BLK], 40 * 1024);
        b.resize(40 * 1024 + 1024);
        // Blocks 3..39 are all zero: empty blocks; the search passes them.
        cases.push_back({"gap of empty blocks", b, LKP_MSG_NONE});
    }
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(c.bytes, "B02C"), c.msg) << c.what;
    }
}

TEST_F(IndexTest, ListInsertFailureIsReported)
{
    // A chain of more entries than a list can hold.
    std::vector<std::vector<fx::Entry>> chain;
    int made = 0;
    while (made <= 32767) {
        std::vector<fx::Entry> block;
        for (size_t i = 0; i < IDX_FIT_ENTRIES; ++i, ++made) block.push_back({"C" + std::to_string(made), 1});
        chain.push_back(block);
    }
    EXPECT_EQ(lookup(sorted_index(2, chain), "B01A"), LKP_MSG_LIST_INSERT);
}

}  // namespace
