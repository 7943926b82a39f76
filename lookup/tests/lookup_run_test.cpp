// lookup_run_test.cpp: tavlin end to end: the real program over small
// databases and damaged files, its result file and shared-memory buffer,
// every message with its exit status, and the usage rules.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>

#include "lookup/lookup_criterr.h"
#include "dosfile/dosfile.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"

namespace {

using namespace lookup;

fx::Record rec(const std::string& call, const std::string& a1, const std::string& a2)
{
    fx::Record r;
    r.call = call;
    r.last = "OSTERGAARD";
    r.suffix = "JR";
    r.first = "MAGNHILD";
    r.initial = "Q";
    r.exp = "31227";
    r.bir = "60214";
    r.addr1 = a1;
    r.addr2 = a2;
    r.city = "NEWINGTON";
    r.state = "CT";
    r.zip = "06111-1494";
    r.lclass = "E";
    r.oldc = "WA1OLD";
    return r;
}

// A database: sorted blocks holding records 1..n in key order, plus one
// appended chain block whose entry (record n + 1) breaks the order.
struct Db {
    std::vector<fx::Record> recs;
    fx::Bytes index, data;
};

Db make_db()
{
    Db db;
    db.recs = {
        rec("AA1AA", "100 FIRST AVENUE NORTH", "SUITE 1234567890XYZ"),  // both lines full
        rec("K1ABCDE", "", "PO BOX 77"),                                // 7-character call
        rec("N0EMPTY", "1 ELM", ""),
        rec("W1AW", "225 MAIN ST", "BLDG 2"),
        rec("ZZ9ZZ", "9 LAST LN", "UNIT 9"),
    };
    db.recs[2].mark = '*';                                  // deleted: delivered all the same
    db.recs.push_back(rec("A0APPND", "7 NEW RD", "FL 3"));  // only in the chain
    std::vector<fx::Entry> b1, b2;
    b1 = {{"AA1AA", 1}, {"K1ABCDE", 2}};
    b2 = {{"N0EMPTY", 3}, {"W1AW", 4}, {"ZZ9ZZ", 5}};
    db.index = fx::concat({fx::header(3 * 1024), fx::block(b1), fx::block(b2), fx::block({{"A0APPND", 6}})});
    db.data = fx::data_file(db.recs);
    return db;
}

std::string as_text(const fx::Bytes& b)
{
    size_t n = 0;
    while (n < b.size() && b[n] != 0) ++n;
    return std::string(b.begin(), b.begin() + long(n));
}

// Removes the shared-memory segments a test made, however it ends.
struct Segments {
    ~Segments()
    {
        for (int id : ids) shmctl(id, IPC_RMID, nullptr);
    }
    int make(size_t size)
    {
        int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id >= 0)
            ids.push_back(id);
        // Id 0 reads as "no caller buffer": keep it aside and take another.
        if (id == 0)
            return make(size);
        return id;
    }
    std::vector<int> ids;
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = make_db();
        fx::write_db(dbdir, db.index, db.data);
    }
    // Runs tavlin in the work directory.
    ProgramRun tavlin(const std::vector<std::string>& args, const fx::Bytes& input = {})
    {
        return fx::run(fx::tavlin_path(), args, work.path, input);
    }
    ProgramRun faulty(const std::vector<std::string>& args) { return fx::run(fx::faulty_path(), args, work.path); }
    fx::Bytes out() { return fx::read_file(work.file("out")); }
    // The first 143 bytes of the output file: the delivered record.
    fx::Bytes delivered()
    {
        fx::Bytes b = out();
        b.resize(143);
        return b;
    }
    bool out_exists() { return std::filesystem::exists(work.file("out")); }
    size_t files_in_work()
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(work.path)) ++n;
        return n;
    }
    Db db;
    ScratchDir dbdir, work;
};

