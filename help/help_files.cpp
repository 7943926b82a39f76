// help_files.cpp - finding help files and the ownership rule for the
// commands written in them.
#include "help/help_files.h"

#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "dosfile/dosfile.h"
#include "pc/pc_dos.h"

#ifndef KOVHELP_DATA_DIR
#define KOVHELP_DATA_DIR "/usr/local/share/kovhelp"
#endif

// An empty name finds nothing. Joining: "docs" or "docs/" with "A.HLP" both give "docs/A.HLP".
int hlp_find_file(const std::string& dir, const std::string& name, std::string* found)
{
    if (name.empty())
        return 0;
    std::string path = name;
    if (!dir.empty())
        path = dir.back() == '/' ? dir + name : dir + "/" + name;
    char actual[PATH_MAX];
    // A non-zero result means no entry matched, as written or ignoring case; *found is then left
    // unchanged.
    if (dos_find_name(path.c_str(), actual, sizeof actual) != 0)
        return 0;
    *found = actual;
    return 1;
}

int hlp_file_commands_allowed(int handle)
{
    struct stat st;
    // When fstat fails, commands are refused. Example: a file of the user's with mode 0644 gives
    // 1; 0664 gives 0, since its group may write it.
    if (fstat(handle, &st) != 0)
        return 0;
    const bool owner_ok = st.st_uid == geteuid() || st.st_uid == 0;
    const bool others_cannot_write = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return owner_ok && others_cannot_write ? 1 : 0;
}

// The directory of the running program, or "" when the system cannot say.
static std::string program_dir()
{
    char exe[PATH_MAX];
    // readlink does not terminate, so one byte is kept free and the terminator is added at n.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return std::string();
    exe[n] = '\0';
    std::string path = exe;
    const size_t slash = path.rfind('/');
    // The trailing slash is kept: "/opt/kh/bin/kovhelp" gives "/opt/kh/bin/", so
    // "../share/kovhelp" is appended below with no slash of its own.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int hlp_locate_file(const std::string& name, std::string* found)
{
    if (hlp_find_file("", name, found))
        return 1;
    const char* dir = pc_dos_getenv("KOVHELP");
    if (dir != nullptr && *dir != '\0' && hlp_find_file(dir, name, found))
        return 1;
    // An empty name, or one with a directory part, is only looked for in the two places above.
    if (name.empty() || name.find('/') != std::string::npos)
        return 0;
    std::vector<std::string> installed;
    const std::string beside = program_dir();
    if (!beside.empty()) {
        installed.push_back(beside);
        installed.push_back(beside + "../share/kovhelp");
    }
    installed.push_back(KOVHELP_DATA_DIR);
    for (const std::string& d : installed)
        if (hlp_find_file(d, name, found))
            return 1;
    return 0;
}

int hlp_is_manual_file(const char* file_name)
{
    static const char* const pages[] = {HLP_MANUAL_FILE, "XW_MARK.HLP"};
    if (file_name == nullptr)
        return 0;
    // Only the part after the last '/' is compared, ignoring case, so "docs/xw_help0.hlp" counts
    // as a manual page.
    const char* slash = std::strrchr(file_name, '/');
    const char* base = slash != nullptr ? slash + 1 : file_name;
    for (const char* page : pages)
        if (strcasecmp(base, page) == 0)
            return 1;
    return 0;
}
