// dbbuild_append_test.cpp: appending keeps every old and new callsign
// findable without touching the sorted blocks; reindex folds appended entries
// in; a failing build or append leaves the old database as it was.
#include <cstring>

#include "dbbuild/tests/dbbuild_test_util.h"

namespace {

// Whole-file contents of the table and the index, compared byte for byte before and after an
// operation.
struct Db {
    std::string table, index;
};

Db snapshot(const ScratchDir& dir) { return {read_all(dir / "callsign.dat"), read_all(dir / "tavlin_c.idx")}; }

// Every callsign, in the order of its record number, is found by the lookup's
// search over the index.
void expect_all_found(const std::string& index, const std::vector<std::string>& calls)
{
    // Each calls[i] must be found as record i+1, so calls must be in table order. A result of 0
    // means not found, as the reindex test shows for K9LOW.
    const uint8_t* x = reinterpret_cast<const uint8_t*>(index.data());
    dbb_index_info info;
    std::string err;
    ASSERT_EQ(dbb_index_parse(x, index.size(), info, err), DBB_OK) << err;
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(dbb_index_search(x, index.size(), info, calls[i], nullptr), i + 1) << calls[i];
}

TEST(DbbuildAppend, NewBlocksJoinTheChainOutsideTheSearchedRange)
{
    ScratchDir dir;
    // 250 callsigns, split into 120 for the build, 70 for the first append and 60 for the second.
    std::vector<std::string> all = make_calls(250, 11);
    std::vector<std::string> first(all.begin(), all.begin() + 120), more(all.begin() + 120, all.begin() + 190),
        last(all.begin() + 190, all.end());
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv_of(first), d), DBB_OK);  // sorted blocks 1..3
    Db before = snapshot(dir);

    // 70 new callsigns (two blocks) and one already present, which is refused.
    std::string csv = csv_of(more) + first[5] + ",AGAIN,,X,,,,,,,,,,,\n";
    dbb_append_result res;
    write_text(dir / "more.csv", csv);
    dbb_input in;
    ASSERT_EQ(dbb_read_csv(dir / "more.csv", in, d), DBB_OK);
    ASSERT_EQ(dbb_append(dir.path, in, d, &res), DBB_OK);
    EXPECT_EQ(res.written, 70u);
    EXPECT_FALSE(res.folded);
    EXPECT_EQ(res.chain_blocks, 2u);
    ASSERT_EQ(d.bad_rows, 1u);
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // that text.
    EXPECT_EQ(
        d.messages.back().rfind(dir / "more.csv" + ":72: callsign " + first[5] + " is already in the database", 0), 0u)
        << d.messages.back();

    Db after = snapshot(dir);
    // Sorted blocks byte for byte the same; two blocks added at the end.
    ASSERT_EQ(after.index.size(), before.index.size() + 2 * 1024);
    // Block 0, the header, is left out of the comparison because the append changes it. Every
    // sorted block after it must be unchanged.
    EXPECT_EQ(after.index.compare(1024, before.index.size() - 1024, before.index, 1024, std::string::npos), 0);
    const uint8_t* x = reinterpret_cast<const uint8_t*>(after.index.data());
    // The header field holds the byte offset of block 4, where the new chain begins.
    EXPECT_EQ(get_le32(x + FBLK_OFF_LAST_BLK), 4u * 1024);
    dbb_index_info info;
    std::string err;
    ASSERT_EQ(dbb_index_parse(x, after.index.size(), info, err), DBB_OK) << err;
    EXPECT_EQ(info.chain, (std::vector<uint32_t>{4, 5, 3}));  // new blocks, then the last sorted one
    EXPECT_EQ(info.chain_last, 3u);
    EXPECT_EQ(info.chain_entries.size(), 70u);
    // The table: old records untouched, new ones after them, count updated.
    ASSERT_EQ(after.table.size(), 481 + 190 * 131 + 1u);
    EXPECT_EQ(after.table.compare(481, 120 * 131, before.table, 481, 120 * 131), 0);
    // The record count sits as a little-endian 32-bit value at byte 4 of the table.
    EXPECT_EQ(get_le32(reinterpret_cast<const uint8_t*>(after.table.data()) + 4), 190u);
    EXPECT_EQ(after.table.back(), '\x1A');
    std::vector<std::string> both(all.begin(), all.begin() + 190);
    expect_all_found(after.index, both);

    // A second append goes in front of the chain again.
    dbb_diag d2;
    // The trailing true makes build_from_csv append instead of build.
    ASSERT_EQ(build_from_csv(dir.path, csv_of(last), d2, true), DBB_OK);
    Db third = snapshot(dir);
    x = reinterpret_cast<const uint8_t*>(third.index.data());
    ASSERT_EQ(dbb_index_parse(x, third.index.size(), info, err), DBB_OK) << err;
    // The 60 new entries fill blocks 6 and 7, which are linked in front of the earlier chain.
    EXPECT_EQ(info.chain, (std::vector<uint32_t>{6, 7, 4, 5, 3}));
    expect_all_found(third.index, all);
    std::string summary;
    EXPECT_EQ(dbb_check(dir.path, d2, summary), DBB_OK) << summary;

    // Reindex folds the chain into sorted blocks; the table stays.
    ASSERT_EQ(dbb_reindex(dir.path, d2), DBB_OK);
    Db folded = snapshot(dir);
    EXPECT_EQ(folded.table, third.table);
    // Ceiling of 250/55 is (250+54)/55 = 5 sorted blocks; with header block 0 that makes 6 blocks,
    // or 6144 bytes.
    EXPECT_EQ(folded.index.size(), (1 + (250 + 54) / 55) * 1024u);
    x = reinterpret_cast<const uint8_t*>(folded.index.data());
    ASSERT_EQ(dbb_index_parse(x, folded.index.size(), info, err), DBB_OK) << err;
    EXPECT_EQ(info.chain.size(), 1u);
    expect_all_found(folded.index, all);
}

