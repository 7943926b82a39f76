// tmux_command.h - running tmux commands without a shell in between, and
// quoting for the one command line tmux hands to a shell (the popup's).
#pragma once
#include <string>
#include <vector>

// Runs tmux with args (found in PATH; the server is the one $TMUX names),
// its standard output into *out (may be null), standard error left as it
// is. Returns tmux's exit status, or -1 when it could not be run.
int tmux_command(const std::vector<std::string>& args, std::string* out);

// word quoted for a POSIX shell: in single quotes, each ' written as '\''.
std::string tmux_shell_quote(const std::string& word);
