// program_run_e2e_test.cpp - the program runner and scratch directories that
// the program tests rely on: a fault here would hide a fault there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "testing/program_run.h"
#include "testing/scratch_dir.h"

// The first group checks how the result fields are filled. "exit 5" sets status to 5 and leaves
// signal at 0, and stdout and stderr are gathered into separate strings.
TEST(ProgramRun, StreamsStatusAndSignal)
{
    ProgramRun r = run_program({"/bin/sh", "-c", "printf out; printf err >&2; exit 5"});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err");

    // The shell kills itself, so waitpid reports a signal and not an exit. run_program then sets
    // only signal and leaves status at -1.
    r = run_program({"/bin/sh", "-c", "kill -TERM $$"});
    EXPECT_EQ(r.status, -1) << "did not exit normally";
    EXPECT_EQ(r.signal, SIGTERM);

    // exec fails in the child, which then ends with _exit(127). A cwd that cannot be entered gives
    // the same code.
    r = run_program({"/nonexistent/program"});
    EXPECT_EQ(r.status, 127);
    // The two-argument form puts the program name in front of args. execvpe searches PATH because
    // the name has no slash.
    r = run_program("sh", {"-c", "exit 4"});  // searched in PATH
    EXPECT_EQ(r.status, 4);
}

TEST(ProgramRun, InputWorkingDirectoryAndEnvironment)
{
    ScratchDir dir("program_run");
    ASSERT_TRUE(dir.ok());
    ProgramOptions options;
    options.cwd = dir.path;
    // 200000 'x' plus the newline is 200001 bytes, which is what wc -c prints. The runner must
    // keep writing this input while it drains the output pipes.
    options.input = std::string(200000, 'x') + "\n";  // more than a pipe holds
    options.set_env = {{"KOV_RUN_TEST", "set"}};
    options.unset_env = {"HOME"};
    // HOME is removed, so ${HOME-unset} expands to "unset" and the line reads "set" followed by
    // "unset".
    ProgramRun r = run_program({"/bin/sh", "-c", "wc -c; pwd; echo \"$KOV_RUN_TEST${HOME-unset}\""}, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "200001\n" + std::filesystem::canonical(dir.path).string() + "\nsetunset\n");

    // A program that reads nothing of a long input still ends cleanly.
    options.cwd.clear();
    // /bin/true reads nothing. The runner's writes then fail with SIGPIPE ignored, and it closes
    // its end instead of waiting for the deadline.
    r = run_program({"/bin/true"}, options);
    EXPECT_EQ(r.status, 0);
    // Without input the program reads end of file at once.
    r = run_program({"/bin/cat"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(ProgramRun, AProgramThatDoesNotEndIsKilledAtTheDeadline)
{
    ProgramOptions options;
    options.timeout_ms = 200;
    const auto start = std::chrono::steady_clock::now();
    // exec makes sleep the child itself, so the SIGKILL sent to pid ends it and the wait returns
    // promptly.
    ProgramRun r = run_program({"/bin/sh", "-c", "echo started; exec sleep 30"}, options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
    // Output read before the deadline is kept in the result.
    EXPECT_EQ(r.out, "started\n");
}

TEST(ScratchDir, IsPrivateAndGoesWithEverythingInIt)
{
    std::string path;
    {
        ScratchDir dir("scratch_test");
        ASSERT_TRUE(dir.ok());
        path = dir.path;
        // Two scratch directories with the same name get distinct paths.
        ScratchDir other("scratch_test");
        EXPECT_NE(other.path, dir.path);
        std::filesystem::create_directories(dir / "a/b");
        // The three bytes include a NUL, so the content round-trips as binary.
        ASSERT_TRUE(write_file(dir / "a/b/file", std::string("x\0y", 3)));
        EXPECT_EQ(read_file(dir / "a/b/file"), std::string("x\0y", 3));
        ASSERT_TRUE(write_file(dir / "a/b/file", "z"));
        EXPECT_EQ(read_file(dir / "a/b/file"), "z") << "replaced, not appended";
        // A 0500 directory's entries cannot be deleted until write permission returns, yet the
        // test expects everything gone.
        chmod((dir / "a").c_str(), 0500);                         // a read-only folder inside
        // Removal must delete the link itself. /bin/sh still existing afterwards shows / was not
        // walked.
        std::filesystem::create_symlink("/", dir / "root-link");  // never followed
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists("/bin/sh"));
    // A missing file reads as "", and writing into a missing directory returns false.
    EXPECT_EQ(read_file(path + "/missing"), "");
    EXPECT_FALSE(write_file(path + "/missing/file", "x"));
}
