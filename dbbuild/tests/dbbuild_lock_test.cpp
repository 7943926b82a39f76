// dbbuild_lock_test.cpp: builders exclude each other, and a rebuild never
// lets a lookup pair the table of one build with the index of another.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dbbuild/tests/dbbuild_test_util.h"
#include "lookup/lookup_run.h"

namespace {

// A second builder is refused at once, with a message that says why, and
// the database stays as it was.
TEST(DbbuildLock, SecondBuilderIsRefused)
{
    if (!file_exists(bin("tavlin-build")))
        GTEST_SKIP() << "tavlin-build is not built";
    ScratchDir dir;
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv_of({"W1AW"}), d), DBB_OK);
    const std::string before = read_all(dir / "callsign.dat");
    write_text(dir / "more.csv", csv_of({"K1ABC"}));

    std::string err;
    int held = dbb_builder_lock(dir.path, err);
    ASSERT_GE(held, 0) << err;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--csv", dir / "more.csv"}, {"--append", "--csv", dir / "more.csv"}, {"--reindex"}}) {
        std::vector<std::string> argv = {bin("tavlin-build"), "-p", dir.path};
        argv.insert(argv.end(), args.begin(), args.end());
        ProgramRun r = run_program(argv);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "tavlin-build: another tavlin-build is changing the database in " + dir.path + " (it holds " +
                             dir.path +
                             "/tavlin-build.lck); try again when it has finished;"
                             " nothing changed\n")
            << args[0];
    }
    EXPECT_EQ(read_all(dir / "callsign.dat"), before);
    // --check changes nothing and goes on beside a builder.
    EXPECT_EQ(run_program({bin("tavlin-build"), "-p", dir.path, "--check"}).status, 0);
    dbb_builder_unlock(held);
    EXPECT_EQ(run_program({bin("tavlin-build"), "-p", dir.path, "--append", "--csv", dir / "more.csv"}).status, 0);
}

// Two builds of the same callsigns whose records lie in different orders,
// swapped in over and over, while lookups run: every lookup must deliver the
// record of the callsign it asked for, never a failure and never another's.
TEST(DbbuildLock, RebuildLoopAgainstLookupLoop)
{
    ScratchDir dir;
    std::vector<std::string> calls = make_calls(120, 3);
    std::vector<std::string> reversed(calls.rbegin(), calls.rend());
    dbb_input builds[2];
    dbb_diag d;
    write_text(dir / "a.csv", csv_of(calls));
    write_text(dir / "b.csv", csv_of(reversed));
    ASSERT_EQ(dbb_read_csv(dir / "a.csv", builds[0], d), DBB_OK);
    ASSERT_EQ(dbb_read_csv(dir / "b.csv", builds[1], d), DBB_OK);
    ASSERT_EQ(dbb_build(dir.path, builds[0], d), DBB_OK);

    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    pid_t builder = fork();
    ASSERT_GE(builder, 0);
    if (builder == 0) {
        // The rebuild loop, until the test closes its end of the pipe.
        close(stop[1]);
        for (int i = 1;; ++i) {
            pollfd p = {stop[0], POLLIN, 0};
            if (poll(&p, 1, 0) != 0)
                _exit(0);
            dbb_diag quiet;
            if (dbb_build(dir.path, builds[i % 2], quiet) != DBB_OK)
                _exit(1);
        }
    }
    close(stop[0]);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    long lookups = 0, wrong = 0;
    std::string first_wrong;
    while (std::chrono::steady_clock::now() < end) {
        const std::string& call = calls[size_t(lookups) % calls.size()];
        s_calldat out = {};
        char msg[256] = {};
        int rc = lookup::lkp_lookup(dir.path.c_str(), call.c_str(), &out, msg);
        if (rc != 0 || call != out.Call || "NAME" + call != out.LastName) {
            if (wrong++ == 0)
                first_wrong = call + ": " + (rc != 0 ? std::string(msg) : std::string(out.Call));
        }
        ++lookups;
    }
    close(stop[1]);
    int status = 0;
    ASSERT_EQ(waitpid(builder, &status, 0), builder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rebuild loop failed";
    EXPECT_EQ(wrong, 0) << "of " << lookups << " lookups; the first: " << first_wrong;
    EXPECT_GT(lookups, 100);
    lookup::lookup_reset();
}

}  // namespace
