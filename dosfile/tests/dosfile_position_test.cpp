// dosfile_position_test.cpp: positioning and reading through the file
// operations: every read lands where the positionings and earlier reads put
// it, also after the first real positioning (when later ones are kept in the
// program), after a refused one, and on a handle number used again.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "dosfile/dosfile.h"
#include "dosfile/tests/dosfile_scratch.h"

namespace {

using namespace dosfile_test;

Bytes pattern(size_t n, int salt)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(salt)) % 251);
    return b;
}

TEST(DosFile, ReadsFollowPositioningsAndEarlierReads)
{
    dos_reset();
    Scratch dir;
    const Bytes a = pattern(3000, 1);
    put_file(dir.file("a"), a);

    struct Step {
        const char* what;
        bool seek;  // position to offset, else read n bytes
        uint64_t offset;
        size_t n;
        long result;  // seek: 0 or -1; read: bytes read
        size_t from;  // read: where the bytes must come from
    } steps[] = {
        {"first read, never positioned", false, 0, 10, 10, 0},
        {"the read goes on", false, 0, 5, 5, 10},
        {"first positioning", true, 1024, 0, 0, 0},
        {"read there", false, 0, 100, 100, 1024},
        {"read goes on after it", false, 0, 20, 20, 1124},
        {"positioning back", true, 7, 0, 0, 0},
        {"read from 7", false, 0, 3, 3, 7},
        {"near the end", true, 2900, 0, 0, 0},
        {"short read at the end", false, 0, 1024, 100, 2900},
        {"nothing left", false, 0, 10, 0, 3000},
        {"past the end", true, 5000, 0, 0, 0},
        {"read past the end", false, 0, 10, 0, 5000},
        {"offset no file can have", true, uint64_t(1) << 63, 0, -1, 0},
        {"position unchanged by the refusal", false, 0, 10, 0, 5000},
        {"back to the start", true, 0, 0, 0, 0},
        {"read from 0", false, 0, 16, 16, 0},
    };
    int fh = dos_open(dir.file("a").c_str());
    ASSERT_GE(fh, 0);
    for (const Step& s : steps) {
        if (s.seek) {
            EXPECT_EQ(dos_seek(fh, s.offset), s.result) << s.what;
            if (s.result < 0) {
                EXPECT_EQ(dos_errno, EINVAL) << s.what;
            }
            continue;
        }
        Bytes buf(s.n, 0xEE);
        long got = dos_read(fh, buf.data(), s.n);
        ASSERT_EQ(got, s.result) << s.what;
        for (long i = 0; i < got; ++i) ASSERT_EQ(buf[size_t(i)], a[s.from + size_t(i)]) << s.what << ", byte " << i;
    }
    dos_close(fh);

    // The same handle number for another file starts at its beginning.
    const Bytes b = pattern(2000, 9);
    put_file(dir.file("b"), b);
    int fh2 = dos_open(dir.file("b").c_str());
    ASSERT_GE(fh2, 0);
    EXPECT_EQ(fh2, fh);
    Bytes buf(8);
    ASSERT_EQ(dos_read(fh2, buf.data(), 8), 8);
    EXPECT_EQ(buf, Bytes(b.begin(), b.begin() + 8));
    ASSERT_EQ(dos_seek(fh2, 1500), 0);
    ASSERT_EQ(dos_read(fh2, buf.data(), 8), 8);
    EXPECT_EQ(buf, Bytes(b.begin() + 1500, b.begin() + 1508));
    dos_close(fh2);
    dos_reset();
}

}  // namespace