// Past DBB_FOLD_BLOCKS appended blocks an append writes the index afresh,
// every entry in the sorted blocks; without folding the chain grows on.
TEST(DbbuildAppend, FoldsTheChainOncePastTheLimit)
{
    // Exactly enough entries to fill DBB_FOLD_BLOCKS appended blocks, so the first append lands on
    // the limit and does not pass it.
    const size_t bulk_n = DBB_FOLD_BLOCKS * IDX_FIT_ENTRIES;
    std::vector<std::string> all = make_calls(60 + bulk_n + 1, 21);
    std::vector<std::string> base(all.begin(), all.begin() + 60), bulk(all.begin() + 60, all.end() - 1),
        one(all.end() - 1, all.end());
    ScratchDir folding, chained;
    for (const ScratchDir* dir : {&folding, &chained}) {
        dbb_diag d;
        ASSERT_EQ(build_from_csv(dir->path, csv_of(base), d), DBB_OK);
        dbb_input in;
        write_text(*dir / "bulk.csv", csv_of(bulk));
        ASSERT_EQ(dbb_read_csv(*dir / "bulk.csv", in, d), DBB_OK);
        dbb_append_result res;
        ASSERT_EQ(dbb_append(dir->path, in, d, &res), DBB_OK);
        EXPECT_FALSE(res.folded);  // exactly at the limit
        EXPECT_EQ(res.chain_blocks, DBB_FOLD_BLOCKS);
        // One more record: one more block.
        dbb_input in2;
        write_text(*dir / "one.csv", csv_of(one));
        ASSERT_EQ(dbb_read_csv(*dir / "one.csv", in2, d), DBB_OK);
        // Both directories take the same steps; only this last append differs, folding in one and
        // not in the other.
        bool fold = dir == &folding;
        ASSERT_EQ(dbb_append(dir->path, in2, d, &res, fold), DBB_OK);
        EXPECT_EQ(res.written, 1u);
        EXPECT_EQ(res.folded, fold);
        // A folded index has no appended blocks left, while the chained one gains a block for the
        // single record.
        EXPECT_EQ(res.chain_blocks, fold ? 0u : DBB_FOLD_BLOCKS + 1);
        std::string summary;
        EXPECT_EQ(dbb_check(dir->path, d, summary), DBB_OK) << summary;
    }
    Db f = snapshot(folding), c = snapshot(chained);
    // Folding rewrites only the index, so the two tables must be identical.
    EXPECT_EQ(f.table, c.table);
    dbb_index_info info;
    std::string err;
    const uint8_t* x = reinterpret_cast<const uint8_t*>(f.index.data());
    ASSERT_EQ(dbb_index_parse(x, f.index.size(), info, err), DBB_OK) << err;
    EXPECT_EQ(info.chain.size(), 1u);
    EXPECT_EQ(info.sorted_entries.size(), all.size());
    // Header block plus the ceiling of the entry count over entries per block.
    EXPECT_EQ(f.index.size(), (1 + (all.size() + IDX_FIT_ENTRIES - 1) / IDX_FIT_ENTRIES) * IDX_BLOCK_SIZE);
    expect_all_found(f.index, all);
    x = reinterpret_cast<const uint8_t*>(c.index.data());
    ASSERT_EQ(dbb_index_parse(x, c.index.size(), info, err), DBB_OK) << err;
    // DBB_FOLD_BLOCKS + 1 appended blocks plus the last sorted block, which ends the chain.
    EXPECT_EQ(info.chain.size(), DBB_FOLD_BLOCKS + 2);
    expect_all_found(c.index, all);
}

