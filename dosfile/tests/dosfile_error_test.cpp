// dosfile_error_test.cpp: how failures come back: every operation's injected
// failure is recorded (error number, extended error), device errors and only
// they reach the installed critical-error handler with DOS's error word and
// code, short reads, files-only opens that never wait, and a close that
// fails but still releases the handle.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dosfile/dosfile.h"
#include "dosfile/tests/dosfile_scratch.h"

namespace {

using namespace dosfile_test;

struct Seen {
    int calls = 0;
    uint16_t deverr = 0;
    uint16_t code = 0;
};
Seen g_seen;

int recording_handler(uint16_t deverr, uint16_t errcode, const uint8_t*)
{
    ++g_seen.calls;
    g_seen.deverr = deverr;
    g_seen.code = errcode;
    return 0;
}

class DosFileErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        dos_reset();
        g_seen = {};
        dos_harderr(recording_handler);
        put_file(dir.file("data"), Bytes(1000, 0x5A));
    }
    void TearDown() override { dos_reset(); }
    Scratch dir;
};

// Runs op once on a file of the scratch directory; the result of the call.
long run_op(DosOp op, const Scratch& dir)
{
    uint8_t buf[16] = {};
    switch (op) {
    case DOS_OP_OPEN: return dos_open(dir.file("data").c_str());
    case DOS_OP_CREATE: return dos_creat(dir.file("new").c_str());
    default: break;
    }
    int fh = op == DOS_OP_READ || op == DOS_OP_SEEK ? dos_open(dir.file("data").c_str())
                                                    : dos_creat(dir.file("out").c_str());
    if (fh < 0)
        return -100;
    long r = 0;
    switch (op) {
    case DOS_OP_READ: r = dos_read(fh, buf, sizeof buf); break;
    case DOS_OP_SEEK: r = dos_seek(fh, 10); break;
    case DOS_OP_WRITE: r = dos_write(fh, buf, sizeof buf); break;
    case DOS_OP_CHSIZE: r = dos_chsize(fh, 3); break;
    case DOS_OP_CLOSE: return dos_close(fh);
    default: break;
    }
    dos_close(fh);
    return r;
}

TEST_F(DosFileErrors, InjectedFailuresAreRecordedAndDeviceErrorsReachTheHandler)
{
    struct Case {
        DosOp op;
        int err;
        int handler_calls;  // 1 when the handler must be told
        uint16_t deverr;    // error word given to it
        uint16_t code;      // critical-error code given to it
        int16_t exterror;   // extended error recorded
    } cases[] = {
        // Disk errors: data area, drive C:, bit 8 for a write.
        {DOS_OP_READ, EIO, 1, 0x0602, 0x0B, 19 + 0x0B},
        {DOS_OP_WRITE, EIO, 1, 0x0702, 0x0A, 19 + 0x0A},
        {DOS_OP_SEEK, EIO, 1, 0x0602, 0x0C, 19 + 0x0C},
        {DOS_OP_OPEN, ENOMEDIUM, 1, 0x0602, 0x02, 19 + 0x02},
        {DOS_OP_CREATE, ENXIO, 1, 0x0702, 0x01, 19 + 0x01},
        {DOS_OP_CHSIZE, EIO, 1, 0x0702, 0x0A, 19 + 0x0A},
        {DOS_OP_CLOSE, EIO, 1, 0x0702, 0x0A, 19 + 0x0A},
        // Ordinary failures are recorded but are no matter for the handler.
        {DOS_OP_OPEN, ENOENT, 0, 0, 0, 2},
        {DOS_OP_CREATE, EACCES, 0, 0, 0, 5},
        {DOS_OP_READ, EBADF, 0, 0, 0, 6},
        {DOS_OP_SEEK, EINVAL, 0, 0, 0, 25},
        {DOS_OP_WRITE, ENOSPC, 0, 0, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "op " << c.op << ", errno " << c.err);
        dos_reset();
        dos_harderr(recording_handler);
        g_seen = {};
        dos_test_fail(c.op, 1, c.err);
        EXPECT_EQ(run_op(c.op, dir), -1);
        EXPECT_EQ(dos_errno, c.err);
        EXPECT_EQ(g_seen.calls, c.handler_calls);
        if (c.handler_calls != 0) {
            EXPECT_EQ(g_seen.deverr, c.deverr);
            EXPECT_EQ(g_seen.code, c.code);
        }
        DOSERROR ext{};
        dos_exterr(&ext);
        EXPECT_EQ(ext.exterror, c.exterror);
        EXPECT_EQ(dos_test_calls(c.op), 1);
    }
}

