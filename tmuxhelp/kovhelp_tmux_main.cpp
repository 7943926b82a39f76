// kovhelp_tmux_main.cpp - kovhelp-tmux: context help for whatever runs in a
// tmux pane. Bound to a key, it captures the pane (text, colours, cursor),
// writes it as the caller's screen snapshot, and opens kovhelp in a popup
// over the pane on the word under the cursor, with the help file the map
// file names for the pane's program (tmux_map.h).
//
//   kovhelp-tmux [-t PANE] [-c CLIENT]     from a key binding
//   kovhelp-tmux --popup SNAPSHOT FILE [HELPDIR]   run inside the popup
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tmuxhelp/tmux_command.h"
#include "tmuxhelp/tmux_map.h"
#include "tmuxhelp/tmux_screen.h"

namespace {

constexpr int kovhelp_columns = 80;
constexpr int kovhelp_min_rows = 25;

std::string own_directory()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    path[n] = '\0';
    std::string p = path;
    return p.substr(0, p.rfind('/'));
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// kovhelp beside this program (as installed and as built), else from PATH.
std::string kovhelp_program()
{
    const std::string beside = own_directory() + "/kovhelp";
    return access(beside.c_str(), X_OK) == 0 ? beside : "kovhelp";
}

// The directory of kovhelp's own manual when $KOVHELP does not name one.
std::string manual_directory()
{
    const std::string dir = own_directory();
    for (const std::string& candidate : {dir, dir + "/../share/kovhelp", dir + "/../share/doc/kovhelp"})
        if (exists(candidate + "/" + TMUX_DEFAULT_HELP_FILE))
            return candidate;
    return "";
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "kovhelp-tmux: %s\n", message.c_str());
    return 1;
}

// Inside the popup: kovhelp gets the snapshot through an open descriptor of
// a file already removed, so nothing is left behind however the popup ends.
int run_in_popup(const char* snapshot, const char* file, const char* help_dir)
{
    const int fd = open(snapshot, O_RDONLY);
    unlink(snapshot);
    if (fd < 0)
        return fail(std::string("cannot read the snapshot ") + snapshot);
    const std::string screen = "/dev/fd/" + std::to_string(fd);
    setenv("KOVHELP_SCREEN", screen.c_str(), 1);
    if (help_dir && *help_dir)
        setenv("KOVHELP", help_dir, 1);
    const std::string program = kovhelp_program();
    const char* argv[] = {"kovhelp", file, "1", nullptr};
    execvp(program.c_str(), const_cast<char* const*>(argv));
    return fail("cannot run " + program + ": " + std::strerror(errno));
}

struct PaneInfo {
    int width = 0, height = 0, cursor_x = 0, cursor_y = 0;
    std::string path, command;
};

bool pane_info(const std::string& pane, PaneInfo* info)
{
    std::string out;
    if (tmux_command({"display-message", "-p", "-t", pane,
                      "#{pane_width}\t#{pane_height}\t#{cursor_x}\t#{cursor_y}\t#{pane_current_path}\t"
                      "#{pane_current_command}"},
                     &out) != 0)
        return false;
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    for (int i = 0; i < 5; i++) {
        const size_t tab = out.find('\t', start);
        if (tab == std::string::npos)
            return false;
        fields.push_back(out.substr(start, tab - start));
        start = tab + 1;
    }
    info->width = std::atoi(fields[0].c_str());
    info->height = std::atoi(fields[1].c_str());
    info->cursor_x = std::atoi(fields[2].c_str());
    info->cursor_y = std::atoi(fields[3].c_str());
    info->path = fields[4];
    info->command = out.substr(start);
    return info->width > 0 && info->height > 0;
}

// Writes the snapshot to a new private file; its path, or empty.
std::string write_snapshot(const std::vector<uint8_t>& bytes)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kovhelp-tmux-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return "";
    const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    if (!ok) {
        unlink(path.c_str());
        return "";
    }
    return path;
}

int open_help(const std::string& pane, const std::string& client)
{
    PaneInfo info;
    if (!pane_info(pane, &info))
        return fail("cannot ask tmux about pane " + pane);
    if (info.width < kovhelp_columns || info.height < kovhelp_min_rows) {
        const std::string why = "kovhelp needs a pane of at least 80x25; this one is " + std::to_string(info.width) +
                                "x" + std::to_string(info.height);
        tmux_command({"display-message", "-t", pane, why}, nullptr);
        return fail(why);
    }
    std::string captured;
    if (tmux_command({"capture-pane", "-p", "-e", "-N", "-t", pane}, &captured) != 0)
        return fail("cannot capture pane " + pane);

    const PaneScreen screen = tmux_parse_capture(captured, info.height, info.width);
    const std::vector<uint8_t> snapshot =
        tmux_snapshot(screen, info.cursor_x, info.cursor_y, tmux_kovhelp_rows(info.height), kovhelp_columns);
    const std::string snapshot_path = write_snapshot(snapshot);
    if (snapshot_path.empty())
        return fail("cannot write the screen snapshot");

    // kovhelp takes a file name of at most 40 characters: a path in the map
    // is split into the directory, handed over as $KOVHELP, and the name.
    std::string file = tmux_map_help_file(tmux_map_path(), info.command);
    std::string help_dir;
    if (const size_t slash = file.rfind('/'); slash != std::string::npos) {
        help_dir = slash == 0 ? "/" : file.substr(0, slash);
        file = file.substr(slash + 1);
    } else if (const char* env = std::getenv("KOVHELP"); !env || !*env) {
        help_dir = manual_directory();
    }

    std::string command = tmux_shell_quote(own_directory() + "/kovhelp-tmux") + " --popup " +
                          tmux_shell_quote(snapshot_path) + " " + tmux_shell_quote(file);
    if (!help_dir.empty())
        command += " " + tmux_shell_quote(help_dir);
    std::vector<std::string> args = {"display-popup",
                                     "-E",
                                     "-B",
                                     "-t",
                                     pane,
                                     "-x",
                                     "P",
                                     "-y",
                                     "P",
                                     "-w",
                                     std::to_string(info.width),
                                     "-h",
                                     std::to_string(info.height)};
    if (!client.empty()) {
        args.push_back("-c");
        args.push_back(client);
    }
    if (!info.path.empty()) {
        args.push_back("-d");
        args.push_back(info.path);
    }
    args.push_back(command);
    if (tmux_command(args, nullptr) != 0) {
        unlink(snapshot_path.c_str());
        return fail("tmux could not open the popup (display-popup needs tmux 3.2 or later)");
    }
    return 0;
}

int usage(FILE* to, int status)
{
    std::fputs(
        "usage: kovhelp-tmux [-t PANE] [-c CLIENT]\n"
        "Opens kovhelp over a tmux pane on the word under its cursor. In .tmux.conf:\n"
        "  bind-key ? run-shell -b 'kovhelp-tmux -t \"#{pane_id}\" -c \"#{client_name}\"'\n",
        to);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--popup") == 0)
        return run_in_popup(argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);
    std::string pane, client;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if ((a == "-t" || a == "-c") && i + 1 < argc)
            (a == "-t" ? pane : client) = argv[++i];
        else if (a == "-h" || a == "--help")
            return usage(stdout, 0);
        else
            return usage(stderr, 2);
    }
    if (pane.empty()) {
        const char* own = std::getenv("TMUX_PANE");
        if (!own || !*own)
            return fail("not inside tmux: give the pane with -t, or bind it to a key (kovhelp-tmux --help)");
        pane = own;
    }
    return open_help(pane, client);
}
