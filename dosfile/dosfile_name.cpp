// dosfile_name.cpp: finding a name as DOS would, without regard to case. DOS
// names are case-insensitive, so files written for it name each other in any
// case; here the last component of a name that does not exist as written is
// matched against its directory's entries.
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "dosfile/dosfile.h"

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal ignoring the case of ASCII letters only: the result must not depend
// on the locale, and DOS folded nothing else either.
bool same_ignoring_case(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (ascii_lower(*a) != ascii_lower(*b))
            return false;
    return *a == *b;
}

// Writes prefix (len bytes) + name into out; false, out untouched, when it does not fit.
bool put_name(char* out, size_t out_size, const char* prefix, size_t len, const char* name)
{
    const size_t name_len = std::strlen(name);
    if (len + name_len + 1 > out_size)
        return false;
    std::memmove(out, prefix, len);
    std::memmove(out + len, name, name_len + 1);
    return true;
}

}  // namespace

int dos_find_name(const char* path, char* out, size_t out_size)
{
    if (path == nullptr || out == nullptr || path[0] == '\0')
        return -1;
    struct stat st;
    if (::lstat(path, &st) == 0)
        return put_name(out, out_size, "", 0, path) ? 0 : -1;

    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const size_t prefix_len = static_cast<size_t>(base - path);
    if (base[0] == '\0' || std::strcmp(base, ".") == 0 || std::strcmp(base, "..") == 0)
        return -1;
    if (std::strlen(base) > NAME_MAX)
        return -1;

    char dir[PATH_MAX];
    if (slash == nullptr) {
        std::strcpy(dir, ".");
    } else if (slash == path) {
        std::strcpy(dir, "/");
    } else {
        if (prefix_len >= sizeof dir)
            return -1;
        std::memcpy(dir, path, prefix_len);
        dir[prefix_len] = '\0';
    }

    DIR* d = ::opendir(dir);
    if (d == nullptr)
        return -1;
    char best[NAME_MAX + 1];
    bool found = false;
    long scanned = 0;
    while (scanned < DOS_FIND_SCAN_LIMIT) {
        const dirent* e = ::readdir(d);
        if (e == nullptr)
            break;
        ++scanned;
        if (!same_ignoring_case(e->d_name, base))
            continue;
        // Several names can differ only in case here: take the first in byte
        // order so the same directory always gives the same file.
        if (!found || std::strcmp(e->d_name, best) < 0) {
            std::strncpy(best, e->d_name, sizeof best - 1);
            best[sizeof best - 1] = '\0';
            found = true;
        }
    }
    ::closedir(d);
    if (!found)
        return -1;
    return put_name(out, out_size, path, prefix_len, best) ? 0 : -1;
}
