// lookup_batch_test.cpp: tavlin -b: every input line answered once and in
// order whatever it holds, the statuses of a batch, the database read once,
// and its usage rules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "dosfile/dosfile.h"
#include "lookup/lookup_batch.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"

namespace {

using namespace lookup;

fx::Record person(const std::string& call, const std::string& last, const std::string& oldc = "")
{
    fx::Record r;
    r.call = call;
    r.last = last;
    r.first = "ADA";
    r.addr1 = "1 MAIN ST";
    r.city = "SALEM";
    r.state = "OR";
    r.zip = "97301";
    r.lclass = "E";
    r.oldc = oldc;
    return r;
}

// W1AW's answer line: its fields in the order and form of --show.
const std::string kW1AW = "W1AW\tW1AW\tHIRAM\t\tADA\t\t\t\t1 MAIN ST\tSALEM\tOR\t97301\tE\tWA1OLD\n";

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lookup_reset();
        recs = {person("AA1AA", "ABLE"), person("K1ABCDE", "SEVEN"), person("W1AW", "HIRAM", "WA1OLD"),
                person("ZZ9ZZ", "ZED"), person("N0CHAIN", "LATE")};
        index = fx::concat({fx::header(2 * 1024), fx::block({{"AA1AA", 1}, {"K1ABCDE", 2}}),
                            fx::block({{"W1AW", 3}, {"ZZ9ZZ", 4}}, 3 * 1024), fx::block({{"N0CHAIN", 5}})});
        data = fx::data_file(recs);
        fx::write_db(db, index, data);
    }
    void TearDown() override { lookup_reset(); }

    // Runs the batch in this process over input; returns the status, the
    // answers in *out.
    int batch(const std::string& input, std::string* out, const std::string& dir = "")
    {
        write_file(io.file("in"), input);
        int in = ::open(io.file("in").c_str(), O_RDONLY);
        int o = ::open(io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int status = lkp_batch(dir.empty() ? db.path : dir, in, o);
        ::close(in);
        ::close(o);
        *out = ::read_file(io.file("out"));
        return status;
    }

    std::vector<fx::Record> recs;
    fx::Bytes index, data;
    ScratchDir db, io;
};

