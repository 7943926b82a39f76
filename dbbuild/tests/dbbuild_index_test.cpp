// dbbuild_index_test.cpp: the block index's structure for databases of
// various sizes, the checks that reject damaged indexes, and the search over
// what the builder writes.
#include <cstring>

#include "dbbuild/tests/dbbuild_test_util.h"

namespace {

// Reads the fixed-width call field of one index entry and drops its blank padding, so keys compare
// as plain callsigns; prev starts as "" and sorts before any of them.
std::string key_of(const uint8_t* e)
{
    std::string k(reinterpret_cast<const char*>(e) + SIDX_OFF_CALL, IDX_KEY_LEN);
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return k;
}

TEST(DbbuildIndex, StructureForVariousSizes)
{
    // Each size sits on a block boundary or is small: 55 fills one sorted block exactly and 56
    // spills one key into a second; 110 and 111 do the same at two blocks; 300 needs six.
    for (size_t n : {1u, 2u, 55u, 56u, 110u, 111u, 300u}) {
        SCOPED_TRACE("records: " + std::to_string(n));
        ScratchDir dir;
        std::vector<std::string> calls = make_calls(n, static_cast<unsigned>(n));
        dbb_diag d;
        ASSERT_EQ(build_from_csv(dir.path, csv_of(calls), d), DBB_OK);
        std::string idx = read_all(dir / "tavlin_c.idx"), table = read_all(dir / "callsign.dat");
        const uint8_t* x = reinterpret_cast<const uint8_t*>(idx.data());
        // Number of sorted blocks, rounded up at 55 keys a block: n = 56 gives (56 + 54) / 55 = 2,
        // n = 55 gives 109 / 55 = 1. The file holds these plus one header block, 1024 bytes each.
        size_t sorted = (n + 54) / 55;
        ASSERT_EQ(idx.size(), (sorted + 1) * 1024);
        // Header: the chain is the last sorted block; its first word is 0.
        EXPECT_EQ(get_le32(x + FBLK_OFF_LAST_BLK), sorted * 1024);
        EXPECT_EQ(get_le16(x), 0);
        EXPECT_EQ(get_le16(x + FBLK_OFF_INDEX_RL), 16);
        EXPECT_EQ(get_le16(x + FBLK_OFF_MAX_N), 55);
        std::string prev;
        size_t total = 0;
        for (size_t b = 1; b <= sorted; ++b) {
            const uint8_t* blk = x + b * 1024;
            // Every block but the last is full; the last holds the rest, e.g. n = 111 gives 3
            // blocks and 111 - 110 = 1 key in block 3.
            uint16_t cnt = get_le16(blk);
            EXPECT_EQ(cnt, b < sorted ? 55u : n - 55 * (sorted - 1)) << "block " << b;
            // The offset table has cnt + 1 slots: slots 0..cnt-1 point at key entries and slot cnt
            // at the block's link, whose first 32-bit word must be 0 when nothing is appended.
            for (size_t i = 0; i <= cnt; ++i) {
                uint16_t off = get_le16(blk + 2 + 2 * i);
                ASSERT_GE(off, 122u) << "block " << b << " offset " << i;  // after the 60-slot table
                // Each entry is 16 bytes, the record length in the header, so an offset above 1008
                // would run past the block.
                ASSERT_LE(off + 16u, 1024u) << "block " << b << " offset " << i;
                if (i == cnt) {
                    EXPECT_EQ(get_le32(blk + off), 0u) << "link of block " << b;
                    continue;
                }
                std::string k = key_of(blk + off);
                // prev is not reset between blocks, so keys must rise strictly across the whole
                // index; a duplicate callsign would fail here too.
                EXPECT_LT(prev, k) << "block " << b << " entry " << i;
                EXPECT_EQ(blk[off + SIDX_OFF_VALID], 0);
                prev = k;
                // Record pointers are 1-based. Record rec's callsign sits after the 481-byte table
                // header, rec - 1 earlier 131-byte records and its one deletion byte: rec = 1
                // gives byte 482.
                uint32_t rec = get_le32(blk + off + SIDX_OFF_POINTER);
                ASSERT_GE(rec, 1u);
                ASSERT_LE(rec, n);
                EXPECT_EQ(dbb_trim(table.substr(481 + (rec - 1) * 131 + 1, 8)), k);
                ++total;
            }
        }
        EXPECT_EQ(total, n);
        dbb_index_info info;
        std::string err;
        // A freshly built index has no extension chain, so the chain starts and ends at the last
        // sorted block and lists no entries.
        ASSERT_EQ(dbb_index_parse(x, idx.size(), info, err), DBB_OK) << err;
        EXPECT_EQ(info.chain_last, sorted);
        EXPECT_TRUE(info.chain_entries.empty());
        for (size_t i = 0; i < n; ++i) {
            int probes = 0;
            // Records are written in the order make_calls produced them, so calls[i] must come
            // back as record i + 1; 0 would mean not found.
            uint32_t rec = dbb_index_search(x, idx.size(), info, calls[i], &probes);
            EXPECT_EQ(rec, i + 1) << calls[i];
        }
        for (const char* absent : {"0", "A0A", "K5ZZZZZ", "ZZZZZZZ"})
            EXPECT_EQ(dbb_index_search(x, idx.size(), info, absent, nullptr), 0u) << absent;
    }
}

TEST(DbbuildIndex, DamagedIndexesAreRejected)
{
    ScratchDir dir;
    dbb_diag d;
    // 120 records need (120 + 54) / 55 = 3 sorted blocks, so the index is 4096 bytes and block 3
    // is the chain's last block.
    ASSERT_EQ(build_from_csv(dir.path, csv_of(make_calls(120)), d), DBB_OK);  // 3 sorted blocks
    const std::string good = read_all(dir / "tavlin_c.idx");
    struct Case {
        const char* name;
        void (*damage)(std::string&);
        const char* why;
    } cases[] = {
        {"chain loops",
         [](std::string& s) {
             // Slot cnt of block 3 (at byte 2 + 2 * cnt) holds the offset of its link; writing
             // block 3's own offset there makes the chain point back at itself.
             uint8_t* b = reinterpret_cast<uint8_t*>(&s[3 * 1024]);
             put_le32(b + get_le16(b + 2 + 2 * get_le16(b)), 3 * 1024);
         },
         "loops"},
        {"link off a block boundary",
         [](std::string& s) {
             uint8_t* b = reinterpret_cast<uint8_t*>(&s[3 * 1024]);
             // 1000 is not a multiple of 1024, so the link names no block start.
             put_le32(b + get_le16(b + 2 + 2 * get_le16(b)), 1000);
         },
         "names no block"},
        {"count too large", [](std::string& s) { put_le16(reinterpret_cast<uint8_t*>(&s[1024]), 60); }, "claims 60"},
        {"entry past the block", [](std::string& s) { put_le16(reinterpret_cast<uint8_t*>(&s[1024 + 2]), 1010); },
         "outside the block"},
        {"keys out of order", [](std::string& s) { std::memcpy(&s[2 * 1024 + 122 + 8], "AAAAAAA", 7); },
         "does not sort after"},
        {"header points past the end", [](std::string& s) { put_le32(reinterpret_cast<uint8_t*>(&s[4]), 9 * 1024); },
         "names no block"},
        {"stray block", [](std::string& s) { s.append(1024, '\0'); }, "neither sorted nor on the extension chain"},
        {"torn last block", [](std::string& s) { s.resize(s.size() - 100); }, "is not a header"},
    };
    // Every case damages a fresh copy of the good index and must be rejected with DBB_ERR_DATABASE
    // and a message naming its reason.
    for (const auto& c : cases) {
        std::string s = good;
        c.damage(s);
        dbb_index_info info;
        std::string err;
        EXPECT_EQ(dbb_index_parse(reinterpret_cast<const uint8_t*>(s.data()), s.size(), info, err), DBB_ERR_DATABASE)
            << c.name;
        EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
    }
}

// Whatever bytes an existing index holds (append, check and reindex read
// them), parsing and searching stay inside the file: random damage either
// parses or is rejected, never read out of bounds (the sanitizers watch).
TEST(DbbuildIndex, RandomDamageIsHandled)
{
    ScratchDir dir;
    std::vector<std::string> calls = make_calls(130, 17);
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv_of(calls), d), DBB_OK);
    const std::string good = read_all(dir / "tavlin_c.idx");
    unsigned x = 12345;
    // A linear congruential generator with a fixed seed, so all 400 rounds damage the same bytes
    // on every run; the low 8 bits are dropped.
    auto rnd = [&x]() { return x = x * 1103515245u + 12345u, (x >> 8); };
    size_t accepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::string s = good;
        // One to six bytes are changed per round.
        for (int k = 0, n = 1 + static_cast<int>(rnd() % 6); k < n; ++k) {
            // Mostly the bytes that matter: counts, offsets, links, the header.
            size_t block = rnd() % (s.size() / 1024);
            // One time in three any byte of the block; otherwise one of its first 16 bytes, where
            // the header fields or a block's count and first offsets lie.
            size_t off = rnd() % 3 == 0 ? rnd() % 1024 : rnd() % 16;
            s[block * 1024 + off] = static_cast<char>(rnd());
        }
        dbb_index_info info;
        std::string err;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
        if (dbb_index_parse(p, s.size(), info, err) != DBB_OK)
            continue;
        ++accepted;
        // Only indexes the parser accepts are searched; every seventh callsign is tried and the
        // result ignored, since the test is that the search stays inside s.
        for (size_t i = 0; i < calls.size(); i += 7) dbb_index_search(p, s.size(), info, calls[i], nullptr);
    }
    EXPECT_LT(accepted, 400u);  // the damage was noticed at least sometimes
}

