// tavlin_build_progress_e2e_test.cpp: tavlin-build's progress line shows on a
// terminal and is gone before the summary; through a pipe only the messages
// and the summary come out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/scratch_dir.h"
#include "testing/vterm_harness.h"

namespace {

const std::string kBuild = std::string(KOV_BINARY_DIR) + "/bin/tavlin-build";

// Three good rows and one bad one, whose message must land on a line of its
// own between progress lines.
const char kCsv[] =
    "CALL,LASTNAME,FIRSTNAME\n"
    "W1AW,MAXIM,HIRAM\n"
    "K7NEW,NEWMAN,ANN\n"
    "not a call!,BAD,ROW\n"
    "N0XX,ECKS,EXX\n";

struct BuildProgress : ::testing::Test {
    ScratchDir dir{"tavlin_build_progress"};
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        ASSERT_TRUE(write_file(dir / "in.csv", kCsv));
    }
    // Runs tavlin-build with args on vt's terminal to its end; its status.
    int run_on(VtHarness& vt, const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{kBuild};
        argv.insert(argv.end(), args.begin(), args.end());
        int code = -1;
        if (!vt.start(argv) || !vt.wait_exit(10000, &code))
            return -1;
        return code;
    }
};

TEST_F(BuildProgress, TerminalSeesTheLineThenACleanSummary)
{
    VtHarness vt(25, 80);
    ASSERT_EQ(run_on(vt, {"-p", dir.path, "--csv", dir / "in.csv"}), 0);
    std::string bytes = vt.bytes_since(0);
    EXPECT_NE(bytes.find("\rreading: 0 records read, 0 written\x1b[K"), std::string::npos) << bytes;
    // Rows read, the bad one included.
    EXPECT_NE(bytes.find("\rwriting: 4 records read, "), std::string::npos) << bytes;

    // On the screen: the bad row's message (two rows with the long scratch
    // path) and the summary, each from the first column, and no progress
    // line left over.
    EXPECT_EQ(vt.row_text(0).rfind(dir / "in.csv:4: ", 0), 0u) << vt.screen_text();
    std::string summary = dir.path + ": wrote 3 records, 1 bad rows skipped";
    bool found = false;
    for (int row = 1; row < vt.rows(); ++row) found = found || vt.row_text(row).rfind(summary, 0) == 0;
    EXPECT_TRUE(found) << vt.screen_text();
    EXPECT_EQ(vt.screen_text().find("records read"), std::string::npos) << vt.screen_text();
}

TEST_F(BuildProgress, NarrowTerminalGetsAShorterLine)
{
    VtHarness vt(25, 30);
    ASSERT_EQ(run_on(vt, {"-p", dir.path, "--csv", dir / "in.csv"}), 0);
    // 30 columns: "..., 0 written" would reach the last column and wrap.
    EXPECT_NE(vt.bytes_since(0).find("\rreading: 0 records read\x1b[K"), std::string::npos) << vt.bytes_since(0);
}

TEST_F(BuildProgress, CheckShowsItsOwnLine)
{
    ASSERT_EQ(run_program(kBuild, {"-p", dir.path, "--csv", dir / "in.csv"}).status, 0);
    VtHarness vt(25, 80);
    ASSERT_EQ(run_on(vt, {"-p", dir.path, "--check"}), 0);
    EXPECT_NE(vt.bytes_since(0).find("\rchecking: 0 records read\x1b[K"), std::string::npos) << vt.bytes_since(0);
    EXPECT_EQ(vt.row_text(0).rfind(dir.path + ": 3 records, ", 0), 0u) << vt.screen_text();
    EXPECT_EQ(vt.screen_text().find("records read"), std::string::npos) << vt.screen_text();
}

TEST_F(BuildProgress, PipeSeesNoProgress)
{
    ProgramRun r = run_program(kBuild, {"-p", dir.path, "--csv", dir / "in.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dir.path + ": wrote 3 records, 1 bad rows skipped\n");
    EXPECT_EQ(r.err.rfind(dir / "in.csv:4: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("records read"), std::string::npos) << r.err;
}

}  // namespace