// The real lookup over an appended database: entries of the sorted blocks,
// entries only in the chain, and callsigns sorting before and after all keys.
TEST(DbbuildAppend, TheLookupFindsOldAndAppendedCallsigns)
{
    // Runs the built lookup program itself and is skipped when that binary is absent.
    std::string tavlin = std::string(KOV_BINARY_DIR) + "/bin/tavlin";
    if (!file_exists(tavlin))
        GTEST_SKIP() << tavlin << " is not built";
    ScratchDir dir;
    std::vector<std::string> old = make_calls(130, 5);
    // "0A0A" sorts before every generated key and "ZZ9ZZZZ", seven characters, after them all.
    std::vector<std::string> added = {"0A0A", "ZZ9ZZZZ", "KM5MID", "W0NEW"};
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv_of(old), d), DBB_OK);
    ASSERT_EQ(build_from_csv(dir.path, csv_of(added), d, true), DBB_OK);
    std::vector<std::string> probe = {old.front(), old[64], old.back()};
    probe.insert(probe.end(), added.begin(), added.end());
    for (const auto& c : probe) {
        EXPECT_EQ(lookup_in(tavlin, dir.path, c), 0) << c;
        // c_str stops at the first NUL, so this compares only the result's leading callsign field
        // with the probe.
        EXPECT_STREQ(read_all(dir / "x.res").c_str(), c.c_str());
    }
}

TEST(DbbuildAppend, NeedsAnExistingSoundDatabase)
{
    ScratchDir dir;
    dbb_diag d;
    // Appending to a directory without a database is refused before anything is written.
    EXPECT_EQ(build_from_csv(dir.path, csv_of(make_calls(3)), d, true), DBB_ERR_DATABASE);
    ASSERT_EQ(build_from_csv(dir.path, csv_of(make_calls(60)), d), DBB_OK);
    std::string t = read_all(dir / "callsign.dat");
    // Cutting 50 bytes leaves the file size out of line with the record count in the header.
    write_text(dir / "callsign.dat", t.substr(0, t.size() - 50));  // torn table
    dbb_diag d2;
    EXPECT_EQ(build_from_csv(dir.path, csv_of(make_calls(3, 9)), d2, true), DBB_ERR_DATABASE);
    EXPECT_NE(d2.messages.back().find("does not match the record count"), std::string::npos) << d2.messages.back();
}

// A table changed by another dBASE program: records without a usable or
// with a repeated callsign are reported and left out of the new index.
TEST(DbbuildReindex, SkipsRecordsItCannotIndex)
{
    ScratchDir dir;
    std::vector<std::string> calls = make_calls(80, 21);
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv_of(calls), d), DBB_OK);
    std::string t = read_all(dir / "callsign.dat");
    // Record rec starts at 481 + (rec-1)*131. The +1 skips the deletion mark to reach the 8-byte
    // callsign field.
    auto call_at = [&](size_t rec) -> char* { return &t[481 + (rec - 1) * 131 + 1]; };
    std::memcpy(call_at(2), call_at(1), 8);  // a repeated callsign
    std::memset(call_at(3), ' ', 8);         // no callsign
    std::memcpy(call_at(4), "k9low   ", 8);  // lower case: the lookup could never match it
    write_text(dir / "callsign.dat", t);
    dbb_diag r;
    ASSERT_EQ(dbb_reindex(dir.path, r), DBB_OK);
    EXPECT_EQ(r.bad_rows, 3u);
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_NE(r.messages[0].find("record 2: callsign " + calls[0] + " already in record 1"), std::string::npos)
        << r.messages[0];
    EXPECT_NE(r.messages[1].find("record 3: empty callsign"), std::string::npos) << r.messages[1];
    EXPECT_NE(r.messages[2].find("record 4: callsign not in upper case"), std::string::npos) << r.messages[2];
    std::string idx = read_all(dir / "tavlin_c.idx");
    const uint8_t* x = reinterpret_cast<const uint8_t*>(idx.data());
    dbb_index_info info;
    std::string err;
    ASSERT_EQ(dbb_index_parse(x, idx.size(), info, err), DBB_OK) << err;
    // Of the 80 records, 3 could not be indexed, leaving 77 entries.
    EXPECT_EQ(info.sorted_entries.size(), 77u);
    EXPECT_EQ(dbb_index_search(x, idx.size(), info, calls[0], nullptr), 1u);
    EXPECT_EQ(dbb_index_search(x, idx.size(), info, calls[79], nullptr), 80u);
    EXPECT_EQ(dbb_index_search(x, idx.size(), info, "K9LOW", nullptr), 0u);
}