size_t lines_in(const std::string& s)
{
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// Whatever a line holds, it gets one answer line, in its place.
TEST_F(BatchTest, EveryLineGetsOneAnswerInItsPlace)
{
    const std::string long_k(100000, 'K');
    const std::string blanks(300, ' ');
    struct Case {
        const char* what;
        std::string input;
        std::string answer;  // for the input line; then W1AW follows
    } cases[] = {
        {"empty line", "\n", "\tERROR Call, , not found\n"},
        {"blanks only", "   \n", "\tERROR Call, , not found\n"},
        {"CR LF", "w1aw\r\n", kW1AW},
        {"lone CR", "\r\n", "\tERROR Call, , not found\n"},
        {"leading blank stays", " W1AW\n", " W1AW\tERROR Call,  W1AW, not found\n"},
        {"tab inside", "A\tB\n", "A\\x09B\tERROR Call, A\\x09B, not found\n"},
        {"NUL inside", std::string("W1AW\0X\n", 7), "W1AW\\x00X\tERROR Call, W1AW\\x00X, not found\n"},
        {"NUL after the callsign", std::string("W1AW\0\n", 6), "W1AW\\x00\tERROR Call, W1AW\\x00, not found\n"},
        {"high bytes", "\x80\xE1\n", "\xC3\x87\xC3\x9F\tERROR Call, \xC3\x87\xC3\x9F, not found\n"},
        {"over a key's length", "K1ABCDEF\n", "K1ABCDEF\tERROR Call, K1ABCDEF, not found\n"},
        {"blanks past the kept part", "W1AW" + blanks + "\n", kW1AW},
        {"blanks and CR past the kept part", "W1AW" + blanks + "\r\n", kW1AW},
        {"a character past the kept part", "W1AW" + blanks + "X\n",
         "W1AW" + std::string(LKP_BATCH_KEEP - 4, ' ') + "\tERROR Call, W1AW" +
             std::string(LKP_RESULT_SIZE - 1 - 16, ' ') + "\n"},
        {"100 000 bytes", long_k + "\n",
         std::string(LKP_BATCH_KEEP, 'K') + "\tERROR Call, " + std::string(LKP_RESULT_SIZE - 1 - 12, 'K') + "\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(batch(c.input + "W1AW\n", &out), 0) << c.what;
        EXPECT_EQ(out, c.answer + kW1AW) << c.what;
    }
}

// The last line needs no line break; no input gives no answer.
TEST_F(BatchTest, LastLineWithoutLineBreakAndEmptyInput)
{
    std::string out;
    EXPECT_EQ(batch("zz9zz\nw1aw", &out), 0);
    EXPECT_EQ(lines_in(out), 2u);
    EXPECT_EQ(out.substr(out.size() - kW1AW.size()), kW1AW);
    EXPECT_EQ(batch("w1aw\r", &out), 0);
    EXPECT_EQ(out, kW1AW);
    EXPECT_EQ(batch("", &out), 0);
    EXPECT_EQ(out, "");
}

// Not found is an answer (status 0); a record that fails its checks is
// damage (status 2), and the batch answers the lines after it all the same.
TEST_F(BatchTest, DamageIsStatusTwoAndTheBatchGoesOn)
{
    std::string out;
    EXPECT_EQ(batch("NOPE\nn0chain\n", &out), 0);
    EXPECT_EQ(out,
              "NOPE\tERROR Call, NOPE, not found\n"
              "N0CHAIN\tN0CHAIN\tLATE\t\tADA\t\t\t\t1 MAIN ST\tSALEM\tOR\t97301\tE\t\n");

    fx::Bytes bad = index;
    // ZZ9ZZ's entry points at AA1AA's record.
    size_t zz = 2 * 1024 + get_le16(&bad[2 * 1024 + IDXB_OFF_IND + 2]);
    put_le32(&bad[zz + SIDX_OFF_POINTER], 1);
    fx::write_db(db, bad, data);
    EXPECT_EQ(batch("ZZ9ZZ\nW1AW\n", &out), 2);
    EXPECT_EQ(out, "ZZ9ZZ\tERROR data Read failed, errno=0\n" + kW1AW);

    // A table header that is not the callsign table's fails every record.
    fx::Bytes shifted = data;
    shifted[DBH_OFF_L_HDR] = 0xE2;
    fx::write_db(db, index, shifted);
    EXPECT_EQ(batch("W1AW\nNOPE\n", &out), 2);
    EXPECT_EQ(out, "W1AW\tERROR data Read failed, errno=0\nNOPE\tERROR Call, NOPE, not found\n");
}

// The files are opened once, and the index header, the chain and the table
// header read once, however many lines come.
TEST_F(BatchTest, DatabaseIsReadOnceForTheWholeBatch)
{
    std::string input;
    for (int i = 0; i < 50; ++i) input += "W1AW\nN0CHAIN\nNOPE\n";
    std::string out;
    dos_reset();
    lkp_stats = {};
    ASSERT_EQ(batch(input, &out), 0);
    EXPECT_EQ(lines_in(out), 150u);
    EXPECT_EQ(dos_test_calls(DOS_OP_OPEN), 2);
    // The table header once, then one read per record found.
    EXPECT_EQ(lkp_stats.data_reads, 1 + 100);
    // The index header and the two chain blocks once, then the block
    // search's reads: reading the first three again for every line would
    // pass this bound.
    EXPECT_LT(lkp_stats.index_reads, 150 * 3);
}

// A database that cannot be opened, or whose chain cannot be read, answers
// no line: the message goes to standard error with its status.
TEST_F(BatchTest, UnusableDatabaseAnswersNothing)
{
    ScratchDir empty;
    ProgramRun r = fx::run(fx::tavlin_path(), {"-p", empty.path, "-b"}, io.path, fx::Bytes{'W', '\n'});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tavlin: ERROR Can't open index file, " + empty.path + "/tavlin_c.idx\n");

    // A chain whose block links to itself.
    fx::Bytes looping =
        fx::concat({fx::header(2 * 1024), fx::block({{"AA1AA", 1}}), fx::block({{"W1AW", 3}}, 2 * 1024)});
    fx::write_db(db, looping, data);
    r = fx::run(fx::tavlin_path(), {"-p", db.path, "-b"}, io.path, fx::Bytes{'W', '\n'});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tavlin: ERROR Extension index read failed, errno=0\n");
}

// -b takes its callsigns from standard input only, and answers only there.
TEST_F(BatchTest, UsageRules)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-p", db.path, "-b", "W1AW"},
             {"-p", db.path, "-b", "-f", "out"},
             {"-p", db.path, "-b", "-m", "1"},
             {"-p", db.path, "-b", "-t"},
             {"-p", "C", "-b"},
         }) {
        ProgramRun r = fx::run(fx::tavlin_path(), args, io.path, fx::Bytes{'W', '\n'});
        EXPECT_EQ(r.status, 2) << args[2];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, LKP_USAGE) << args[2];
    }
    ProgramRun r = fx::run(fx::tavlin_path(), {"-p", db.path, "-b"}, io.path, fx::Bytes{'w', '1', 'a', 'w', '\n'});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kW1AW);
    EXPECT_EQ(r.err, "");
}

}  // namespace