// Through the real lookup, when it has been built: a one-block database (the
// search then probes the header block first), and a three-block one.
TEST(DbbuildIndex, TheLookupFindsEveryCallsign)
{
    std::string tavlin = std::string(KOV_BINARY_DIR) + "/bin/tavlin";
    if (!file_exists(tavlin))
        GTEST_SKIP() << tavlin << " is not built";
    // 7 records fit one sorted block; 150 need three.
    for (size_t n : {7u, 150u}) {
        SCOPED_TRACE("records: " + std::to_string(n));
        ScratchDir dir;
        std::vector<std::string> calls = make_calls(n, 3);
        dbb_diag d;
        ASSERT_EQ(build_from_csv(dir.path, csv_of(calls), d), DBB_OK);
        // Run tavlin in dir with a relative -f name.
        std::string res = dir / "x.res";
        // With 150 records every thirteenth callsign is looked up; with 7 all of them.
        for (size_t i = 0; i < n; i += (n > 20 ? 13 : 1)) {
            ASSERT_EQ(lookup_in(tavlin, dir.path, calls[i]), 0) << calls[i];
            std::string r = read_all(res);
            // The result file is always 256 bytes: the callsign NUL-terminated at offset 0 and the
            // name from offset 9, which make_calls gives as NAME followed by the callsign.
            ASSERT_EQ(r.size(), 256u);
            EXPECT_STREQ(r.c_str(), calls[i].c_str());
            EXPECT_STREQ(r.c_str() + 9, ("NAME" + calls[i]).c_str());
        }
        // A missing callsign exits with status 9 and leaves an error message as the result file's
        // text.
        EXPECT_EQ(lookup_in(tavlin, dir.path, "A0A"), 9);
        EXPECT_STREQ(read_all(res).c_str(), "ERROR Call, A0A, not found");
    }
}

}  // namespace
