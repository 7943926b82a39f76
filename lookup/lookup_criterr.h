// lookup_criterr.h: tavlin's critical-error handler. There is no user at the
// screen, so a device error is recorded and answered with "ignore", and the
// failing file operation comes back to the program, which reports it with
// its own message and exit status.
#pragma once

#include <cstdint>

#include "dosfile/dosfile.h"

namespace lookup {

// The three values passed for the last critical error.
struct HFlags {
    uint16_t deverr;        // error word: bit 15 set = not a disk error
    uint16_t errcode;       // low byte of the error code
    const uint8_t* devhdr;  // the failing device's driver header
};

extern HFlags _hflags;
extern DOSERROR error;          // extended error of the last critical error, clamped
extern char device_name[8];     // character device name from the driver header
extern int16_t critical_error;  // the answer: 0 = ignore

// Records the error and returns the answer (critical_error).
int crit_error_handler(uint16_t deverr, uint16_t errcode, const uint8_t* devhdr);
// Copies the 8 name bytes at offset 10 of the header in _hflags into device_name.
void get_devname();

// Back to the start state: all zero.
void criterr_reset();

}  // namespace lookup
