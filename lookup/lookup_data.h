// lookup_data.h: reading a record of the dBASE III data file "callsign.dat"
// and converting it into the 143-byte result record.
#pragma once

#include <cstdint>

#include "lookup/lookup_format.h"

namespace lookup {

extern uint8_t Src[RAW_SIZE];  // the raw fields of the record read last
extern s_calldat Des;          // the result record (starts all zero)

// What a table header says about itself (lkp_table_check).
enum LkpTableCheck {
    LKP_TABLE_OK = 0,
    LKP_TABLE_LENGTHS,  // header or record length is not the callsign table's
    LKP_TABLE_FIELD,    // a field descriptor differs (its number in *field)
    LKP_TABLE_END,      // no 0Dh after the field descriptors
};
// Checks that the DB_HEADER_LEN bytes at head describe the callsign table:
// header length 481, record length 131, and the 14 character fields of
// LKP_FIELDS in order with their names and widths. The version byte, date,
// record count and reserved bytes are not looked at. Returns LKP_TABLE_OK or
// the first problem; for LKP_TABLE_FIELD, *field (when given) receives the
// descriptor's number from 0.
int lkp_table_check(const uint8_t* head, int* field);

// Reads the table header from the current position of the open data file
// fh, then record number pointer (from 1), and converts it into Des.
// LKP_MSG_NONE, LKP_MSG_DATA_READ or LKP_MSG_DATA_SEEK. A damaged database
// fails as LKP_MSG_DATA_READ and leaves Src and Des as they were: a header
// that is not the callsign table's (lkp_table_check), record number 0 or one
// above the header's record count, a short read, and a record that holds
// call neither as its callsign nor as its previous callsign (an index entry
// that names another licensee's record).
int lkp_read_record(int fh, uint32_t pointer, const char* call);

// The two halves of lkp_read_record, for many lookups over one open file:
// reads the DB_HEADER_LEN bytes of the table header into head from the
// current position of fh and checks them (LKP_MSG_NONE or LKP_MSG_DATA_READ);
// then reads record pointer with that header (LKP_MSG_NONE,
// LKP_MSG_DATA_READ or LKP_MSG_DATA_SEEK, as above).
int lkp_read_table_header(int fh, uint8_t* head);
int lkp_read_record_at(int fh, const uint8_t* head, uint32_t pointer, const char* call);

// Converts the 130 raw field bytes into *des: every field copied whole with
// a NUL after its raw width and trailing blanks removed (the blanks after the
// new terminator stay); the two address lines joined by one blank into Addr.
void lkp_convert(const uint8_t* raw, s_calldat* des);

// Back to the start state (Src and Des zero).
void data_reset();

}  // namespace lookup
