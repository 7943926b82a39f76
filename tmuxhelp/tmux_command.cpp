// tmux_command.cpp - tmux run as a child process with a pipe for its output.
#include "tmuxhelp/tmux_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// The args are copied because execvp takes non-const char pointers; argv starts with "tmux" and
// ends with a null. The parent reads the pipe to end of file before waiting, so a child with much
// output never blocks on a full pipe.
int tmux_command(const std::vector<std::string>& args, std::string* out)
{
    std::vector<char*> argv;
    std::string name = "tmux";
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execvp(argv[0], argv.data());
        // A failed exec shows up as exit status 127.
        _exit(127);
    }
    // The parent's write end must be closed, or read would never see end of file.
    close(pipe_fds[1]);
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            if (out)
                out->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For example, it's becomes 'it'\''s'.
std::string tmux_shell_quote(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}
