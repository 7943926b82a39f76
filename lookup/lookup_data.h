// lookup_data.h: reading a record of the dBASE III data file "callsign.dat"
// and converting it into the 143-byte result record.
#pragma once

#include <cstdint>

#include "lookup/lookup_format.h"

namespace lookup {

extern uint8_t Src[RAW_SIZE];  // the raw fields of the record read last
extern s_calldat Des;          // the result record (starts all zero)

// Reads the 32-byte header from the current position of the open data file
// fh, then record number pointer (from 1), and converts it into Des.
// LKP_MSG_NONE, LKP_MSG_DATA_READ or LKP_MSG_DATA_SEEK. A header whose record
// length is below 131 (the fields would run past the record), or record
// number 0, fails as LKP_MSG_DATA_READ.
int lkp_read_record(int fh, uint32_t pointer);

// Converts the 130 raw field bytes into *des: every field copied whole with
// a NUL after its raw width and trailing blanks removed (the blanks after the
// new terminator stay); the two address lines joined by one blank into Addr.
void lkp_convert(const uint8_t* raw, s_calldat* des);

// Back to the start state (Src and Des zero).
void data_reset();

}  // namespace lookup
