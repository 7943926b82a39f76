// nlist_dump_test.cpp - dump files: exact bytes, round trips, creation,
// overwriting, and damaged files as tiny fixtures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nlist/tests/nlist_test_util.h"
#include "testing/scratch_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// This fixture gives each test a scratch directory. SetUp fails the test at once if the directory
// could not be made, before any file is written.
class DumpTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(dir_.ok());
    }
    std::string path(const char* name) const { return dir_ / name; }

    // These helpers read and write through the string helpers, converting to and from unsigned
    // char so comparisons are byte-exact.
    static Bytes readFile(const std::string& p)
    {
        std::string text = read_file(p);
        return Bytes(text.begin(), text.end());
    }
    static void writeFile(const std::string& p, const Bytes& bytes)
    {
        ASSERT_TRUE(write_file(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) << p;
    }

    ScratchDir dir_{"nlist_dump"};
};

TEST_F(DumpTest, TwoNodesOfSixteenAndThreeBytesAreThirtyThreeBytes)
{
    int16_t id = lDef(L_DOUBLY, L_CIRCULAR);
    const unsigned char a[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xFF};
    const unsigned char b[3] = {'x', 'y', 'z'};
    ASSERT_EQ(lInsNode(id, L_LAST, a, 16, 0x1234), 0);
    ASSERT_EQ(lInsNode(id, L_LAST, b, 3, -2), 0);
    ASSERT_EQ(lDump(id, path("two.dmp").c_str()), 0);

    // The layout is all little-endian int16: sd, cc and count, then for each node its size and
    // flag followed by the data. Here 6 + (4 + 16) + (4 + 3) = 33. Flag 0x1234 is stored as 0x34
    // 0x12, and -2 as 0xFE 0xFF.
    Bytes expected = {2,  0, 4,    0,   2, 0,  // sd, cc, n
                      16, 0, 0x34, 0x12};
    expected.insert(expected.end(), a, a + 16);
    expected.insert(expected.end(), {3, 0, 0xFE, 0xFF, 'x', 'y', 'z'});
    Bytes got = readFile(path("two.dmp"));
    EXPECT_EQ(got.size(), 33u);
    EXPECT_EQ(got, expected);
}

TEST_F(DumpTest, RoundTripKeepsKindSizesFlagsAndDataUnderANewId)
{
    for (const ListKind& kind : kAllKinds) {
        lReset();
        int16_t id = lDef(kind.sd, kind.cc);
        // Includes an empty node and one of 300 bytes, with flags -5 to -2, so sizes, flags and
        // zero-length data all make the round trip.
        const std::string texts[] = {"sixteen bytes!!", "", "abc", std::string(300, 'q')};
        int16_t flag = -5;
        for (const std::string& t : texts)
            ASSERT_EQ(lInsNode(id, L_LAST, t.data(), static_cast<int16_t>(t.size()), flag++), 0);
        std::string file = path("round.dmp");
        unlink(file.c_str());
        ASSERT_EQ(lDump(id, file.c_str()), 0) << kind.name;
        // 6 header bytes, 4 bytes of size and flag per node, then 15 + 0 + 3 + 300 data bytes: 340
        // in all.
        EXPECT_EQ(readFile(file).size(), 6u + 4 * 4 + 15 + 0 + 3 + 300) << kind.name;

        int loaded = lUndump(file.c_str());
        // List 1 still exists, so the loaded copy gets the next id, 2.
        ASSERT_EQ(loaded, 2) << kind.name;
        const auto nid = static_cast<int16_t>(loaded);
        int16_t sd = 0, cc = 0, n = 0;
        ASSERT_EQ(lInfo(nid, &sd, &cc, &n), 0);
        EXPECT_EQ(sd, kind.sd);
        EXPECT_EQ(cc, kind.cc);
        EXPECT_EQ(n, 4);
        flag = -5;
        for (int16_t i = 1; i <= 4; ++i) {
            const std::string& t = texts[i - 1];
            int16_t size = 0, f = 0;
            ASSERT_EQ(lInfoIndxNode(nid, i, &size, &f), 0);
            EXPECT_EQ(size, static_cast<int16_t>(t.size())) << kind.name << " node " << i;
            EXPECT_EQ(f, flag++) << kind.name << " node " << i;
            std::string out(t.size(), '\0');
            EXPECT_GE(lGetIndxNode(nid, i, out.data(), size), 0);
            EXPECT_EQ(out, t) << kind.name << " node " << i;
        }
        EXPECT_EQ(linkProblems(nid), "") << kind.name;
    }
}

