// lookup_data.cpp: the data file: dBASE III header, one record, and its
// conversion into the result record.
#include "lookup/lookup_data.h"

#include <cstddef>
#include <cstring>

#include "dosfile/dosfile.h"
#include "lookup/lookup_index.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_strim.h"

namespace lookup {

uint8_t Src[RAW_SIZE] = {};
s_calldat Des = {};

namespace {

// Each raw field other than the address, in conversion order: where it sits
// in the raw bytes, its width there, and where it goes in the result (whose
// field is one byte wider).
struct FieldMap {
    size_t raw_off;
    size_t raw_width;
    size_t des_off;
};

constexpr FieldMap kFields[] = {
    {offsetof(s_rawcalldat, Call), 8, offsetof(s_calldat, Call)},
    {offsetof(s_rawcalldat, LastName), 20, offsetof(s_calldat, LastName)},
    {offsetof(s_rawcalldat, Suffix), 4, offsetof(s_calldat, Suffix)},
    {offsetof(s_rawcalldat, FirstName), 11, offsetof(s_calldat, FirstName)},
    {offsetof(s_rawcalldat, Initial), 1, offsetof(s_calldat, Initial)},
    {offsetof(s_rawcalldat, ExpDate), 5, offsetof(s_calldat, ExpDate)},
    {offsetof(s_rawcalldat, BirDate), 5, offsetof(s_calldat, BirDate)},
    {offsetof(s_rawcalldat, City), 20, offsetof(s_calldat, City)},
    {offsetof(s_rawcalldat, State), 2, offsetof(s_calldat, State)},
    {offsetof(s_rawcalldat, Zip), 10, offsetof(s_calldat, Zip)},
    {offsetof(s_rawcalldat, LClass), 1, offsetof(s_calldat, LClass)},
    {offsetof(s_rawcalldat, OldC), 8, offsetof(s_calldat, OldC)},
};

// The record buffer: l_rec bytes and a NUL after them; l_rec is 16 bits.
uint8_t g_record[65535 + 1];

}  // namespace

void lkp_convert(const uint8_t* raw, s_calldat* des) {
    char* out = reinterpret_cast<char*>(des);
    for (const FieldMap& f : kFields) {
        char* field = out + f.des_off;
        std::memcpy(field, raw + f.raw_off, f.raw_width);
        field[f.raw_width] = '\0';
        strim(field);
    }

    constexpr size_t kAddr1 = sizeof(s_rawcalldat::Addr1);
    constexpr size_t kAddr2 = sizeof(s_rawcalldat::Addr2);
    constexpr size_t kAddrMax = sizeof(s_calldat::Addr) - 1;
    char work[80] = {};
    std::memcpy(work, raw + offsetof(s_rawcalldat, Addr1), kAddr1);
    work[kAddr1] = '\0';
    strim(work);
    size_t len = std::strlen(work);
    work[len++] = ' ';
    std::memcpy(work + len, raw + offsetof(s_rawcalldat, Addr2), kAddr2);
    work[len + kAddr2] = '\0';
    strim(work);
    std::strncpy(des->Addr, work, kAddrMax);  // zero-fills after the text
    des->Addr[kAddrMax] = '\0';
}

int lkp_read_record(int fh, uint32_t pointer) {
    uint8_t head[DBH_SIZE];
    long got = dos_read(fh, head, DBH_SIZE);
    ++lkp_stats.data_reads;
    if (got > 0) lkp_stats.data_bytes += got;
    if (got != static_cast<long>(DBH_SIZE)) return LKP_MSG_DATA_READ;
    uint32_t l_hdr = get_le16(head + DBH_OFF_L_HDR);
    uint32_t l_rec = get_le16(head + DBH_OFF_L_REC);
    // Too short a record would put the fields past its end.
    if (l_rec < DB_MIN_RECORD_LEN) return LKP_MSG_DATA_READ;
    // Records count from 1; a 0 would name the bytes before record 1.
    if (pointer == 0) return LKP_MSG_DATA_READ;

    // In 64 bits: a record number far past the end must not wrap around onto
    // another record.
    uint64_t offset = l_hdr + static_cast<uint64_t>(pointer - 1) * l_rec;
    if (dos_seek(fh, offset) != 0) return LKP_MSG_DATA_SEEK;
    got = dos_read(fh, g_record, l_rec);
    ++lkp_stats.data_reads;
    if (got > 0) lkp_stats.data_bytes += got;
    if (got != static_cast<long>(l_rec)) return LKP_MSG_DATA_READ;
    g_record[l_rec] = 0;

    std::memcpy(Src, g_record + 1, RAW_SIZE);
    lkp_convert(Src, &Des);
    return LKP_MSG_NONE;
}

void data_reset() {
    std::memset(Src, 0, sizeof Src);
    Des = {};
}

}  // namespace lookup
