// help_files.cpp - finding help files and the ownership rule for the
// commands written in them.
#include "help/help_files.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dosfile/dosfile.h"

int hlp_find_file(const std::string& dir, const std::string& name, std::string* found)
{
    if (name.empty())
        return 0;
    std::string path = name;
    if (!dir.empty())
        path = dir.back() == '/' ? dir + name : dir + "/" + name;
    char actual[PATH_MAX];
    if (dos_find_name(path.c_str(), actual, sizeof actual) != 0)
        return 0;
    *found = actual;
    return 1;
}

int hlp_file_commands_allowed(int handle)
{
    struct stat st;
    if (fstat(handle, &st) != 0)
        return 0;
    const bool owner_ok = st.st_uid == geteuid() || st.st_uid == 0;
    const bool others_cannot_write = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return owner_ok && others_cannot_write ? 1 : 0;
}