TEST(DbbuildAtomic, AFailedWriteLeavesTheOldDatabase)
{
    ScratchDir dir;
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv_of(make_calls(100, 2)), d), DBB_OK);
    // 3000 callsigns make the build issue several writes, so failing write 2, 3 or 5 hits the
    // middle of it.
    write_text(dir / "new.csv", csv_of(make_calls(3000, 4)));
    write_text(dir / "add.csv", csv_of(make_calls(40, 8)));
    Db good = snapshot(dir);
    std::vector<std::string> names = dir_names(dir.path);
    // Fail the first, a middle and the last write of a build and of an append.
    for (bool append : {false, true}) {
        for (long n : {1L, 2L, 3L, 5L}) {
            SCOPED_TRACE(std::string(append ? "append" : "build") + ", failing write " + std::to_string(n));
            dbb_input in;
            dbb_diag dd;
            ASSERT_EQ(dbb_read_csv(append ? dir / "add.csv" : dir / "new.csv", in, dd), DBB_OK);
            dbb_io_fail_write_at(n);
            int rc = append ? dbb_append(dir.path, in, dd) : dbb_build(dir.path, in, dd);
            dbb_io_reset();
            // A successful build or append changes the database, so it becomes the state later
            // failures must leave intact.
            if (rc == DBB_OK) {  // fewer writes than n: nothing failed, the new one is good
                good = snapshot(dir);
                continue;
            }
            EXPECT_EQ(rc, DBB_ERR_WRITE);
            Db now = snapshot(dir);
            EXPECT_TRUE(now.table == good.table);
            EXPECT_TRUE(now.index == good.index);
            // The names were taken after new.csv and add.csv were written, so any extra file would
            // be a leftover.
            EXPECT_EQ(dir_names(dir.path), names);  // no temporary file left behind
        }
    }
    // Input without a usable row writes nothing either.
    dbb_diag d3;
    // "NOT A CALL" holds spaces, so its only row is skipped, no record is left and nothing is
    // written.
    EXPECT_EQ(build_from_csv(dir.path, std::string(CSV_HEADER) + "NOT A CALL,X,,,,,,,,,,,,,\n", d3), DBB_ERR_EMPTY);
    EXPECT_TRUE(snapshot(dir).table == good.table);
}

