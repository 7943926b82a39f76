// dosfile.h: DOS-style file operations over POSIX (open, create, read, write,
// seek, length, close), with what stands in for DOS's critical-error
// interrupt: a device error (EIO and the like) is passed to the installed
// critical-error handler before the operation comes back failed. Names are
// found as DOS finds them when asked: case-insensitively. Test hooks make any
// call fail or read short, so every error path of a reader can be tested.
// Used by both programs; depends on nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// DOS's extended error record (INT 21h AH=59h).
struct DOSERROR {
    int16_t exterror;  // extended error number
    uint8_t eclass;    // error class
    uint8_t action;    // suggested action
    uint8_t locus;     // error locus
};

// A critical-error handler: called with the error word (bit 15 clear for a
// disk error, then the low byte is the drive), the error code (0..FFh) and the
// failing device's driver header (18 bytes, the name at offset 10). Its
// result is the answer: 0 ignore. Any answer makes the operation fail; there
// is no retry.
using CritHandler = int (*)(uint16_t deverr, uint16_t errcode, const uint8_t* devhdr);

// The run-time library's error number: the last system error an operation
// recorded, 0 when none (a read that only reached the end of the file
// records nothing).
extern int dos_errno;

// Installs the critical-error handler (null removes it).
void dos_harderr(CritHandler handler);
// Copies the extended error of the last failed operation into *err (nothing
// when err is null).
void dos_exterr(DOSERROR* err);

// How a file is opened (dos_open_with, dos_creat_with); 0 = as dos_open/dos_creat.
enum DosHow : unsigned {
    // A name that does not exist as written is looked up case-insensitively
    // in its directory (dos_find_name).
    DOS_ANY_CASE = 1u,
    // Only a regular file: the open never waits on a pipe, and a directory,
    // pipe or device is refused with EACCES (access denied), without a call
    // of the critical-error handler.
    DOS_FILES_ONLY = 2u,
};

// Opens an existing file for reading (binary). Handle >= 0, or -1 (dos_errno
// and the extended error say why; nothing is left open).
int dos_open(const char* path);
int dos_open_with(const char* path, unsigned how);
// Opens a file for writing (binary), creating it when it does not exist. An
// existing file is not emptied here: the writer overwrites it from the start
// and then sets its length with dos_chsize. (Emptying a file and writing it
// again makes ext4 push the new data to disk at close, which cost more than a
// whole lookup.) With DOS_ANY_CASE an existing file whose name differs only in
// case is the one written; otherwise the name is created as written.
// Handle >= 0, or -1 (nothing is created or left open).
int dos_creat(const char* path);
int dos_creat_with(const char* path, unsigned how);
// Sets the length of a regular file to size bytes, cutting what lies beyond;
// other files (devices, pipes) have no length and are left alone. 0, or -1
// on an error.
int dos_chsize(int handle, uint64_t size);
// The length in bytes of the open regular file, 0 for other files (pipes,
// devices), or -1 on an error.
int64_t dos_filelength(int handle);
// Reads up to n bytes, stopping early only at the end of the file. The number
// read (0..n), or -1 on an error (the buffer may then hold part of the data).
long dos_read(int handle, void* buf, size_t n);
// Writes n bytes. The number written, or -1 on an error.
long dos_write(int handle, const void* buf, size_t n);
// Positions to byte offset from the start. 0, or -1 on an error (the position
// is then unchanged).
int dos_seek(int handle, uint64_t offset);
// Removes the file (not a directory). 0, or -1 on an error.
int dos_remove(const char* path);
// Closes the handle; it is closed even when -1 reports an error. 0, or -1.
int dos_close(int handle);

// Finds the name to open for path: path itself when it exists as written,
// else the entry of its directory whose name equals the last component of
// path ignoring the case of ASCII letters (the directory part is used as
// written). Where several entries match, the one whose name sorts first
// byte by byte is taken, so the answer does not depend on directory order.
// At most DOS_FIND_SCAN_LIMIT entries are looked at. Writes the name (the
// directory part as in path) to out, NUL-terminated. 0 when found; -1 when
// nothing matches, the directory cannot be read, the path has no last
// component ("", "dir/", ".", "..") or the result does not fit in out_size
// bytes: then out is left as it was.
int dos_find_name(const char* path, char* out, size_t out_size);
constexpr long DOS_FIND_SCAN_LIMIT = 65536;

// ---- Test hooks ----
enum DosOp {
    DOS_OP_OPEN = 0,
    DOS_OP_READ,
    DOS_OP_SEEK,
    DOS_OP_WRITE,
    DOS_OP_CREATE,
    DOS_OP_CLOSE,
    DOS_OP_CHSIZE,
    DOS_OP_COUNT
};
// Makes the nth call (from 1, counted since the last reset) of op fail with the
// system error err, exactly as if the system had reported it. 0 turns it off.
// A failed close still releases the handle, as the system does.
void dos_test_fail(DosOp op, long nth, int err);
// Makes the nth read (from 1, counted as dos_test_fail counts) stop after at
// most n bytes, as if the file ended there. nth 0 turns it off.
void dos_test_short_read(long nth, size_t n);
// Sets the extended error that dos_exterr reports next.
void dos_test_set_exterr(const DOSERROR& err);
// Calls of op since the last reset.
long dos_test_calls(DosOp op);

// Back to the start state: no handler, dos_errno 0, no injected faults, no
// kept read positions.
void dos_reset();