TEST_F(RunTest, DeliversTheRecordByteForByte)
{
    const char* calls[] = {"AA1AA", "k1abcde", "N0EMPTY", "w1aw", "ZZ9ZZ", "a0appnd"};
    for (size_t i = 0; i < db.recs.size(); ++i) {
        ProgramRun r = tavlin({"-p", dbdir.path, "-f", "out", calls[i]});
        EXPECT_EQ(r.status, 0) << calls[i];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        fx::Bytes b = out();
        ASSERT_EQ(b.size(), 256u) << calls[i];
        EXPECT_EQ(fx::Bytes(b.begin(), b.begin() + 143), fx::expected_result(db.recs[i])) << calls[i];
        EXPECT_EQ(fx::Bytes(b.begin() + 143, b.end()), fx::Bytes(113, 0)) << calls[i];
    }
}

TEST_F(RunTest, AddressJoinAsDelivered)
{
    const std::pair<const char*, std::string> cases[] = {
        {"AA1AA", "100 FIRST AVENUE NOR "},  // both full: see below
        {"K1ABCDE", " PO BOX 77"},
        {"N0EMPTY", "1 ELM"},
        {"W1AW", "225 MAIN ST BLDG 2"},
    };
    for (const auto& [call, prefix] : cases) {
        ASSERT_EQ(tavlin({"-p", dbdir.path, "-f", "out", call}).status, 0);
        fx::Bytes b = out();
        std::string addr(reinterpret_cast<const char*>(&b[61]));
        EXPECT_EQ(addr.substr(0, prefix.size()), prefix) << call;
    }
    ASSERT_EQ(tavlin({"-p", dbdir.path, "-f", "out", "AA1AA"}).status, 0);
    fx::Bytes b = out();
    // 20 characters (the first line is cut to its field), a blank, 14 of 15.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[61])), "100 FIRST AVENUE NOR SUITE 12345678");
}

TEST_F(RunTest, DeliversThroughASharedMemorySegment)
{
    Segments segs;
    int id = segs.make(512);
    ASSERT_GT(id, 0);
    auto* seg = static_cast<uint8_t*>(shmat(id, nullptr, 0));
    std::memset(seg, 0xEE, 512);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(id));

    ProgramRun r = tavlin({"-p", dbdir.path, "-m", hex, "-f", "out", "W1AW"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(fx::Bytes(seg, seg + 143), fx::expected_result(db.recs[3]));
    EXPECT_EQ(fx::Bytes(seg + 143, seg + 512), fx::Bytes(369, 0xEE));  // the rest left as it was
    EXPECT_EQ(out(), fx::Bytes(seg, seg + 256));                       // the file gets the same 256

    r = tavlin({"-p", dbdir.path, std::string("-m0x") + hex, "NOSUCH"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(seg)), "ERROR Call, NOSUCH, not found");

    // Test mode and a missing database: the open failure replaces the test text.
    r = tavlin({"-t", "-p", work.file("nodb"), "-m", hex, "W1AW"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(seg)),
              "ERROR Can't open index file, " + work.file("nodb") + "/tavlin_c.idx\n");
    // Test mode and an output file that cannot be made: the test text stays.
    r = tavlin({"-t", "-p", "db", "-m", hex, "-f", "no/such/out", "W1AW"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(seg)), std::string("ERROR test -p db -f no/such/out -m ") + hex);
    shmdt(seg);
}

TEST_F(RunTest, UnusableSegmentIsAUsageError)
{
    Segments segs;
    int small = segs.make(100);
    ASSERT_GT(small, 0);
    auto* seg = static_cast<uint8_t*>(shmat(small, nullptr, 0));
    std::memset(seg, 0xEE, 100);
    int gone = shmget(IPC_PRIVATE, 256, IPC_CREAT | 0600);
    ASSERT_GT(gone, 0);
    shmctl(gone, IPC_RMID, nullptr);
    for (int id : {small, gone}) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", unsigned(id));
        ProgramRun r = tavlin({"-p", dbdir.path, "-m", hex, "-f", "out", "W1AW"});
        EXPECT_EQ(r.status, 2) << hex;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(hex), std::string::npos) << r.err;
        EXPECT_FALSE(out_exists());
    }
    EXPECT_EQ(fx::Bytes(seg, seg + 100), fx::Bytes(100, 0xEE));
    shmdt(seg);
}

