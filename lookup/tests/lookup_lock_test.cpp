// lookup_lock_test.cpp: the database lock as a lookup takes it: shared
// beside other lookups, kept out while a builder holds it, and never a
// reason for a lookup to fail or hang when the directory cannot hold it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lookup/lookup_lock.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"

namespace {

using namespace lookup;

fx::Record person(const std::string& call)
{
    fx::Record r;
    r.call = call;
    r.last = "HIRAM";
    return r;
}

class LockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lookup_reset();
        fx::write_db(db, fx::concat({fx::header(1024), fx::block({{"W1AW", 1}})}), fx::data_file({person("W1AW")}));
    }
    void TearDown() override { lookup_reset(); }
    // A single lookup and a batch of one line, both as programs.
    void expect_lookups_work(const std::string& what)
    {
        std::string tavlin = fx::tavlin_path();
        ProgramOptions o;
        o.input = "w1aw\n";
        ProgramRun r = run_program({tavlin, "-p", db.path, "-b"}, o);
        EXPECT_EQ(r.status, 0) << what << r.err;
        EXPECT_EQ(r.out.substr(0, 10), "W1AW\tW1AW\t") << what;
        EXPECT_FALSE(r.timed_out) << what;
    }
    ScratchDir db;
};

// Lookups share the lock; a builder's exclusive hold keeps them waiting, and
// one that never lets go is waited for only so long.
TEST_F(LockTest, SharedBesideLookupsExcludedByABuilder)
{
    // Until a builder has made the lock file there is nothing to share, and
    // a lookup does not make it.
    EXPECT_EQ(lkp_lock_shared(db.path), -1);
    expect_lookups_work("no lock file yet");
    struct stat st;
    EXPECT_NE(::stat(lkp_lock_path(db.path).c_str(), &st), 0) << "a lookup made the lock file";
    lkp_unlock(lkp_lock_exclusive(db.path));

    int a = lkp_lock_shared(db.path);
    int b = lkp_lock_shared(db.path);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    lkp_unlock(a);
    lkp_unlock(b);

    int builder = lkp_lock_exclusive(db.path);
    ASSERT_GE(builder, 0);
    // The wait ends (the lookup then opens the files without the lock).
    EXPECT_EQ(lkp_lock_shared(db.path, 30), -1);
    lkp_unlock(builder);
    int c = lkp_lock_shared(db.path, 0);
    EXPECT_GE(c, 0);
    lkp_unlock(c);
}

// What the lock's name may be taken by: lookups neither fail nor hang.
TEST_F(LockTest, LockNameTakenByOtherThanAFile)
{
    const std::string lock = lkp_lock_path(db.path);
    ASSERT_EQ(::mkdir(lock.c_str(), 0755), 0);
    EXPECT_EQ(lkp_lock_shared(db.path, 0), -1);
    expect_lookups_work("a directory");
    ::rmdir(lock.c_str());

    ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
    EXPECT_EQ(lkp_lock_shared(db.path, 0), -1);
    expect_lookups_work("a pipe");
    ::unlink(lock.c_str());

    ASSERT_EQ(::symlink((db.path + "/elsewhere").c_str(), lock.c_str()), 0);
    expect_lookups_work("a link");
    struct stat st;
    EXPECT_NE(::stat((db.path + "/elsewhere").c_str(), &st), 0) << "the link was followed";
}

// A directory the lookup may not write: no lock file can be made there, and
// lookups go on without one (with one made earlier, they use it).
TEST_F(LockTest, ReadOnlyDirectoryStillAllowsLookups)
{
    ASSERT_EQ(::chmod(db.path.c_str(), 0555), 0);
    std::string who = "this user";
    if (::geteuid() == 0) {
        // root writes anywhere: look up as nobody instead.
        if (::access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "running as root without setpriv";
        who = "nobody";
    }
    auto run_as = [&](const std::string& what) {
        std::string tavlin = fx::tavlin_path();
        std::vector<std::string> argv = {tavlin, "-p", db.path, "-b"};
        if (who == "nobody")
            argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        ProgramOptions o;
        o.input = "w1aw\n";
        o.cwd = "/";
        ProgramRun r = run_program(argv, o);
        EXPECT_EQ(r.status, 0) << what << ": " << r.err;
        EXPECT_EQ(r.out.substr(0, 10), "W1AW\tW1AW\t") << what;
    };
    // The scratch directory's parent must let the other user through.
    std::string parent = db.path.substr(0, db.path.rfind('/'));
    struct stat pst;
    ASSERT_EQ(::stat(parent.c_str(), &pst), 0);
    if (who == "nobody" && (pst.st_mode & S_IXOTH) == 0)
        GTEST_SKIP() << parent << " is closed to others";
    run_as("no lock file");
    struct stat st;
    EXPECT_NE(::stat(lkp_lock_path(db.path).c_str(), &st), 0);

    ::chmod(db.path.c_str(), 0755);
    int made = lkp_lock_exclusive(db.path);  // makes the file
    ASSERT_GE(made, 0);
    lkp_unlock(made);
    ::chmod(db.path.c_str(), 0555);
    run_as("a lock file made earlier");
    ::chmod(db.path.c_str(), 0755);
}

}  // namespace
