// lookup_criterr_test.cpp: the critical-error handler and the file layer
// that calls it on device errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "lookup/lookup_criterr.h"
#include "dosfile/dosfile.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"

namespace {

using namespace lookup;

class CritTest : public ::testing::Test {
protected:
    void SetUp() override { lookup_reset(); }
    void TearDown() override { lookup_reset(); }
};

// Each case shows that a value inside its range passes through unchanged, for example {90,13,7,5},
// the highest values kept. The shown cases that have every field out of range, such as {91,14,8,6}
// or {-1,0,0,0}, all come back as the fixed tuple {1,13,1,1}.
TEST_F(CritTest, ClampsTheExtendedErrorToDocumentedRanges)
{
    struct Case {
        DOSERROR in;
        DOSERROR want;
    } cases[] = {
        {{30, 11, 7, 2}, {30, 11, 7, 2}}, {{0, 1, 1, 1}, {0, 1, 1, 1}},    {{90, 13, 7, 5}, {90, 13, 7, 5}},
        {{-1, 0, 0, 0}, {1, 13, 1, 1}},   {{91, 14, 8, 6}, {1, 13, 1, 1}}, {{-32768, 255, 9, 255}, {1, 13, 1, 1}},
    };
    for (const auto& c : cases) {
        dos_test_set_exterr(c.in);
        EXPECT_EQ(crit_error_handler(0x0602, 0x0B, nullptr), 0);
        EXPECT_EQ(error.exterror, c.want.exterror) << c.in.exterror;
        EXPECT_EQ(error.eclass, c.want.eclass) << int(c.in.eclass);
        EXPECT_EQ(error.action, c.want.action) << int(c.in.action);
        EXPECT_EQ(error.locus, c.want.locus) << int(c.in.locus);
    }
}

// The 18-byte header is all zeros except the 8-byte blank-padded name at offset 10, which is where
// the handler reads a character device's name.
TEST_F(CritTest, RecordsTheCallAndNamesOnlyCharacterDevices)
{
    uint8_t hdr[18] = {};
    std::memcpy(hdr + 10, "PRN     ", 8);
    // A disk error: the device name is not taken.
    EXPECT_EQ(crit_error_handler(0x0602, 0x1234, hdr), 0);
    EXPECT_EQ(_hflags.deverr, 0x0602);
    EXPECT_EQ(_hflags.errcode, 0x34);  // only the low byte is DOS's code
    EXPECT_EQ(_hflags.devhdr, hdr);
    // With bit 15 of the first argument clear, device_name keeps the eight NULs it has after
    // lookup_reset.
    EXPECT_EQ(std::string(device_name, 8), std::string(8, '\0'));
    // Bit 15 set: a character device; its name is copied from offset 10.
    EXPECT_EQ(crit_error_handler(0x8000, 0x09, hdr), 0);
    EXPECT_EQ(std::string(device_name, 8), "PRN     ");
}

TEST_F(CritTest, DeviceErrorOnReadCallsTheHandlerAndFails)
{
    ScratchDir dir;
    fx::write_file(dir.file("f"), fx::Bytes(100, 'x'));
    dos_harderr(crit_error_handler);
    int fh = dos_open(dir.file("f").c_str());
    ASSERT_GE(fh, 0);
    // This arms a single EIO failure on the second read. The first read still returns 10, the
    // second returns -1, and the third succeeds again.
    dos_test_fail(DOS_OP_READ, 2, EIO);
    char buf[10];
    EXPECT_EQ(dos_read(fh, buf, 10), 10);
    EXPECT_EQ(_hflags.devhdr, nullptr);  // no critical error yet
    EXPECT_EQ(dos_read(fh, buf, 10), -1);
    EXPECT_EQ(dos_errno, EIO);
    EXPECT_EQ(_hflags.deverr & 0x8000, 0);  // a disk error
    EXPECT_EQ(_hflags.errcode, 0x0B);       // read fault
    EXPECT_EQ(error.exterror, 30);          // 19 + 0Bh
    EXPECT_EQ(error.locus, 2);              // block device
    EXPECT_EQ(dos_read(fh, buf, 10), 10);   // only the one read failed
    dos_close(fh);
}

// /dev/null is a character device, so bit 15 of deverr is set and its name is stored blank-padded
// to 8 bytes. ENXIO arrives at the handler as code 0x01.
TEST_F(CritTest, DeviceErrorOnACharacterDeviceNamesIt)
{
    dos_harderr(crit_error_handler);
    int fh = dos_open("/dev/null");
    ASSERT_GE(fh, 0);
    dos_test_fail(DOS_OP_READ, 1, ENXIO);
    char buf[4];
    EXPECT_EQ(dos_read(fh, buf, 4), -1);
    EXPECT_EQ(_hflags.deverr & 0x8000, 0x8000);
    EXPECT_EQ(_hflags.errcode, 0x01);  // unknown unit
    EXPECT_EQ(std::string(device_name, 8), "null    ");
    dos_close(fh);
}

// A missing file is an ordinary open failure. It sets dos_errno but leaves _hflags zeroed, so it
// never counts as a critical error.
TEST_F(CritTest, OrdinaryFailuresDoNotReachTheHandler)
{
    dos_harderr(crit_error_handler);
    EXPECT_EQ(dos_open("/nonexistent/dir/file"), -1);
    EXPECT_EQ(dos_errno, ENOENT);
    EXPECT_EQ(_hflags.devhdr, nullptr);
    EXPECT_EQ(_hflags.deverr, 0);
    // Without a handler installed a device error still fails cleanly.
    dos_harderr(nullptr);
    int fh = dos_open("/dev/null");
    dos_test_fail(DOS_OP_READ, 1, EIO);
    char buf[4];
    EXPECT_EQ(dos_read(fh, buf, 4), -1);
    // With no handler installed nothing writes _hflags, so it stays zero even though the read
    // fails.
    EXPECT_EQ(_hflags.deverr, 0);
    dos_close(fh);
}

// A short read followed by a read at end of file returns 5 and then 0, with dos_errno 0. End of
// file is not an error.
TEST_F(CritTest, ReadAtTheEndOfAFileRecordsNoError)
{
    ScratchDir dir;
    fx::write_file(dir.file("f"), fx::Bytes(5, 'x'));
    int fh = dos_open(dir.file("f").c_str());
    char buf[10];
    EXPECT_EQ(dos_read(fh, buf, 10), 5);
    EXPECT_EQ(dos_read(fh, buf, 10), 0);
    EXPECT_EQ(dos_errno, 0);
    dos_close(fh);
}

}  // namespace
