// program_run.cpp - a program run to its end with its standard streams on
// pipes, with a deadline.
#include "testing/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

// The parent's environment is read from here to build the child's.
extern char** environ;

namespace {

// Resetting to -1 makes repeated calls and later fd >= 0 checks harmless.
void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// In the child, between fork and exec: only calls that are safe there (the
// test process may have other threads), everything else prepared before.
[[noreturn]] void exec_child(char* const* argv, char* const* envp, const char* cwd, int in, int out, int err)
{
    // The pipe ends are O_CLOEXEC, but dup2's copies are not, so only 0, 1 and 2 survive exec.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // A child holding a stray write end open would keep the parent's reads from ever seeing end of
    // file.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    // An empty cwd keeps the parent's directory.
    if (cwd[0] != '\0' && chdir(cwd) != 0)
        _exit(127);
    execvpe(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

// Copies environ into a map, dropping entries without '='. It erases the unset names, then applies
// set, so a name in both lists ends up set. The result is sorted with one string per name.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& set,
                                          const std::vector<std::string>& unset)
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq)
            env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
    }
    for (const auto& name : unset) env.erase(name);
    for (const auto& [name, value] : set) env[name] = value;
    std::vector<std::string> strings;
    for (const auto& [name, value] : env) strings.push_back(name + "=" + value);
    return strings;
}

// The pointers stay valid only while strings lives unchanged. The trailing nullptr is what exec
// needs.
std::vector<char*> exec_pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (const auto& s : strings) p.push_back(const_cast<char*>(s.c_str()));
    p.push_back(nullptr);
    return p;
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const ProgramOptions& options)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, options);
}

ProgramRun run_program(const std::vector<std::string>& argv, const ProgramOptions& options)
{
    ProgramRun r;
    if (argv.empty()) {
        r.err = "run_program: no program named";
        return r;
    }
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    if (options.input.empty())
        in[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);
    else if (pipe2(in, O_CLOEXEC) != 0)
        in[0] = -1;
    if (in[0] < 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]}) close_fd(*fd);
        r.err = std::string("run_program: ") + std::strerror(errno);
        return r;
    }
    // A child that ends without reading all its input must not take the
    // test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    // Built before fork so the child does nothing but dup2, close, chdir and exec.
    const std::vector<std::string> env = environment_with(options.set_env, options.unset_env);
    const std::vector<char*> argp = exec_pointers(argv), envp = exec_pointers(env);
    pid_t pid = fork();
    if (pid == 0)
        exec_child(argp.data(), envp.data(), options.cwd.c_str(), in[0], out[1], err[1]);
    // If the parent kept the child's ends open, its own reads would never reach end of file.
    close_fd(in[0]);
    close_fd(out[1]);
    close_fd(err[1]);
    if (pid < 0) {
        for (int* fd : {&in[1], &out[0], &err[0]}) close_fd(*fd);
        r.err = std::string("run_program: fork: ") + std::strerror(errno);
        return r;
    }
    // Non-blocking, so writing a large input stops short instead of blocking while the child waits
    // for its full stdout pipe to drain.
    if (in[1] >= 0)
        fcntl(in[1], F_SETFL, O_NONBLOCK);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
    size_t written = 0;
    char buf[4096];
    while (out[0] >= 0 || err[0] >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            r.timed_out = true;
            break;
        }
        // poll ignores negative descriptors, so closed streams drop out of the set.
        pollfd p[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        if (poll(p, 3, static_cast<int>(left)) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? out[0] : err[0];
            // POLLHUP is included so a closed pipe is read once, returns 0 and gets closed.
            if (fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0)
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                close_fd(fd);
        }
        if (in[1] >= 0 && (p[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in[1], options.input.data() + written, options.input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            // A write error other than EAGAIN or EINTR, such as EPIPE, means the child stopped
            // reading.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size())
                close_fd(in[1]);  // all given, or the child stopped reading
        }
    }
    for (int* fd : {&in[1], &out[0], &err[0]}) close_fd(*fd);
    // The deadline breaks the loop first, and only then is the child killed.
    if (r.timed_out)
        kill(pid, SIGKILL);  // pid > 0 here: only our own child
    int ws = 0;
    // waitpid is retried on EINTR, so the child is always reaped.
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    // When the child neither exited nor was signalled, status and signal keep their defaults.
    if (WIFEXITED(ws))
        r.status = WEXITSTATUS(ws);
    else if (WIFSIGNALED(ws))
        r.signal = WTERMSIG(ws);
    return r;
}
