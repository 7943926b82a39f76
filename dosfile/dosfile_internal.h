// dosfile_internal.h: what the file operations share inside the layer: the
// failure record (error number, extended error, critical-error call), the
// test hooks' counting, and the kept read positions.
#pragma once

#include <cstddef>

#include "dosfile/dosfile.h"

namespace dosfile_detail {

// Counts a call of op; true (with errno set) when the test hook makes it fail.
bool injected(DosOp op);
// How many bytes the current read may return: n, or less when the test hook
// shortens this read. Call after injected(DOS_OP_READ).
size_t read_allowance(size_t n);
// Records a failed operation: the error number, the extended error, and for
// a device error the call of the critical-error handler. op says what kind of
// transfer failed (read or write faults get their own codes).
void record_failure(int err, int handle, DosOp op);
// Forgets every kept read position (part of dos_reset).
void forget_all_places();

}  // namespace dosfile_detail
