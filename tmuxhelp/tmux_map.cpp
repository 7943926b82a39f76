// tmux_map.cpp - reading the program-to-help-file map.
#include "tmuxhelp/tmux_map.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Strips spaces, tabs and carriage returns, so CRLF map files read the same; an all-blank line
// gives an empty string.
std::string trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string tmux_map_lookup(const std::string& map_text, const std::string& program)
{
    std::istringstream lines(map_text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // The name ends at the first space or tab; the rest, trimmed, is the file, which may hold
        // inner blanks.
        const size_t gap = line.find_first_of(" \t");
        if (gap == std::string::npos)
            continue;  // a program without a help file: not an entry
        const std::string name = line.substr(0, gap);
        const std::string file = trim(line.substr(gap));
        // Entries are tried in file order, so a "*" line shadows any program line after it.
        if (!file.empty() && (name == "*" || name == program))
            return file;
    }
    return TMUX_DEFAULT_HELP_FILE;
}

std::string tmux_map_path()
{
    // KOVHELP_TMUX_MAP comes first, then XDG_CONFIG_HOME, then HOME; a variable set to empty
    // counts as unset.
    if (const char* map = std::getenv("KOVHELP_TMUX_MAP"); map && *map)
        return map;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/kovhelp/tmux.map";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/kovhelp/tmux.map";
    return "";
}

std::string tmux_map_help_file(const std::string& path, const std::string& program)
{
    if (path.empty())
        return TMUX_DEFAULT_HELP_FILE;
    std::ifstream in(path);
    // An unreadable file gives the default manual, as no match would.
    if (!in)
        return TMUX_DEFAULT_HELP_FILE;
    std::ostringstream text;
    text << in.rdbuf();
    return tmux_map_lookup(text.str(), program);
}
