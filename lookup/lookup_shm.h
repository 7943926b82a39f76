// lookup_shm.h: the caller's result buffer named by -m: a System V shared
// memory segment id, which the caller creates (at least 256 bytes), passes
// in hexadecimal, and reads after tavlin has ended.
//
// The number 0 means "no caller buffer", so a segment whose id happens to be
// 0 (the first one made on a fresh system) cannot be named: such a caller
// makes another segment or uses -f.
#pragma once

#include <cstdint>

namespace lookup {

// Attaches segment id and checks that it holds at least 256 bytes. 1 and
// *buf set; 0 when it cannot be attached or is too small, with a one-line
// message on standard error (nothing is attached then).
int lkp_shm_attach(uint32_t id, uint8_t** buf);
// Detaches a buffer from lkp_shm_attach (null: nothing to do).
void lkp_shm_detach(uint8_t* buf);

}  // namespace lookup
