// help_files.cpp - finding, opening and reading help and font files.
#include "help/help_files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

static bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int hlp_find_file(const std::string& dir, const std::string& name, std::string* found)
{
    if (name.empty())
        return 0;
    const std::string path = join(dir, name);
    if (exists(path)) {
        *found = path;
        return 1;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return 0;
    std::string best;
    while (const dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, base.c_str()) == 0 && (best.empty() || best > e->d_name))
            best = e->d_name;
    }
    closedir(d);
    if (best.empty())
        return 0;
    *found = slash == std::string::npos ? best : folder + best;
    return 1;
}

int hlp_file_open(const std::string& path)
{
    int fd;
    do
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

long hlp_file_read(int handle, void* buffer, size_t n)
{
    ssize_t got;
    do
        got = read(handle, buffer, n);
    while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

void hlp_file_close(int handle)
{
    if (handle >= 0)
        close(handle);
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