TEST(DbbuildShow, PrintsRecordsAndMessages)
{
    uint8_t buf[256];
    // The 0xEE bytes past the record show that nothing beyond its fields is printed.
    std::memset(buf, 0xEE, sizeof buf);
    s_calldat c;
    // Zeroing the record gives every field a terminating NUL.
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.Call, "K1ABC");
    std::strcpy(c.LastName, "P\x82MBERTON");  // code page 437 e-acute
    std::strcpy(c.FirstName, "ALOYSIUS");
    std::strcpy(c.ExpDate, "06/31");
    std::strcpy(c.Addr, " PO BOX 9");
    std::strcpy(c.State, "OH");
    // Fills all 8 bytes, including the NUL, with a control byte in the middle; the expected text
    // below shows that byte as "\x01".
    std::memcpy(c.City, "SPRING\x01", 8);
    std::memcpy(buf, &c, sizeof c);
    std::string out;
    ASSERT_EQ(dbb_show(buf, sizeof buf, out), 0);
    // Each label with its colon is padded to 12 columns. Code page 437 byte 0x82 comes out as the
    // UTF-8 bytes C3 A9.
    EXPECT_EQ(out,
              "Call:       K1ABC\n"
              "Last name:  P\xC3\xA9MBERTON\n"
              "Suffix:     \n"
              "First name: ALOYSIUS\n"
              "Initial:    \n"
              "Expires:    06/31\n"
              "Born:       \n"
              "Address:     PO BOX 9\n"
              "City:       SPRING\\x01\n"
              "State:      OH\n"
              "Zip:        \n"
              "Class:      \n"
              "Old call:   \n");
    // A field without its NUL shows no more than its width.
    std::memset(buf, 'A', sizeof buf);
    ASSERT_EQ(dbb_show(buf, sizeof buf, out), 0);
    // With no NUL anywhere, the callsign shows as 9 A's, its full width, and no more.
    EXPECT_NE(out.find("Call:       AAAAAAAAA\n"), std::string::npos) << out;

    std::memset(buf, 0, sizeof buf);
    std::strcpy(reinterpret_cast<char*>(buf), "ERROR Can't open index file, db/tavlin_c.idx\n");
    ASSERT_EQ(dbb_show(buf, sizeof buf, out), 0);
    EXPECT_EQ(out, "ERROR Can't open index file, db/tavlin_c.idx\n");
    // 143 bytes is not the 256-byte result size, so dbb_show refuses it with -1.
    EXPECT_EQ(dbb_show(buf, 143, out), -1);
}

TEST(DbbuildProgram, CommandLine)
{
    std::string prog = std::string(KOV_BINARY_DIR) + "/bin/tavlin-build";
    if (!file_exists(prog))
        GTEST_SKIP() << prog << " is not built";
    ScratchDir dir;
    // Each case gives the arguments, the exit status expected, and text that must appear somewhere
    // in standard output or standard error.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* text;
    } cases[] = {
        {{"--help"}, 0, "Usage:"},
        {{}, 2, "no database directory"},
        {{"-p", dir.path}, 2, "no input"},
        {{"-p", dir.path, "--csv"}, 2, "--csv needs"},
        {{"--bogus"}, 2, "unknown argument '--bogus'"},
        {{"-p", dir.path, "--check", "--reindex"}, 2, "one at a time"},
        {{"-p", dir.path, "--csv", dir / "none.csv"}, 1, "none.csv: cannot open"},
        {{"-p", dir / "nodir", "--csv", dir / "in.csv"}, 1, "does not exist"},
        {{"--show", dir / "in.csv"}, 1, "holds exactly 256"},
        {{"-p", dir.path, "--csv", dir / "in.csv"}, 0, ":3: callsign \"TOOLONG1\" longer than 7"},
        {{"-p", dir.path, "--check"}, 0, "2 records"},
        {{"-p", dir.path, "--no-fold", "--csv", dir / "more.csv"}, 2, "--no-fold goes with --append"},
        {{"-p", dir.path, "--append", "--no-fold", "--csv", dir / "more.csv"},
         0,
         "appended 1 records, 2 characters outside code page 437 stored as ?; extension chain: 1 appended index block"},
        {{"-p", dir.path, "--check"}, 0, "3 records"},
    };
    write_text(dir / "in.csv",
               std::string(CSV_HEADER) + "K1A,A,,,,,,,,,,,,,\nTOOLONG1,B,,,,,,,,,,,,,\nW2B,C,,,,,,,,,,,,,\n");
    // The name holds two characters that code page 437 lacks, which the append summary counts as 2
    // stored as ?.
    write_text(dir / "more.csv", std::string(CSV_HEADER) + "K3C,\xC5\x81\xC5\x81,,,,,,,,,,,,,\n");
    // The cases run in order against one directory: the build must come before the checks and the
    // append that depend on it.
    for (const auto& c : cases) {
        ProgramRun r = run_program(prog, c.args);
        // Standard output and standard error are searched together, since a message may go to
        // either.
        std::string said = r.out + r.err, joined;
        for (const auto& a : c.args) joined += " " + a;
        EXPECT_EQ(r.status, c.status) << joined << "\n" << said;
        EXPECT_NE(said.find(c.text), std::string::npos) << joined << "\n" << said;
    }
}

}  // namespace
