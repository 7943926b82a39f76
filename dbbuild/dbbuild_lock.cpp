// dbbuild_lock.cpp: builders exclude each other. An append or a reindex
// reads the database it then replaces; two at once would lose one's
// records. So every builder holds "tavlin-build.lck" in the database
// directory exclusively for its whole run. Lookups never touch this file:
// they take part only in the lock around the swap (lookup_lock.h), which a
// builder holds for the two renames alone, so lookups go on during a build.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbbuild/dbbuild.h"

int dbb_builder_lock(const std::string& dir, std::string& err)
{
    const std::string path = dbb_join(dir, DBB_BUILDER_LOCK_FILE);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        err = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        err = "cannot use the lock file " + path + ": not a regular file";
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            err = "another tavlin-build is changing the database in " + dir + " (it holds " + path +
                  "); try again when it has finished";
        else
            err = "cannot lock " + path + ": " + std::strerror(e);
        return -1;
    }
    return fd;
}

void dbb_builder_unlock(int handle)
{
    if (handle >= 0)
        ::close(handle);
}
