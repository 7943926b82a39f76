// lookup_lock.cpp: the database lock over flock(2). The lock file is opened
// without following a link and without waiting on a pipe, and anything but a
// regular file is not used, so a name planted in a shared directory cannot
// make a lookup hang or create a file elsewhere.
#include "lookup/lookup_lock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup {

namespace {

// Opens the lock file for reading (flock needs no more, so any user who may
// read it takes part). Only a builder creates it when missing: a lookup
// writes nothing into the database directory, so a database that was never
// rebuilt (an installed sample, say) stays exactly as it was put there.
int open_lock_file(const std::string& dir, bool create)
{
    const std::string path = lkp_lock_path(dir);
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd;
    do {
        fd = ::open(path.c_str(), create ? flags | O_CREAT : flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && create && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A read-only directory may still hold a lock file made earlier.
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

long long now_us()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

std::string lkp_lock_path(const std::string& dir)
{
    if (!dir.empty() && dir.back() == '/')
        return dir + LKP_LOCK_FILE;
    return dir + "/" + LKP_LOCK_FILE;
}

int lkp_lock_shared(const std::string& dir, int wait_ms)
{
    int fd = open_lock_file(dir, false);
    if (fd < 0)
        return -1;
    // Polled rather than blocking, so that the wait has an end: a builder
    // holds the lock for microseconds, and one that keeps it (or another
    // program holding the file) must not stop every lookup.
    const long long deadline = now_us() + static_cast<long long>(wait_ms) * 1000;
    long pause_us = 20;
    for (;;) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (now_us() >= deadline)
            break;
        timespec pause = {0, pause_us * 1000};
        nanosleep(&pause, nullptr);
        if (pause_us < 5000)
            pause_us *= 2;
    }
    ::close(fd);
    return -1;
}

int lkp_lock_exclusive(const std::string& dir)
{
    int fd = open_lock_file(dir, true);
    if (fd < 0)
        return -1;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

void lkp_unlock(int handle)
{
    if (handle >= 0)
        ::close(handle);
}

}  // namespace lookup
