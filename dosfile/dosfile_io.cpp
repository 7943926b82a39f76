// dosfile_io.cpp: the file operations themselves over POSIX: open, create,
// read, write, seek, length and close, each counted for the test hooks and
// each failure recorded as DOS records it.
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dosfile/dosfile.h"
#include "dosfile/dosfile_internal.h"

using dosfile_detail::injected;
using dosfile_detail::read_allowance;
using dosfile_detail::record_failure;

namespace {

// Read positions kept here instead of in the kernel. Once a handle has been
// positioned for real (which tells a file that can be positioned from a pipe
// or a device), later positionings only record the offset and the reads use
// pread: one system call per block instead of two. Handles are small numbers;
// larger ones simply keep the kernel's position.
struct Place {
    bool kept;  // the position below is the handle's position
    uint64_t pos;
};
constexpr int kPlaces = 256;
Place g_place[kPlaces];

Place* place_of(int handle) { return handle >= 0 && handle < kPlaces ? &g_place[handle] : nullptr; }

void forget_place(int handle)
{
    if (Place* pl = place_of(handle))
        *pl = Place{false, 0};
}

int open_retrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// With DOS_FILES_ONLY: true when fd is a regular file; else it is closed and
// errno is EACCES.
bool keep_only_files(int fd, unsigned how)
{
    if ((how & DOS_FILES_ONLY) == 0)
        return true;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return true;
    ::close(fd);
    errno = EACCES;
    return false;
}

}  // namespace

namespace dosfile_detail {

void forget_all_places()
{
    for (Place& pl : g_place) pl = Place{false, 0};
}

}  // namespace dosfile_detail

int dos_open(const char* path) { return dos_open_with(path, 0); }

int dos_open_with(const char* path, unsigned how)
{
    if (injected(DOS_OP_OPEN)) {
        record_failure(errno, -1, DOS_OP_OPEN);
        return -1;
    }
    if (path == nullptr) {
        record_failure(ENOENT, -1, DOS_OP_OPEN);
        return -1;
    }
    // Not blocking when only files are wanted: a name that is a pipe must
    // not hang the open (it is refused right after).
    const int flags = O_RDONLY | O_CLOEXEC | ((how & DOS_FILES_ONLY) ? O_NONBLOCK : 0);
    int fd = open_retrying(path, flags);
    if (fd < 0 && errno == ENOENT && (how & DOS_ANY_CASE) != 0) {
        char found[PATH_MAX];
        if (dos_find_name(path, found, sizeof found) == 0)
            fd = open_retrying(found, flags);
        else
            errno = ENOENT;
    }
    if (fd >= 0 && !keep_only_files(fd, how))
        fd = -1;
    if (fd < 0) {
        record_failure(errno, -1, DOS_OP_OPEN);
        return -1;
    }
    forget_place(fd);
    return fd;
}

int dos_creat(const char* path) { return dos_creat_with(path, 0); }

int dos_creat_with(const char* path, unsigned how)
{
    if (injected(DOS_OP_CREATE)) {
        record_failure(errno, -1, DOS_OP_WRITE);
        return -1;
    }
    if (path == nullptr) {
        record_failure(ENOENT, -1, DOS_OP_WRITE);
        return -1;
    }
    const char* name = path;
    char found[PATH_MAX];
    struct stat st;
    bool exists = ::stat(path, &st) == 0;
    if (!exists && (how & DOS_ANY_CASE) != 0 && dos_find_name(path, found, sizeof found) == 0) {
        name = found;
        exists = ::stat(name, &st) == 0;
    }
    if ((how & DOS_FILES_ONLY) != 0 && exists && !S_ISREG(st.st_mode)) {
        record_failure(EACCES, -1, DOS_OP_WRITE);
        return -1;
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | ((how & DOS_FILES_ONLY) ? O_NONBLOCK : 0);
    int fd = open_retrying(name, flags, 0666);
    if (fd >= 0 && !keep_only_files(fd, how))
        fd = -1;
    if (fd < 0) {
        record_failure(errno, -1, DOS_OP_WRITE);
        return -1;
    }
    forget_place(fd);
    return fd;
}

long dos_read(int handle, void* buf, size_t n)
{
    if (injected(DOS_OP_READ)) {
        record_failure(errno, handle, DOS_OP_READ);
        return -1;
    }
    const size_t want = read_allowance(n);
    size_t got = 0;
    auto* p = static_cast<uint8_t*>(buf);
    Place* pl = place_of(handle);
    const bool kept = pl != nullptr && pl->kept;
    while (got < want) {
        ssize_t r = kept ? ::pread(handle, p + got, want - got, static_cast<off_t>(pl->pos + got))
                         : ::read(handle, p + got, want - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            record_failure(errno, handle, DOS_OP_READ);
            return -1;
        }
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    if (kept)
        pl->pos += got;
    return static_cast<long>(got);
}

long dos_write(int handle, const void* buf, size_t n)
{
    if (injected(DOS_OP_WRITE)) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    size_t put = 0;
    const auto* p = static_cast<const uint8_t*>(buf);
    while (put < n) {
        ssize_t r = ::write(handle, p + put, n - put);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            record_failure(errno, handle, DOS_OP_WRITE);
            return -1;
        }
        if (r == 0)
            break;
        put += static_cast<size_t>(r);
    }
    return static_cast<long>(put);
}

int dos_seek(int handle, uint64_t offset)
{
    if (injected(DOS_OP_SEEK)) {
        record_failure(errno, handle, DOS_OP_SEEK);
        return -1;
    }
    Place* pl = place_of(handle);
    if (pl != nullptr && pl->kept) {
        // What lseek would refuse: an offset past the largest file offset.
        if (offset > static_cast<uint64_t>(INT64_MAX)) {
            record_failure(EINVAL, handle, DOS_OP_SEEK);
            return -1;
        }
        pl->pos = offset;
        return 0;
    }
    if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) {
        record_failure(errno, handle, DOS_OP_SEEK);
        return -1;
    }
    if (pl != nullptr)
        *pl = Place{true, offset};
    return 0;
}

int dos_chsize(int handle, uint64_t size)
{
    if (injected(DOS_OP_CHSIZE)) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    struct stat st;
    if (fstat(handle, &st) != 0) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
        return 0;
    int rc;
    do {
        rc = ::ftruncate(handle, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    return 0;
}

int64_t dos_filelength(int handle)
{
    struct stat st;
    if (fstat(handle, &st) != 0) {
        record_failure(errno, handle, DOS_OP_SEEK);
        return -1;
    }
    return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

int dos_close(int handle)
{
    forget_place(handle);
    if (injected(DOS_OP_CLOSE)) {
        const int err = errno;
        ::close(handle);
        record_failure(err, handle, DOS_OP_WRITE);
        return -1;
    }
    if (::close(handle) != 0 && errno != EINTR) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    return 0;
}

int dos_remove(const char* path)
{
    if (path == nullptr || ::unlink(path) != 0) {
        record_failure(path == nullptr ? ENOENT : errno, -1, DOS_OP_WRITE);
        return -1;
    }
    return 0;
}
