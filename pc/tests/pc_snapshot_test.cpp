// pc_snapshot_test.cpp - the caller's screen snapshot: accepted and ignored forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"
#include "pc/pc_snapshot.h"
#include "pc/pc_testing.h"
#include "testing/scratch_dir.h"

namespace {

// A snapshot of rows x cols with every cell 'A'+row in attribute 1Eh.
std::vector<uint8_t> snapshot(int rows, int cols, int cur_col, int cur_row)
{
    // A snapshot is a 4-byte header (rows, columns, cursor column, cursor row) followed by a
    // character and attribute pair per cell. A 25x80 snapshot is therefore 4 + 4000 bytes. The
    // letter wraps every 26 rows, so row 49 holds 'X'.
    std::vector<uint8_t> s = {static_cast<uint8_t>(rows), static_cast<uint8_t>(cols), static_cast<uint8_t>(cur_col),
                              static_cast<uint8_t>(cur_row)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            s.push_back(static_cast<uint8_t>('A' + r % 26));
            s.push_back(0x1E);
        }
    return s;
}

// Writes bytes to dir/name; the path, or "" when it could not be written.
std::string write_snapshot(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir / name;
    // Returns an empty path on a failed write, which callers check with empty().
    return write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ? path : "";
}

// Byte 2 at the marker offset in segment 0 is 1 only after a snapshot is accepted. Bytes 0 and 1
// hold the cursor column and row, as the next test reads them.
bool marker_valid() { return *pc_mem(0, PC_OFF_MARKER + 2) == 1; }

}  // namespace

TEST(PcSnapshot, MatchingSnapshotBecomesScreenAndMarker)
{
    ASSERT_EQ(pc_test_start(), 0);
    const auto s = snapshot(25, 80, 12, 7);
    // An accepted snapshot returns 1 and becomes video memory. Row 24 holds 'A'+24 in attribute
    // 1Eh, so its cell reads 1E59h.
    ASSERT_EQ(pc_snapshot_apply(s.data(), s.size(), 25, 80), 1);
    EXPECT_EQ(pc_test_cell(0, 0), 0x1E41);
    EXPECT_EQ(pc_test_cell(79, 24), 0x1E41 + 24);
    EXPECT_EQ(*pc_mem(0, PC_OFF_MARKER), 12);
    EXPECT_EQ(*pc_mem(0, PC_OFF_MARKER + 1), 7);
    EXPECT_TRUE(marker_valid());
}

// Every case restarts the PC, then expects a return of 0, no valid marker, and cell 0,0 still the
// blank 0720h.
TEST(PcSnapshot, DamagedOrMismatchedSnapshotsAreIgnored)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto good = snapshot(25, 80, 0, 0);
    auto short_one = good;
    short_one.pop_back();
    auto long_one = good;
    long_one.push_back(0);
    auto wrong_rows_byte = good;
    // A rows byte of 24 with 25 rows of cells makes the header disagree with the length.
    wrong_rows_byte[0] = 24;
    const Case cases[] = {
        {"empty", {}},
        {"header only", {25, 80, 0, 0}},
        {"three bytes", {25, 80, 0}},
        {"one byte short", short_one},
        {"one byte long", long_one},
        {"50-row snapshot on a 25-row screen", snapshot(50, 80, 0, 0)},
        {"132 columns", snapshot(25, 132, 0, 0)},
        {"rows byte disagrees with length", wrong_rows_byte},
        {"cursor column off the screen", snapshot(25, 80, 80, 0)},
        {"cursor row off the screen", snapshot(25, 80, 0, 25)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(pc_test_start(), 0);
        EXPECT_EQ(pc_snapshot_apply(c.bytes.data(), c.bytes.size(), 25, 80), 0) << c.what;
        EXPECT_FALSE(marker_valid()) << c.what;
        EXPECT_EQ(pc_test_cell(0, 0), 0x0720) << c.what;
    }
}

TEST(PcSnapshot, StartLoadsTheFileNamedInOptions)
{
    ScratchDir dir("pc_snapshot");
    const std::string good = write_snapshot(dir, "good", snapshot(50, 80, 3, 49));
    const std::string wrong = write_snapshot(dir, "wrong", snapshot(25, 80, 3, 4));
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(wrong.empty());
    PcOptions options;
    options.backend = PcBackend::Headless;
    options.clock = PcClockKind::Manual;
    options.headless_rows = 50;
    options.snapshot = good.c_str();
    std::string why;
    // pc_start succeeds with the 50-row snapshot on a 50-row headless screen. Its cursor row 49
    // and row 49's letter 'X' appear.
    ASSERT_EQ(pc_start(options, &why), 0);
    EXPECT_TRUE(marker_valid());
    EXPECT_EQ(*pc_mem(0, PC_OFF_MARKER + 1), 49);
    EXPECT_EQ(pc_test_cell(5, 49), 0x1E41 + 49 % 26);

    options.snapshot = wrong.c_str();  // a 25-row snapshot does not fit a 50-row screen
    // A bad, missing or directory snapshot never fails the start. After each such restart the
    // marker reads invalid, so the earlier valid load does not survive a restart.
    ASSERT_EQ(pc_start(options, &why), 0);
    EXPECT_FALSE(marker_valid());

    options.snapshot = "/nonexistent/snapshot";
    ASSERT_EQ(pc_start(options, &why), 0);
    EXPECT_FALSE(marker_valid());

    options.snapshot = dir.path.c_str();  // a directory: unreadable as a snapshot
    ASSERT_EQ(pc_start(options, &why), 0);
    EXPECT_FALSE(marker_valid());
}
