// kovhelp_terminal_test.cpp - the kovhelp program on a pseudo-terminal: it
// takes the alternate screen and gives it back, lays the caller's screen
// snapshot in, and refuses a terminal that is too small without writing a
// byte to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "help/tests/help_caller_screen.h"

namespace {

const std::string kovhelp = std::string(KOV_BINARY_DIR) + "/bin/kovhelp";

struct PtyRun {
    bool finished = false;
    int status = -1;
    std::string terminal;  // every byte the program wrote to the terminal
    std::string err;       // standard error (a pipe, not the terminal)
};

// Runs kovhelp on a fresh pseudo-terminal of rows x cols with the given
// extra environment; standard error goes to a pipe. Gives up (and kills the
// child it started) after a deadline.
PtyRun run_on_pty(int rows, int cols, std::vector<std::string> args, std::vector<std::string> env) {
    PtyRun r;
    int master = -1, slave = -1;
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return r;
    int err[2];
    if (pipe(err) != 0) return r;
    env.insert(env.begin(), {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});

    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(err[1], 2);
        close(master);
        close(slave);
        close(err[0]);
        close(err[1]);
        std::vector<char*> argv{const_cast<char*>(kovhelp.c_str())};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(kovhelp.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(slave);
    close(err[1]);
    if (pid < 0) {
        close(master);
        close(err[0]);
        return r;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool master_open = true, err_open = true;
    char buf[4096];
    while ((master_open || err_open) && std::chrono::steady_clock::now() < deadline) {
        struct pollfd fds[2] = {{master_open ? master : -1, POLLIN, 0}, {err_open ? err[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 100) < 0) continue;
        if (master_open && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0)
                r.terminal.append(buf, static_cast<size_t>(n));
            else
                master_open = false;  // EIO: the program's side of the terminal is closed
        }
        if (err_open && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            ssize_t n = read(err[0], buf, sizeof buf);
            if (n > 0)
                r.err.append(buf, static_cast<size_t>(n));
            else
                err_open = false;
        }
    }
    if (master_open || err_open) kill(pid, SIGKILL);  // pid > 0 here: only our own child
    r.finished = !master_open && !err_open;
    waitpid(pid, &r.status, 0);
    close(master);
    close(err[0]);
    return r;
}

class KovhelpTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kovhelp.c_str(), X_OK) != 0) GTEST_SKIP() << kovhelp << " is not built";
    }
};

TEST_F(KovhelpTerminal, TakesTheAlternateScreenAndGivesItBack) {
    const std::string snapshot = write_caller_screen("kovhelp_terminal_snapshot");
    ASSERT_NE(snapshot, "");
    PtyRun r = run_on_pty(25, 80, {"FILE.HLP", "1", "0"}, {"KOVHELP_SCREEN=" + snapshot});
    std::remove(snapshot.c_str());
    ASSERT_TRUE(r.finished) << "kovhelp did not end";
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(r.err, "");
    const size_t enter = r.terminal.find("\x1b[?1049h");
    const size_t leave = r.terminal.rfind("\x1b[?1049l");
    ASSERT_NE(enter, std::string::npos) << "the alternate screen is taken";
    ASSERT_NE(leave, std::string::npos) << "and given back";
    EXPECT_LT(enter, leave);
    // The caller's screen is what video memory holds while the program runs.
    const size_t word = r.terminal.find("PRINT statement");
    EXPECT_TRUE(word > enter && word < leave) << "snapshot shown on the alternate screen";
}

TEST_F(KovhelpTerminal, TooSmallTerminalIsRefusedWithoutTouchingIt) {
    PtyRun r = run_on_pty(20, 70, {}, {});
    ASSERT_TRUE(r.finished) << "kovhelp did not end";
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_NE(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(r.terminal, "") << "nothing may reach the terminal";
    EXPECT_EQ(r.err, "kovhelp: terminal too small: 70x20, at least 80x25 is needed\n");
}

TEST_F(KovhelpTerminal, UsageOnATerminalIsPlainText) {
    PtyRun r = run_on_pty(25, 80, {"?"}, {});
    ASSERT_TRUE(r.finished) << "kovhelp did not end";
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(r.terminal.find('\x1b'), std::string::npos) << "no terminal control at all";
    EXPECT_EQ(r.terminal.rfind("Invalid arguments - usage: kovhelp [filename", 0), 0u) << r.terminal;
    EXPECT_NE(r.terminal.find("Use a search_str of 0 for no search.\r\n"), std::string::npos) << r.terminal;
}

}  // namespace