TEST_F(DumpTest, EmptyListDumpsAsHeaderOnly)
{
    int16_t id = lDef(L_SINGLY, L_CIRCULAR);
    ASSERT_EQ(lDump(id, path("empty.dmp").c_str()), 0);
    // Singly (1), circular (4), no nodes: the file is the header only.
    EXPECT_EQ(readFile(path("empty.dmp")), (Bytes{1, 0, 4, 0, 0, 0}));
    int loaded = lUndump(path("empty.dmp").c_str());
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(lSize(static_cast<int16_t>(loaded)), 0);
}

TEST_F(DumpTest, NewFileIsCreatedReadOnly)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1});
    std::string file = path("ro.dmp");
    ASSERT_EQ(lDump(id, file.c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // No write bit may be set for owner, group or others.
    EXPECT_EQ(st.st_mode & 0222, 0u) << "no write permission for anyone";
    // 6 header bytes, 4 for the one record's size and flag, and 4 for its int32 value.
    EXPECT_EQ(readFile(file).size(), 6u + 4 + 4);
}

TEST_F(DumpTest, SecondDumpToAReadOnlyFileFails)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1});
    std::string file = path("ro.dmp");
    auto scenario = [&] {
        if (lDump(id, file.c_str()) != 0)
            return 1;
        // Exit code 0 means the second dump was refused with L_ERR_FILE, because the first dump
        // created the file read-only.
        return lDump(id, file.c_str()) == L_ERR_FILE ? 0 : 2;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(scenario(), 0);
        return;
    }
    // Root may write to any file: run the scenario as an ordinary user.
    ASSERT_EQ(chmod(dir_.path.c_str(), 0777), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        _exit(scenario());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 3 means the user switch failed, so the run says nothing about permissions.
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot switch to an ordinary user to check file permissions";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: first dump failed, 2: second dump did not give -14";
}

TEST_F(DumpTest, ExistingFileIsOverwrittenFromTheStartAndNotShortened)
{
    std::string file = path("old.dmp");
    // A 40-byte file of 0xAB must keep its length: the dump writes over its start without
    // truncating.
    writeFile(file, Bytes(40, 0xAB));
    int16_t id = makeList(L_DOUBLY, L_LINEAR, {7});
    ASSERT_EQ(lDump(id, file.c_str()), 0);
    Bytes got = readFile(file);
    ASSERT_EQ(got.size(), 40u);
    // Doubly (2), linear (3), one node, size 4, flag 7, and data 7 as an int32: 14 bytes.
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 14), (Bytes{2, 0, 3, 0, 1, 0, 4, 0, 7, 0, 7, 0, 0, 0}));
    // Everything from byte 14 onward is the old content.
    EXPECT_EQ(got[14], 0xAB);
    // The stale tail is not part of the list.
    int loaded = lUndump(file.c_str());
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(values(static_cast<int16_t>(loaded)), (std::vector<int32_t>{7}));
}

TEST_F(DumpTest, DumpFailures)
{
    int16_t id = makeList(L_SINGLY, L_LINEAR, {1, 2});
    EXPECT_EQ(lDump(9, path("x.dmp").c_str()), L_ERR_ID);
    // The id is checked before the file is opened, so no file is created.
    EXPECT_EQ(access(path("x.dmp").c_str(), F_OK), -1) << "nothing created for an unknown id";
    EXPECT_EQ(lDump(id, path("no/such/dir.dmp").c_str()), L_ERR_FILE);
    EXPECT_EQ(lDump(id, dir_.path.c_str()), L_ERR_FILE) << "a directory";
    // Writes to /dev/full fail, so this checks that a write error is reported, not only an open
    // error.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(lDump(id, "/dev/full"), L_ERR_FILE) << "a write that fails is reported";
    }
    EXPECT_EQ(values(id), (std::vector<int32_t>{1, 2}));
}

