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

// The record buffer: one record and a NUL after it.
uint8_t g_record[DB_MIN_RECORD_LEN + 1];

// True when the raw field of the given width holds exactly text once its
// trailing blanks are removed.
bool field_is(const uint8_t* field, size_t width, const char* text)
{
    while (width > 0 && field[width - 1] == ' ') --width;
    return std::strlen(text) == width && std::memcmp(field, text, width) == 0;
}

}  // namespace

void lkp_convert(const uint8_t* raw, s_calldat* des)
{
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

int lkp_table_check(const uint8_t* head, int* field)
{
    if (get_le16(head + DBH_OFF_L_HDR) != DB_HEADER_LEN || get_le16(head + DBH_OFF_L_REC) != DB_MIN_RECORD_LEN)
        return LKP_TABLE_LENGTHS;
    const uint8_t* d = head + DBH_SIZE;
    for (int f = 0; f < 14; ++f, d += DBF_DESC_SIZE) {
        size_t len = std::strlen(LKP_FIELDS[f].name);
        // The name is NUL-padded; what follows its NUL is not looked at.
        if (std::memcmp(d, LKP_FIELDS[f].name, len) != 0 || d[len] != 0 || d[DBF_DESC_OFF_TYPE] != 'C' ||
            d[DBF_DESC_OFF_WIDTH] != LKP_FIELDS[f].width) {
            if (field != nullptr)
                *field = f;
            return LKP_TABLE_FIELD;
        }
    }
    return *d == DBF_DESC_END ? LKP_TABLE_OK : LKP_TABLE_END;
}

int lkp_read_table_header(int fh, uint8_t* head)
{
    // The whole header in one read: checking it costs no extra system call.
    long got = dos_read(fh, head, DB_HEADER_LEN);
    ++lkp_stats.data_reads;
    if (got > 0)
        lkp_stats.data_bytes += got;
    if (got != static_cast<long>(DB_HEADER_LEN))
        return LKP_MSG_DATA_READ;
    // A header that is not this table's would place every record wrongly.
    if (lkp_table_check(head, nullptr) != LKP_TABLE_OK)
        return LKP_MSG_DATA_READ;
    return LKP_MSG_NONE;
}

int lkp_read_record_at(int fh, const uint8_t* head, uint32_t pointer, const char* call)
{
    // Records count from 1; a 0 would name the bytes before record 1, and a
    // number above the count names no record of this table.
    if (pointer == 0 || pointer > get_le32(head + DBH_OFF_NO_RECORDS))
        return LKP_MSG_DATA_READ;

    // In 64 bits: a record number far past the end must not wrap around onto
    // another record.
    uint64_t offset = DB_HEADER_LEN + static_cast<uint64_t>(pointer - 1) * DB_MIN_RECORD_LEN;
    if (dos_seek(fh, offset) != 0)
        return LKP_MSG_DATA_SEEK;
    long got = dos_read(fh, g_record, DB_MIN_RECORD_LEN);
    ++lkp_stats.data_reads;
    if (got > 0)
        lkp_stats.data_bytes += got;
    if (got != static_cast<long>(DB_MIN_RECORD_LEN))
        return LKP_MSG_DATA_READ;
    g_record[DB_MIN_RECORD_LEN] = 0;

    // The entry must have led to the licensee asked for: under the callsign,
    // or under the previous one, which an index may still list.
    const uint8_t* raw = g_record + 1;
    if (!field_is(raw + offsetof(s_rawcalldat, Call), sizeof(s_rawcalldat::Call), call) &&
        !field_is(raw + offsetof(s_rawcalldat, OldC), sizeof(s_rawcalldat::OldC), call))
        return LKP_MSG_DATA_READ;

    std::memcpy(Src, raw, RAW_SIZE);
    lkp_convert(Src, &Des);
    return LKP_MSG_NONE;
}

int lkp_read_record(int fh, uint32_t pointer, const char* call)
{
    uint8_t head[DB_HEADER_LEN];
    int msg = lkp_read_table_header(fh, head);
    if (msg != LKP_MSG_NONE)
        return msg;
    return lkp_read_record_at(fh, head, pointer, call);
}

void data_reset()
{
    std::memset(Src, 0, sizeof Src);
    Des = {};
}

}  // namespace lookup
