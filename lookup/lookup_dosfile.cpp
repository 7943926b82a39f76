// lookup_dosfile.cpp: DOS-style file operations over POSIX, and the stand-in
// for DOS's critical-error interrupt: on a device error the installed handler
// is told (it records the error and answers), then the operation fails.
#include "lookup/lookup_dosfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup {

int dos_errno = 0;

namespace {

CritHandler g_handler = nullptr;
DOSERROR g_exterr = {0, 0, 0, 0};
long g_calls[DOS_OP_COUNT] = {};
long g_fail_nth[DOS_OP_COUNT] = {};
int g_fail_err[DOS_OP_COUNT] = {};
// The failing device's driver header as DOS hands it to the handler: the
// device name sits at offset 10, eight bytes, blank padded.
uint8_t g_devhdr[18];

// The drive a disk error names: this platform has one tree, shown as C:.
constexpr uint16_t kDrive = 2;

// DOS critical-error codes (low byte of DI in the INT 24h call).
constexpr uint16_t kCritUnknownUnit = 0x01;
constexpr uint16_t kCritNotReady = 0x02;
constexpr uint16_t kCritWriteFault = 0x0A;
constexpr uint16_t kCritReadFault = 0x0B;
constexpr uint16_t kCritGeneral = 0x0C;

// Read positions kept here instead of in the kernel. Once a handle has been
// positioned for real (which tells a file that can be positioned from a pipe
// or a device), later positionings only record the offset and the reads use
// pread: one system call per block instead of two. Handles are small numbers;
// larger ones simply keep the kernel's position.
struct Place {
    bool kept;     // the position below is the handle's position
    uint64_t pos;
};
constexpr int kPlaces = 256;
Place g_place[kPlaces];

Place* place_of(int handle) {
    return handle >= 0 && handle < kPlaces ? &g_place[handle] : nullptr;
}

void forget_place(int handle) {
    if (Place* pl = place_of(handle)) *pl = Place{false, 0};
}

bool is_device_error(int err) {
    return err == EIO || err == ENXIO || err == ENODEV || err == ENOMEDIUM ||
           err == EMEDIUMTYPE;
}

// Counts a call of op; true (with errno set) when the test hook makes it fail.
bool injected(DosOp op) {
    ++g_calls[op];
    if (g_fail_nth[op] != 0 && g_calls[op] == g_fail_nth[op]) {
        errno = g_fail_err[op];
        return true;
    }
    return false;
}

// Records a failed operation: the error number, the extended error, and for
// a device error the call of the critical-error handler.
void record_failure(int err, int handle, DosOp op) {
    dos_errno = err;
    if (!is_device_error(err)) {
        // Extended errors for ordinary failures: file not found 2, access
        // denied 5, invalid handle 6, seek error 25, else general failure 31.
        int16_t ext = 31;
        uint8_t cls = 13;
        if (err == ENOENT) { ext = 2; cls = 8; }
        else if (err == EACCES || err == EPERM) { ext = 5; cls = 3; }
        else if (err == EBADF) { ext = 6; cls = 7; }
        else if (err == ESPIPE || err == EINVAL) { ext = 25; cls = 11; }
        g_exterr = {ext, cls, 4, 1};
        return;
    }

    uint16_t code = kCritGeneral;
    if (err == ENOMEDIUM || err == EMEDIUMTYPE) code = kCritNotReady;
    else if (err == ENXIO || err == ENODEV) code = kCritUnknownUnit;
    else if (op == DOS_OP_READ) code = kCritReadFault;
    else if (op == DOS_OP_WRITE) code = kCritWriteFault;

    bool chardev = false;
    struct stat st;
    if (handle >= 0 && fstat(handle, &st) == 0 && S_ISCHR(st.st_mode)) chardev = true;

    // Error word: bit 15 set for a character device; for a disk error the
    // data area (bits 9-10 = 11b), bit 8 for a write, the drive in the low byte.
    uint16_t deverr;
    std::memset(g_devhdr, 0, sizeof g_devhdr);
    if (chardev) {
        deverr = 0x8000;
        char name[8];
        std::memset(name, ' ', sizeof name);
        char link[64];
        char target[256];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
        ssize_t len = readlink(link, target, sizeof target - 1);
        if (len > 0) {
            target[len] = '\0';
            const char* base = std::strrchr(target, '/');
            base = base ? base + 1 : target;
            for (size_t i = 0; i < sizeof name && base[i] != '\0'; ++i) name[i] = base[i];
        }
        std::memcpy(g_devhdr + 10, name, sizeof name);
    } else {
        deverr = static_cast<uint16_t>(0x0600 | kDrive | (op == DOS_OP_WRITE ? 0x0100 : 0));
    }
    // DOS numbers the extended errors of critical errors 19 + code.
    g_exterr = {static_cast<int16_t>(19 + code), 11, 7, static_cast<uint8_t>(chardev ? 4 : 2)};
    if (g_handler != nullptr) g_handler(deverr, code, g_devhdr);
}

}  // namespace

