// lookup_dosfile.h: the DOS-style file operations tavlin uses (open, create,
// read, write, seek, close over POSIX), with what stands in for DOS's
// critical-error interrupt: a device error (EIO and the like) is passed to
// the installed critical-error handler before the operation comes back failed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lookup {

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
// Copies the extended error of the last failed operation into *err.
void dos_exterr(DOSERROR* err);

// Opens an existing file for reading (binary). Handle >= 0, or -1.
int dos_open(const char* path);
// Opens a file for writing (binary), creating it when it does not exist. An
// existing file is not emptied here: the writer overwrites it from the start
// and then sets its length with dos_chsize. (Emptying a file and writing it
// again makes ext4 push the new data to disk at close, which cost more than a
// whole lookup.) Handle >= 0, or -1.
int dos_creat(const char* path);
// Sets the length of a regular file to size bytes, cutting what lies beyond;
// other files (devices, pipes) have no length and are left alone. 0, or -1
// on an error.
int dos_chsize(int handle, uint64_t size);
// Reads up to n bytes, stopping early only at the end of the file. The number
// read (0..n), or -1 on an error.
long dos_read(int handle, void* buf, size_t n);
// Writes n bytes. The number written, or -1 on an error.
long dos_write(int handle, const void* buf, size_t n);
// Positions to byte offset from the start. 0, or -1 on an error.
int dos_seek(int handle, uint64_t offset);
// 0, or -1 on an error.
int dos_close(int handle);

// ---- Test hooks ----
enum DosOp { DOS_OP_OPEN = 0, DOS_OP_READ, DOS_OP_SEEK, DOS_OP_WRITE, DOS_OP_COUNT };
// Makes the nth call (from 1, counted since the last reset) of op fail with the
// system error err, exactly as if the system had reported it. 0 turns it off.
void dos_test_fail(DosOp op, long nth, int err);
// Sets the extended error that dos_exterr reports next.
void dos_test_set_exterr(const DOSERROR& err);
// Calls of op since the last reset.
long dos_test_calls(DosOp op);

// Back to the start state: no handler, dos_errno 0, no injected faults.
void dos_reset();

}  // namespace lookup