TEST_F(RunTest, UsageErrorsWriteNothing)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-p", dbdir.path, "-f", "out"},
        {"-p", "C", "-f", "out", "W1AW"},
        {"-p", dbdir.path, "W1AW"},
        {"W1AW", "-p", dbdir.path, "-f", "out"},
        {"-p", dbdir.path, "-f", "out", "-x", "W1AW"},
        {"-p", dbdir.path, "-f"},
        {"-p", dbdir.path, "-m", "", "W1AW"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        ProgramRun r = tavlin(args);
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_EQ(r.out, "") << joined;
        EXPECT_EQ(files_in_work(), 0u) << joined;
        // One usage line, last on standard error.
        const std::string usage = LKP_USAGE;
        ASSERT_GE(r.err.size(), usage.size()) << joined << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - usage.size()), usage) << joined;
        EXPECT_EQ(r.err.find(usage), r.err.size() - usage.size()) << joined;
    }
    ProgramRun r = tavlin({"-p", dbdir.path, "-f", "out", "-x", "W1AW"});
    // The program's path, lower-cased, then the complaint.
    std::string prog = fx::tavlin_path();
    for (char& ch : prog) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(r.err, prog + ": illegal option -- x\n" + LKP_USAGE);
}

// A -m text that names no segment is refused with one line that says why,
// however the rest of the command line looks; nothing is delivered.
TEST_F(RunTest, MTextNamingNoSegmentIsAUsageError)
{
    for (const char* text : {"zzz", "100000000", "-x", "fffffffff"}) {
        for (bool with_file : {false, true}) {
            std::vector<std::string> args = {"-p", dbdir.path, "-m", text};
            if (with_file)
                args.insert(args.end(), {"-f", "out"});
            args.push_back("W1AW");
            ProgramRun r = tavlin(args);
            EXPECT_EQ(r.status, 2) << text;
            EXPECT_EQ(r.err, std::string("tavlin: -m ") + text +
                                 " names no shared memory segment (a hexadecimal id of at most 32 bits)\n")
                << text;
            EXPECT_EQ(files_in_work(), 0u) << text;
        }
    }
    // Another usage error beside it adds the usage line.
    ProgramRun r = tavlin({"-p", "C", "-m", "zzz", "W1AW"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("-m zzz names no"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: tavlin"), std::string::npos) << r.err;
}

// A one-character directory stays refused; the usage line tells the way out.
TEST_F(RunTest, OneCharacterDirectoryPointsToDotSlash)
{
    fx::write_db(work, db.index, db.data);
    ProgramRun r = tavlin({"-p", ".", "-f", "out", "W1AW"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("./ for the current directory"), std::string::npos) << r.err;
    std::filesystem::remove(work.file("out"));
    EXPECT_EQ(tavlin({"-p", "./", "-f", "out", "W1AW"}).status, 0);
    EXPECT_EQ(delivered(), fx::expected_result(db.recs[3]));
}

// The key holds 7 characters: a longer callsign is in no entry, even when
// its first 7 characters are someone's callsign.
TEST_F(RunTest, CallsignLongerThanAKeyIsNotFound)
{
    const std::pair<const char*, const char*> cases[] = {
        {"K1ABCDEF", "ERROR Call, K1ABCDEF, not found"},
        {"k1abcdez", "ERROR Call, K1ABCDEZ, not found"},
        {"W1AW    X", "ERROR Call, W1AW    X, not found"},
    };
    for (const auto& [call, message] : cases) {
        ProgramRun r = tavlin({"-p", dbdir.path, "-f", "out", call});
        EXPECT_EQ(r.status, 9) << call;
        EXPECT_EQ(as_text(out()), message) << call;
    }
    // Trailing blanks are not part of the callsign.
    EXPECT_EQ(tavlin({"-p", dbdir.path, "-f", "out", "K1ABCDE   "}).status, 0);
    EXPECT_EQ(delivered(), fx::expected_result(db.recs[1]));
}

// Damage that used to deliver another licensee's record, or a garbled one,
// with status 0: each is a failed data read now, with status 2.
TEST_F(RunTest, DamageNeverDeliversAnotherRecord)
{
    ScratchDir bad;
    fx::Bytes shifted = db.data;
    shifted[DBH_OFF_L_HDR] = 0xE2;  // header length 481 -> 482: every record moves
    fx::Bytes wrong_pointer = db.index;
    // W1AW is the second entry of block 2; point it at ZZ9ZZ's record.
    size_t w1aw = 2 * 1024 + get_le16(&wrong_pointer[2 * 1024 + IDXB_OFF_IND + 2]);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(&wrong_pointer[w1aw + SIDX_OFF_CALL]), 4), "W1AW");
    put_le32(&wrong_pointer[w1aw + SIDX_OFF_POINTER], 5);
    fx::Bytes counted_short = db.data;
    put_le32(&counted_short[DBH_OFF_NO_RECORDS], 3);
    fx::Bytes renamed = db.data;
    renamed[DBH_SIZE + 32 * 13] = 'X';  // OLDCALL -> XLDCALL
    struct Case {
        const char* what;
        fx::Bytes index, data;
    } cases[] = {
        {"header length raised by one", db.index, shifted},
        {"entry naming another record", wrong_pointer, db.data},
        {"record above the header's count", db.index, counted_short},
        {"field list not the callsign table's", db.index, renamed},
    };
    for (const auto& c : cases) {
        fx::write_db(bad, c.index, c.data);
        ProgramRun r = tavlin({"-p", bad.path, "-f", "out", "W1AW"});
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(as_text(out()), "ERROR data Read failed, errno=0") << c.what;
    }
    // Entries that lead to their own records still deliver them.
    fx::write_db(bad, wrong_pointer, db.data);
    EXPECT_EQ(tavlin({"-p", bad.path, "-f", "out", "ZZ9ZZ"}).status, 0);
    EXPECT_EQ(delivered(), fx::expected_result(db.recs[4]));
}

// An entry under the licensee's previous callsign leads to the record.
TEST_F(RunTest, EntryUnderThePreviousCallsignFindsTheRecord)
{
    fx::Bytes idx = fx::concat({fx::header(1 * 1024), fx::block({{"W1AW", 4}, {"WA1OLD", 4}})});
    ScratchDir other;
    fx::write_db(other, idx, db.data);
    EXPECT_EQ(tavlin({"-p", other.path, "-f", "out", "WA1OLD"}).status, 0);
    EXPECT_EQ(delivered(), fx::expected_result(db.recs[3]));
}

TEST_F(RunTest, OutputFileDetails)
{
    // A long name is used whole: the result lands where the caller asked.
    std::string longname = work.file(std::string(120, 'r') + ".res");
    ProgramRun r = tavlin({"-p", dbdir.path, "-f", longname, "W1AW"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(fx::read_file(longname).size(), 256u);
    EXPECT_EQ(files_in_work(), 1u);
    // An existing longer file is replaced, not overwritten in part.
    fx::write_file(work.file("out"), fx::Bytes(1000, 'x'));
    EXPECT_EQ(tavlin({"-p", dbdir.path, "-f", "out", "W1AW"}).status, 0);
    fx::Bytes replaced = out();
    ASSERT_EQ(replaced.size(), 256u);
    EXPECT_EQ(fx::Bytes(replaced.begin(), replaced.begin() + 143), fx::expected_result(db.recs[3]));
    // A device has no length to set: delivering to it is not a failure.
    EXPECT_EQ(tavlin({"-p", dbdir.path, "-f", "/dev/null", "W1AW"}).status, 0);
    // -m 0 and no -f: the program's own buffer; only the status tells.
    r = tavlin({"-p", dbdir.path, "-m", "0", "W1AW"});
    EXPECT_EQ(r.status, 0);
    r = tavlin({"-p", dbdir.path, "-m", "0", "NOSUCH"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(files_in_work(), 2u);
    // Texts that read as 0 name no segment; -f still receives the answer.
    for (const char* zero : {"0", "0x", " 0", "-0", "000000000000"}) {
        std::filesystem::remove(work.file("out"));
        r = tavlin({"-p", dbdir.path, "-m", zero, "-f", "out", "W1AW"});
        EXPECT_EQ(r.status, 0) << zero;
        EXPECT_EQ(r.err, "") << zero;
        fx::Bytes got = out();
        ASSERT_EQ(got.size(), 256u) << zero;
        EXPECT_EQ(fx::Bytes(got.begin(), got.begin() + 143), fx::expected_result(db.recs[3])) << zero;
    }
    // The result that cannot be written is not reported as delivered.
    r = tavlin({"-p", dbdir.path, "-f", "/dev/full", "W1AW"});
    EXPECT_EQ(r.status, 9);
}

TEST_F(RunTest, EveryMessageWithItsStatus)
{
    ScratchDir bad;
    struct Case {
        const char* what;
        std::string dir;
        const char* call;
        std::string message;
        int status;
    };
    std::vector<Case> cases;
    std::string missing = work.file("missing");
    cases.push_back({"no index", missing, "W1AW", "ERROR Can't open index file, " + missing + "/tavlin_c.idx\n", 9});
    cases.push_back({"not found", dbdir.path, "nosuch", "ERROR Call, NOSUCH, not found", 9});
    for (const auto& c : cases) {
        ProgramRun r = tavlin({"-p", c.dir, "-f", "out", c.call});
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(as_text(out()), c.message) << c.what;
        EXPECT_EQ(out().size(), 256u);
    }

    // Each damaged database in turn (bad is rewritten for each case).
    struct Damage {
        const char* what;
        fx::Bytes index, data;
        bool no_data;
        std::string message;
        int status;
    };
    fx::Bytes idx_loop = db.index;
    put_le32(&idx_loop[3 * 1024 + get_le16(&idx_loop[3 * 1024 + 4])], 3 * 1024);
    fx::Bytes idx_probe = db.index;
    put_le16(&idx_probe[1 * 1024], 700);  // block 1 is probed first
    fx::Bytes data_short(db.data.begin(), db.data.begin() + 481 + 131 * 3);
    std::vector<Damage> damage = {
        {"no data file", db.index, {}, true, "", 9},
        {"empty index", {}, db.data, false, "ERROR Initial index read failed, errno=0", 2},
        {"chain past the end", fx::concat({fx::header(50 * 1024)}), db.data, false,
         "ERROR Extension index read failed, errno=0", 2},
        {"chain looping", idx_loop, db.data, false, "ERROR Extension index read failed, errno=0", 2},
        {"probed block damaged", idx_probe, db.data, false, "ERROR index Read failed, errno=0", 2},
        {"record past the data", db.index, data_short, false, "ERROR data Read failed, errno=0", 2},
        {"record length 100", db.index, fx::data_file(db.recs, 0, 100), false, "ERROR data Read failed, errno=0", 2},
    };
    for (auto& d : damage) {
        std::filesystem::remove(bad.file(LKP_DATA_FILE));
        fx::write_db(bad, d.index, d.data);
        if (d.no_data) {
            std::filesystem::remove(bad.file(LKP_DATA_FILE));
            d.message = "ERROR Can't open data file, " + bad.path + "/callsign.dat\n";
        }
        ProgramRun r = tavlin({"-p", bad.path, "-f", "out", "W1AW"});
        EXPECT_EQ(r.status, d.status) << d.what;
        EXPECT_EQ(as_text(out()), d.message) << d.what;
    }
}

TEST_F(RunTest, SystemFailuresCarryTheErrorNumber)
{
    // The index is a pipe: it reads, but cannot be positioned.
    ScratchDir piped;
    fx::write_file(piped.file(LKP_DATA_FILE), db.data);
    std::filesystem::create_symlink("/proc/self/fd/0", piped.file(LKP_INDEX_FILE));
    ProgramRun r = tavlin({"-p", piped.path, "-f", "out", "W1AW"}, fx::header(3 * 1024));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(as_text(out()), "ERROR Extension index seek failed, errno=" + std::to_string(ESPIPE));

    // Injected faults. Seeks of a lookup of AA1AA: 1 the chain block, 2 the
    // first probe (block 1, which covers it), 3 the record.
    struct Case {
        std::vector<std::string> fault;
        const char* call;
        std::string message;
        int status;
    } cases[] = {
        {{"read", "1", "5"}, "AA1AA", "ERROR Initial index read failed, errno=5", 2},
        {{"read", "2", "5"}, "AA1AA", "ERROR Extension index read failed, errno=5", 2},
        {{"seek", "1", "22"}, "AA1AA", "ERROR Extension index seek failed, errno=22", 2},
        {{"seek", "2", "22"}, "AA1AA", "ERROR index Seek failed, errno=22", 9},
        {{"read", "3", "5"}, "AA1AA", "ERROR index Read failed, errno=5", 2},
        {{"seek", "3", "22"}, "AA1AA", "ERROR data seek failed, errno=22", 2},
        {{"read", "4", "5"}, "AA1AA", "ERROR data Read failed, errno=5", 2},
        {{"read", "5", "5"}, "AA1AA", "ERROR data Read failed, errno=5", 2},
        {{"alloc", "1", "0"}, "AA1AA", "ERROR List creation failed", 2},
        {{"alloc", "2", "0"}, "AA1AA", "ERROR List insert failed", 2},
        {{"open", "1", "5"}, "AA1AA", "ERROR Can't open index file, " + dbdir.path + "/tavlin_c.idx\n", 9},
        {{"write", "1", "28"}, "AA1AA", "", 9},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.fault;
        for (const char* a : {"-p", dbdir.path.c_str(), "-f", "out", c.call}) args.push_back(a);
        std::filesystem::remove(work.file("out"));
        ProgramRun fr = faulty(args);
        std::string what = c.fault[0] + " " + c.fault[1];
        EXPECT_EQ(fr.status, c.status) << what;
        EXPECT_EQ(as_text(out()), c.message) << what;
        // Only the list library's out-of-memory text reaches standard error.
        bool oom_text = fr.err.find("No more memory for malloc().\n") != std::string::npos;
        EXPECT_EQ(oom_text, c.fault[0] == "alloc") << what << ": " << fr.err;
    }
}

// In-process: the handler's record of a device error met by the run.
TEST(LookupRunInProcess, DeviceErrorIsRecordedAndReportedByTheRun)
{
    lookup_reset();
    Db db = make_db();
    ScratchDir dir, work;
    fx::write_db(dir, db.index, db.data);
    // A relative -f name lands in the working directory.
    struct Cwd {
        explicit Cwd(const std::string& to) : was(std::filesystem::current_path())
        {
            std::filesystem::current_path(to);
        }
        ~Cwd() { std::filesystem::current_path(was); }
        std::filesystem::path was;
    } cwd(work.path);
    std::string out = work.file("out");
    std::vector<std::string> store = {"tavlin", "-p", dir.path, "-f", "out", "W1AW"};
    std::vector<char*> argv;
    for (auto& s : store) argv.push_back(s.data());
    argv.push_back(nullptr);

    dos_test_fail(DOS_OP_READ, 1, EIO);
    EXPECT_EQ(tavlin_run(int(store.size()), argv.data()), 2);
    EXPECT_EQ(as_text(fx::read_file(out)), "ERROR Initial index read failed, errno=5");
    EXPECT_EQ(_hflags.deverr & 0x8000, 0);
    EXPECT_EQ(_hflags.errcode, 0x0B);
    EXPECT_EQ(error.exterror, 30);
    EXPECT_EQ(error.eclass, 11);
    EXPECT_EQ(critical_error, 0);

    // The same process can run again once reset; the lookup then succeeds.
    lookup_reset();
    EXPECT_EQ(tavlin_run(int(store.size()), argv.data()), 0);
    EXPECT_EQ(_hflags.deverr, 0);
    EXPECT_EQ(fx::read_file(out).size(), 256u);
    lookup_reset();
}

TEST(LookupRunInProcess, LookupFunctionForCallersInTheSameProcess)
{
    lookup_reset();
    Db db = make_db();
    ScratchDir dir;
    fx::write_db(dir, db.index, db.data);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < db.recs.size(); ++i) {
            s_calldat d;
            ASSERT_EQ(lkp_lookup(dir.path.c_str(), db.recs[i].call.c_str(), &d, nullptr), LKP_MSG_NONE);
            const auto* p = reinterpret_cast<const uint8_t*>(&d);
            EXPECT_EQ(fx::Bytes(p, p + 143), fx::expected_result(db.recs[i]));
        }
    }
    char msg[256];
    EXPECT_EQ(lkp_lookup(dir.path.c_str(), "k9zz", nullptr, msg), LKP_MSG_NOT_FOUND);
    EXPECT_STREQ(msg, "ERROR Call, K9ZZ, not found");
    EXPECT_EQ(lkp_lookup("/nonexistent", "k9zz", nullptr, msg), LKP_MSG_IDX_OPEN);
    EXPECT_STREQ(msg, "ERROR Can't open index file, /nonexistent/tavlin_c.idx\n");
    lookup_reset();
}

// In-process: a read that comes back short (the file ended early, as the
// file layer's short-read hook makes it) is a failed read of that stage,
// reported with errno 0, and tavlin's critical-error handler is not called.
// Reads of a lookup of AA1AA: 1 the header, 2 the chain block, 3 the probed
// block, 4 the record header, 5 the record.
TEST(LookupRunInProcess, ShortReadOfEachStageIsItsReadFailure)
{
    Db db = make_db();
    ScratchDir dir;
    fx::write_db(dir, db.index, db.data);
    struct Case {
        long nth;
        size_t cap;
        int msg;
        const char* text;
    } cases[] = {
        {1, 0, LKP_MSG_INITIAL_READ, "ERROR Initial index read failed, errno=0"},
        {2, 1023, LKP_MSG_EXT_READ, "ERROR Extension index read failed, errno=0"},
        {3, 512, LKP_MSG_IDX_READ, "ERROR index Read failed, errno=0"},
        {4, 1, LKP_MSG_DATA_READ, "ERROR data Read failed, errno=0"},
        {5, 100, LKP_MSG_DATA_READ, "ERROR data Read failed, errno=0"},
    };
    for (const Case& c : cases) {
        lookup_reset();
        dos_test_short_read(c.nth, c.cap);
        char msg[256] = "";
        s_calldat d;
        EXPECT_EQ(lkp_lookup(dir.path.c_str(), "AA1AA", &d, msg), c.msg) << "read " << c.nth;
        EXPECT_STREQ(msg, c.text) << "read " << c.nth;
        EXPECT_EQ(_hflags.deverr, 0) << "read " << c.nth;
        EXPECT_EQ(dos_test_calls(DOS_OP_READ), c.nth) << "nothing read after the failure";
    }
    // Reads that are not cut short deliver the record.
    lookup_reset();
    dos_test_short_read(6, 0);
    s_calldat d;
    EXPECT_EQ(lkp_lookup(dir.path.c_str(), "AA1AA", &d, nullptr), LKP_MSG_NONE);
    lookup_reset();
}

}  // namespace