void dos_harderr(CritHandler handler) { g_handler = handler; }

void dos_exterr(DOSERROR* err) {
    if (err != nullptr) *err = g_exterr;
}

int dos_open(const char* path) {
    if (injected(DOS_OP_OPEN)) {
        record_failure(errno, -1, DOS_OP_OPEN);
        return -1;
    }
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) record_failure(errno, -1, DOS_OP_OPEN);
    forget_place(fd);
    return fd;
}

int dos_creat(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) record_failure(errno, -1, DOS_OP_WRITE);
    forget_place(fd);
    return fd;
}

long dos_read(int handle, void* buf, size_t n) {
    if (injected(DOS_OP_READ)) {
        record_failure(errno, handle, DOS_OP_READ);
        return -1;
    }
    size_t got = 0;
    auto* p = static_cast<uint8_t*>(buf);
    Place* pl = place_of(handle);
    const bool kept = pl != nullptr && pl->kept;
    while (got < n) {
        ssize_t r = kept ? ::pread(handle, p + got, n - got, static_cast<off_t>(pl->pos + got))
                         : ::read(handle, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            record_failure(errno, handle, DOS_OP_READ);
            return -1;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    if (kept) pl->pos += got;
    return static_cast<long>(got);
}

long dos_write(int handle, const void* buf, size_t n) {
    if (injected(DOS_OP_WRITE)) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    size_t put = 0;
    const auto* p = static_cast<const uint8_t*>(buf);
    while (put < n) {
        ssize_t r = ::write(handle, p + put, n - put);
        if (r < 0) {
            if (errno == EINTR) continue;
            record_failure(errno, handle, DOS_OP_WRITE);
            return -1;
        }
        if (r == 0) break;
        put += static_cast<size_t>(r);
    }
    return static_cast<long>(put);
}

int dos_seek(int handle, uint64_t offset) {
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
    if (pl != nullptr) *pl = Place{true, offset};
    return 0;
}

int dos_chsize(int handle, uint64_t size) {
    struct stat st;
    if (fstat(handle, &st) != 0) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) return 0;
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

int dos_close(int handle) {
    forget_place(handle);
    if (::close(handle) != 0 && errno != EINTR) {
        record_failure(errno, handle, DOS_OP_WRITE);
        return -1;
    }
    return 0;
}

void dos_test_fail(DosOp op, long nth, int err) {
    g_fail_nth[op] = nth;
    g_fail_err[op] = err;
}

void dos_test_set_exterr(const DOSERROR& err) { g_exterr = err; }

long dos_test_calls(DosOp op) { return g_calls[op]; }

void dos_reset() {
    g_handler = nullptr;
    dos_errno = 0;
    g_exterr = {0, 0, 0, 0};
    for (int i = 0; i < DOS_OP_COUNT; ++i) {
        g_calls[i] = 0;
        g_fail_nth[i] = 0;
        g_fail_err[i] = 0;
    }
    std::memset(g_devhdr, 0, sizeof g_devhdr);
    for (Place& pl : g_place) pl = Place{false, 0};
}

}  // namespace lookup
