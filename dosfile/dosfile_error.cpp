// dosfile_error.cpp: how a failed file operation is recorded: the error
// number, DOS's extended error, and for a device error the call of the
// installed critical-error handler (the stand-in for DOS's INT 24h). Also the
// test hooks that make calls fail or read short, and the reset.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dosfile/dosfile.h"
#include "dosfile/dosfile_internal.h"

int dos_errno = 0;

namespace {

CritHandler g_handler = nullptr;
DOSERROR g_exterr = {0, 0, 0, 0};
long g_calls[DOS_OP_COUNT] = {};
long g_fail_nth[DOS_OP_COUNT] = {};
int g_fail_err[DOS_OP_COUNT] = {};
long g_short_nth = 0;
size_t g_short_n = 0;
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

bool is_device_error(int err)
{
    return err == EIO || err == ENXIO || err == ENODEV || err == ENOMEDIUM || err == EMEDIUMTYPE;
}

// The device name for a character device's driver header: the last part of
// the name the handle was opened under, blank padded to eight bytes.
void device_name_of(int handle, char name[8])
{
    std::memset(name, ' ', 8);
    char link[64];
    char target[256];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    ssize_t len = readlink(link, target, sizeof target - 1);
    if (len <= 0)
        return;
    target[len] = '\0';
    const char* base = std::strrchr(target, '/');
    base = base ? base + 1 : target;
    for (size_t i = 0; i < 8 && base[i] != '\0'; ++i) name[i] = base[i];
}

}  // namespace

namespace dosfile_detail {

bool injected(DosOp op)
{
    ++g_calls[op];
    if (g_fail_nth[op] != 0 && g_calls[op] == g_fail_nth[op]) {
        errno = g_fail_err[op];
        return true;
    }
    return false;
}

size_t read_allowance(size_t n)
{
    if (g_short_nth != 0 && g_calls[DOS_OP_READ] == g_short_nth && g_short_n < n)
        return g_short_n;
    return n;
}

void record_failure(int err, int handle, DosOp op)
{
    dos_errno = err;
    if (!is_device_error(err)) {
        // Extended errors for ordinary failures: file not found 2, access
        // denied 5, invalid handle 6, seek error 25, else general failure 31.
        int16_t ext = 31;
        uint8_t cls = 13;
        if (err == ENOENT) {
            ext = 2;
            cls = 8;
        } else if (err == EACCES || err == EPERM) {
            ext = 5;
            cls = 3;
        } else if (err == EBADF) {
            ext = 6;
            cls = 7;
        } else if (err == ESPIPE || err == EINVAL) {
            ext = 25;
            cls = 11;
        }
        g_exterr = {ext, cls, 4, 1};
        return;
    }

    uint16_t code = kCritGeneral;
    if (err == ENOMEDIUM || err == EMEDIUMTYPE)
        code = kCritNotReady;
    else if (err == ENXIO || err == ENODEV)
        code = kCritUnknownUnit;
    else if (op == DOS_OP_READ)
        code = kCritReadFault;
    else if (op == DOS_OP_WRITE)
        code = kCritWriteFault;

    bool chardev = false;
    struct stat st;
    if (handle >= 0 && fstat(handle, &st) == 0 && S_ISCHR(st.st_mode))
        chardev = true;

    // Error word: bit 15 set for a character device; for a disk error the
    // data area (bits 9-10 = 11b), bit 8 for a write, the drive in the low byte.
    uint16_t deverr;
    std::memset(g_devhdr, 0, sizeof g_devhdr);
    if (chardev) {
        deverr = 0x8000;
        char name[8];
        device_name_of(handle, name);
        std::memcpy(g_devhdr + 10, name, sizeof name);
    } else {
        deverr = static_cast<uint16_t>(0x0600 | kDrive | (op == DOS_OP_WRITE ? 0x0100 : 0));
    }
    // DOS numbers the extended errors of critical errors 19 + code.
    g_exterr = {static_cast<int16_t>(19 + code), 11, 7, static_cast<uint8_t>(chardev ? 4 : 2)};
    if (g_handler != nullptr)
        g_handler(deverr, code, g_devhdr);
}

}  // namespace dosfile_detail

void dos_harderr(CritHandler handler) { g_handler = handler; }

void dos_exterr(DOSERROR* err)
{
    if (err != nullptr)
        *err = g_exterr;
}

void dos_test_fail(DosOp op, long nth, int err)
{
    if (op < 0 || op >= DOS_OP_COUNT)
        return;
    g_fail_nth[op] = nth;
    g_fail_err[op] = err;
}

void dos_test_short_read(long nth, size_t n)
{
    g_short_nth = nth;
    g_short_n = n;
}

void dos_test_set_exterr(const DOSERROR& err) { g_exterr = err; }

long dos_test_calls(DosOp op) { return op >= 0 && op < DOS_OP_COUNT ? g_calls[op] : 0; }

void dos_reset()
{
    g_handler = nullptr;
    dos_errno = 0;
    g_exterr = {0, 0, 0, 0};
    for (int i = 0; i < DOS_OP_COUNT; ++i) {
        g_calls[i] = 0;
        g_fail_nth[i] = 0;
        g_fail_err[i] = 0;
    }
    g_short_nth = 0;
    g_short_n = 0;
    std::memset(g_devhdr, 0, sizeof g_devhdr);
    dosfile_detail::forget_all_places();
}