TEST_F(DumpTest, MissingFileCannotBeLoaded)
{
    EXPECT_EQ(lUndump(path("absent.dmp").c_str()), L_ERR_FILE);
    EXPECT_EQ(lUndump(dir_.path.c_str()), L_ERR_FILE) << "a directory opens but cannot be read";
    EXPECT_EQ(firstlist.sd, 0);
}

TEST_F(DumpTest, DamagedFilesAreRefusedWholeAndAddNothing)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"empty file", {}, L_ERR_FILE},
        {"header cut short", {1, 0, 3, 0, 1}, L_ERR_FILE},
        {"sd 3", {3, 0, 3, 0, 0, 0}, L_ERR_SD},
        {"sd 0", {0, 0, 3, 0, 0, 0}, L_ERR_SD},
        {"cc 5", {1, 0, 5, 0, 0, 0}, L_ERR_CC},
        {"negative count", {1, 0, 3, 0, 0xFF, 0xFF}, L_ERR_FILE},
        {"count without records", {1, 0, 3, 0, 1, 0}, L_ERR_FILE},
        {"info cut short", {1, 0, 3, 0, 1, 0, 2, 0, 0}, L_ERR_FILE},
        {"data cut short", {1, 0, 3, 0, 1, 0, 3, 0, 0, 0, 'a', 'b'}, L_ERR_FILE},
        {"second record missing", {2, 0, 3, 0, 2, 0, 1, 0, 0, 0, 'a'}, L_ERR_FILE},
        {"negative size", {2, 0, 3, 0, 1, 0, 0xFF, 0xFF, 0, 0, 'a', 'b'}, L_ERR_FILE},
        {"size far past the end", {2, 0, 3, 0, 1, 0, 0xFF, 0x7F, 0, 0, 'a'}, L_ERR_FILE},
        {"count far past the end", {2, 0, 4, 0, 0xFF, 0x7F, 0, 0, 0, 0}, L_ERR_FILE},
    };
    // Each damaged file must be refused with its code and print nothing. It must also leave
    // firstlist undefined and chain no extra header. The final lDef shows that id 1 is still free.
    for (const Case& c : cases) {
        lReset();
        std::string file = path("bad.dmp");
        writeFile(file, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(lUndump(file.c_str()), c.expected) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(firstlist.sd, 0) << c.name << ": no list defined";
        EXPECT_EQ(firstlist.nxt, nullptr) << c.name << ": no header added";
        EXPECT_EQ(lDef(L_SINGLY, L_LINEAR), 1) << c.name;
    }
}

TEST_F(DumpTest, ValidFileWithStaleTailLoads)
{
    std::string file = path("tail.dmp");
    // Singly, linear, two records: size 1, flag 5, data 'a'; then size 0, flag 9. The two bytes
    // after them lie beyond the count and are ignored.
    writeFile(file, {1, 0, 3, 0, 2, 0, 1, 0, 5, 0, 'a', 0, 0, 9, 0, 'b', 0xAB, 0xCD});
    int loaded = lUndump(file.c_str());
    ASSERT_EQ(loaded, 1);
    int16_t size = 0, flag = 0;
    EXPECT_EQ(lInfoIndxNode(1, 1, &size, &flag), 0);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(flag, 5);
    EXPECT_EQ(lInfoIndxNode(1, 2, &size, &flag), 0);
    // A zero-size record is a valid node.
    EXPECT_EQ(size, 0);
    EXPECT_EQ(flag, 9);
    EXPECT_EQ(lSize(1), 2);
}

}  // namespace