TEST_F(DosFileErrors, OnlyTheNthCallFails)
{
    dos_test_fail(DOS_OP_READ, 2, EIO);
    int fh = dos_open(dir.file("data").c_str());
    ASSERT_GE(fh, 0);
    uint8_t buf[10];
    EXPECT_EQ(dos_read(fh, buf, sizeof buf), 10);
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_EQ(dos_read(fh, buf, sizeof buf), -1);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(dos_read(fh, buf, sizeof buf), 10);
    EXPECT_EQ(dos_close(fh), 0);
}

TEST_F(DosFileErrors, ShortReadStopsAsIfTheFileEndedThere)
{
    dos_test_short_read(2, 7);
    int fh = dos_open(dir.file("data").c_str());
    ASSERT_GE(fh, 0);
    uint8_t buf[100];
    EXPECT_EQ(dos_read(fh, buf, 100), 100);
    EXPECT_EQ(dos_read(fh, buf, 100), 7);  // the shortened one
    EXPECT_EQ(dos_read(fh, buf, 5), 5);    // shorter than the cap: whole
    EXPECT_EQ(dos_read(fh, buf, 100), 100);
    EXPECT_EQ(dos_errno, 0);  // a short read is no error
    EXPECT_EQ(g_seen.calls, 0);
    dos_close(fh);
}

TEST_F(DosFileErrors, FilesOnlyRefusesDirectoriesPipesAndDevicesWithoutWaiting)
{
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    for (const std::string& name : {dir.file("sub"), dir.file("pipe"), std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        dos_errno = 0;
        // A pipe with no writer would block a plain open for ever.
        EXPECT_EQ(dos_open_with(name.c_str(), DOS_FILES_ONLY), -1);
        EXPECT_EQ(dos_errno, EACCES);
        EXPECT_EQ(dos_creat_with(name.c_str(), DOS_FILES_ONLY), -1);
        EXPECT_EQ(dos_errno, EACCES);
    }
    EXPECT_EQ(g_seen.calls, 0);
    int fh = dos_open_with(dir.file("data").c_str(), DOS_FILES_ONLY);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(dos_filelength(fh), 1000);
    dos_close(fh);
}

TEST_F(DosFileErrors, FailedCloseStillReleasesTheHandle)
{
    dos_test_fail(DOS_OP_CLOSE, 1, EIO);
    int fh = dos_open(dir.file("data").c_str());
    ASSERT_GE(fh, 0);
    EXPECT_EQ(dos_close(fh), -1);
    EXPECT_EQ(fcntl(fh, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(DosFileErrors, CreateKeepsTheOldBytesUntilTheLengthIsSet)
{
    int fh = dos_creat(dir.file("data").c_str());
    ASSERT_GE(fh, 0);
    EXPECT_EQ(dos_write(fh, "abc", 3), 3);
    EXPECT_EQ(dos_filelength(fh), 1000);
    EXPECT_EQ(dos_chsize(fh, 3), 0);
    EXPECT_EQ(dos_close(fh), 0);
    EXPECT_EQ(get_file(dir.file("data")), (Bytes{'a', 'b', 'c'}));
}

}  // namespace
