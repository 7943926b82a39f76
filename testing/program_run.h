// program_run.h - runs a program to its end with pipes for its standard
// streams, for tests of command-line programs (no terminal: see
// vterm_harness.h for full-screen programs on a pseudo-terminal).
//
//   ProgramRun r = run_program({tavlin, "-p", dir.path, "W1AW"}, {.cwd = dir.path});
//   EXPECT_EQ(r.status, 0);
//   EXPECT_EQ(r.err, "");
//
// No shell is involved: argv goes to exec as it stands. The runner waits by
// polling the pipes with a deadline, never a fixed sleep; past the deadline
// it kills its own child (and nothing else).
#pragma once
#include <string>
#include <utility>
#include <vector>

struct ProgramOptions {
    std::string cwd;    // working directory of the program; empty: the test's own
    std::string input;  // standard input (then end of file); empty: /dev/null
    std::vector<std::pair<std::string, std::string>> set_env;  // changes to the test's environment
    std::vector<std::string> unset_env;
    int timeout_ms = 30000;  // the child is killed after this long
};

struct ProgramRun {
    int status = -1;         // exit status; -1 when it did not exit normally (or did not start)
    int signal = 0;          // the signal that ended it, else 0
    bool timed_out = false;  // killed at the deadline
    std::string out;         // standard output
    std::string err;         // standard error
};

// The test's own environment with `unset` removed and `set` added, as the
// NAME=VALUE strings exec takes; and the null-ended pointer array over
// strings (valid while they live). Built before a fork: the child of a
// process with threads must not allocate.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& set,
                                          const std::vector<std::string>& unset);
std::vector<char*> exec_pointers(const std::vector<std::string>& strings);

// Runs argv[0] (searched in PATH when it has no slash) with argv. A program
// that cannot be started exits with status 127; when not even a process could
// be made, status stays -1 and err says why.
ProgramRun run_program(const std::vector<std::string>& argv, const ProgramOptions& options = {});
// The same with the program apart from its arguments.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const ProgramOptions& options = {});
