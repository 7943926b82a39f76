// dbbuild_progress_test.cpp: the progress line's text, and its timing on a
// manual clock: drawn at once when a phase starts, then at most once an
// interval, erased before other output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dbbuild/dbbuild.h"
#include "dbbuild/dbbuild_progress.h"

namespace {

// One row of the line table: a label for failure messages, the figures to show, the terminal width
// and the exact text expected. In the figures, -1 stands for a rate or time left not yet known,
// and a sixth value of false, as in the check case, leaves the written count off the line.
struct LineCase {
    const char* name;
    dbb_progress_figures f;
    size_t width;
    const char* expected;
};

TEST(ProgressLine, FiguresAndNarrowTerminals)
{
    // As the width shrinks, parts drop in a fixed order: rate, then time left, then records
    // written, then the text is cut. At width 60, the full line with the rate is 72 characters and
    // too wide, and without the rate it is 53, so only the rate goes.
    const LineCase cases[] = {
        {"nothing known yet", {"reading", 0, 0, -1, -1}, 80, "reading: 0 records read, 0 written"},
        {"everything",
         {"reading", 1234567, 0, 312000.4, 12},
         80,
         "reading: 1,234,567 records read, 0 written, 312,000 records/s, 12 s left"},
        {"writing, rate rounded",
         {"writing", 1500000, 999, 2499.5, 75},
         80,
         "writing: 1,500,000 records read, 999 written, 2,500 records/s, 1 min 15 s left"},
        {"rate known, time not",
         {"reading", 1000, 0, 100, -1},
         80,
         "reading: 1,000 records read, 0 written, 100 records/s"},
        {"widest figures: no room for the rate at 80",
         {"writing", 1234567, 1234567, 1234567, 725},
         80,
         "writing: 1,234,567 records read, 1,234,567 written, 12 min 05 s left"},
        {"rate left off first",
         {"reading", 1234567, 0, 312000, 12},
         60,
         "reading: 1,234,567 records read, 0 written, 12 s left"},
        {"then the time left", {"reading", 1234567, 0, 312000, 12}, 45, "reading: 1,234,567 records read, 0 written"},
        {"then the records written", {"reading", 1234567, 0, 312000, 12}, 40, "reading: 1,234,567 records read"},
        {"then cut", {"reading", 1234567, 0, 312000, 12}, 21, "reading: 1,234,567 r"},
        {"no room at all", {"reading", 1, 0, -1, -1}, 0, ""},
        {"a check writes nothing",
         {"checking", 5000, 0, 2000, 2, false},
         80,
         "checking: 5,000 records read, 2,000 records/s, 2 s left"},
    };
    for (const LineCase& c : cases) {
        std::string line = dbb_progress_line(c.f, c.width);
        EXPECT_EQ(line, c.expected) << c.name;
        // Whatever the figures, the line keeps at least one column free, and a width of 0 allows
        // only the empty string.
        EXPECT_LE(line.size(), c.width > 0 ? c.width - 1 : 0) << c.name;
    }
}

TEST(ProgressLine, Durations)
{
    // Under a minute shows seconds, under an hour shows minutes with two-digit seconds, and from
    // an hour on shows hours and two-digit minutes. So 7322 s, which is 2 h 2 min 2 s, reads "2 h
    // 02 min".
    const std::pair<long, const char*> cases[] = {
        {0, "0 s"}, {59, "59 s"}, {60, "1 min 00 s"}, {3599, "59 min 59 s"}, {3600, "1 h 00 min"}, {7322, "2 h 02 min"},
    };
    for (auto [s, text] : cases) EXPECT_EQ(dbb_progress_duration(s), text) << s;
}

// A progress writing into memory, on a clock the test moves.
uint64_t fake_now = 0;
// now_ms takes a plain function with no context, so the time it reports lives in a global that
// each test moves.
uint64_t fake_clock() { return fake_now; }

struct ProgressFixture : ::testing::Test {
    char* buf = nullptr;
    size_t len = 0;
    dbb_progress p;
    void SetUp() override
    {
        fake_now = 10000;
        p.out = open_memstream(&buf, &len);
        ASSERT_NE(p.out, nullptr);
        p.now_ms = fake_clock;
        p.width = 100;
    }
    void TearDown() override
    {
        std::fclose(p.out);
        std::free(buf);
    }
    // What was written since the last call.
    size_t seen = 0;
    // The memory stream updates buf and len only when flushed, so it is flushed before the unseen
    // tail is copied.
    std::string fresh()
    {
        std::fflush(p.out);
        std::string s(buf + seen, len - seen);
        seen = len;
        return s;
    }
};

// Reads pass bytes then records, so three reads give 250 bytes and 25 records. At 1 s that is 25
// records/s, and 750 of 1000 bytes are left at 250 bytes/s, which is 3 s.
TEST_F(ProgressFixture, RedrawnAtMostOnceAnInterval)
{
    dbb_progress_begin_reading(&p, 1000);
    EXPECT_EQ(fresh(), "\rreading: 0 records read, 0 written\x1b[K") << "a phase shows at once";
    fake_now += 249;
    dbb_progress_read(&p, 100, 10);
    dbb_progress_read(&p, 100, 10);
    EXPECT_EQ(fresh(), "") << "within the interval nothing is drawn";
    fake_now += 1;
    dbb_progress_read(&p, 50, 5);
    EXPECT_EQ(fresh(), "\rreading: 25 records read, 0 written\x1b[K") << "no rate before half a second";
    // A second in, a quarter of the bytes read: 3 more seconds to go.
    fake_now = 11000;
    dbb_progress_read(&p, 0, 0);
    EXPECT_EQ(fresh(), "\rreading: 25 records read, 0 written, 25 records/s, 3 s left\x1b[K");

    // Writing restarts the rate from its own start: 50 written in 2 s is 25/s, and the 150 of 200
    // left take 6 s.
    dbb_progress_begin_writing(&p, 200);
    EXPECT_EQ(fresh(), "\rwriting: 25 records read, 0 written\x1b[K");
    fake_now += 2000;
    dbb_progress_wrote(&p, 50);
    EXPECT_EQ(fresh(), "\rwriting: 25 records read, 50 written, 25 records/s, 6 s left\x1b[K")
        << "writing counts its own time and records";
}

TEST_F(ProgressFixture, ErasedBeforeMessagesAndDrawnAgain)
{
    // dbb_report erases through d.progress, and the read right after redraws without waiting an
    // interval. Later, 2 records in 5 s rounds to a rate of 0, and a size of 0 gives no time left.
    dbb_progress_clear(&p);
    EXPECT_EQ(fresh(), "") << "nothing shown, nothing erased";
    dbb_progress_begin_reading(&p, 0);
    fresh();
    dbb_diag d;
    d.echo = p.out;
    d.progress = &p;
    dbb_report(d, "in.csv:3: bad row");
    EXPECT_EQ(fresh(), "\r\x1b[Kin.csv:3: bad row\n") << "a message starts on a clean line";
    dbb_progress_read(&p, 10, 1);
    EXPECT_EQ(fresh(), "\rreading: 1 records read, 0 written\x1b[K") << "the line comes back at once after a message";
    fake_now += 5000;
    dbb_progress_read(&p, 10, 1);
    EXPECT_EQ(fresh(), "\rreading: 2 records read, 0 written, 0 records/s\x1b[K") << "unknown input size: no time left";
    dbb_progress_clear(&p);
    dbb_progress_clear(&p);
    EXPECT_EQ(fresh(), "\r\x1b[K") << "erased once";
}

// A default progress has no output set, so calls draw nothing and do not even count reads, and
// null progress pointers are accepted.
TEST(Progress, NoTerminalNoOutput)
{
    // Without a terminal (or without a progress at all) every call is quiet.
    dbb_progress p;
    dbb_progress_begin_reading(&p, 10);
    dbb_progress_read(&p, 10, 1);
    dbb_progress_begin_writing(nullptr, 10);
    dbb_progress_wrote(nullptr, 1);
    dbb_progress_clear(&p);
    EXPECT_FALSE(p.shown);
    EXPECT_EQ(p.read, 0u);
}

}  // namespace
