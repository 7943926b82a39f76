// kovhelp_usage_test.cpp - the kovhelp program run with no terminal at all:
// the usage request works, anything else is refused with one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const std::string kovhelp = std::string(KOV_BINARY_DIR) + "/bin/kovhelp";

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

std::string drain(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    close(fd);
    return s;
}

// Runs kovhelp with stdin from /dev/null and stdout, stderr to pipes.
ProgramRun run(std::vector<std::string> args) {
    ProgramRun r;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kovhelp.c_str()));
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(kovhelp.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    r.err = drain(err[0]);  // small outputs: reading one pipe after the other cannot block
    r.out = drain(out[0]);
    if (pid > 0) waitpid(pid, &r.status, 0);
    return r;
}

const char* const usage_text =
    "Invalid arguments - usage: kovhelp [filename get_mode search_str sx sy ex ey]\n"
    "where sx-ey are optional parameters specifying a window\n"
    "where the width must be 64 or greater if the heigth is less\n"
    "than 14, and the minimum width is 40, the minimum heigth is 10,\n"
    "and get_mode is 1 if the screen should be read for a keyword,\n"
    "otherwise the search_str is used.  Use a search_str of 0 for no search.\n";

class KovhelpProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kovhelp.c_str(), X_OK) != 0) GTEST_SKIP() << kovhelp << " is not built";
    }
};

TEST_F(KovhelpProgram, UsageWithoutATerminal) {
    for (std::vector<std::string> args : {std::vector<std::string>{"?"}, {"?anything", "1", "x"}}) {
        ProgramRun r = run(args);
        ASSERT_TRUE(WIFEXITED(r.status)) << args[0];
        EXPECT_EQ(WEXITSTATUS(r.status), 0) << args[0];
        EXPECT_EQ(r.out, usage_text) << args[0];
        EXPECT_EQ(r.err, "") << args[0];
    }
}

TEST_F(KovhelpProgram, NoTerminalIsRefusedWithOneLine) {
    ProgramRun r = run({"FILE.HLP", "0", "0"});
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("kovhelp: ", 0), 0u) << r.err;
}

}  // namespace
