// dbbuild_dbf.cpp: the dBASE III table header (version 03h, 14 character
// fields, 0Dh terminator) that callsign.dat starts with, and the check of an
// existing table before records are appended to it.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dbbuild/dbbuild.h"
#include "lookup/lookup_data.h"

dbb_date dbb_today()
{
    time_t t = std::time(nullptr);
    if (const char* e = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        long long v = std::strtoll(e, &end, 10);
        if (end != e && *end == '\0' && v >= 0)
            t = static_cast<time_t>(v);
    }
    struct tm tmv;
    gmtime_r(&t, &tmv);
    return {tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday};
}

void dbb_dbf_header(uint8_t out[DBF_HEADER_LEN], uint32_t n, dbb_date date)
{
    std::memset(out, 0, DBF_HEADER_LEN);
    out[0] = 0x03;  // dBASE III without memo file
    // The update date's year byte counts from 1900 (dBASE's own convention).
    int y = date.year - 1900;
    out[1] = static_cast<uint8_t>(y < 0 ? 0 : y > 255 ? 255 : y);
    out[2] = static_cast<uint8_t>(date.month);
    out[3] = static_cast<uint8_t>(date.day);
    put_le32(out + 4, n);
    put_le16(out + 8, static_cast<uint16_t>(DBF_HEADER_LEN));
    put_le16(out + 10, static_cast<uint16_t>(DBB_RECORD_LEN));
    // Text is stored in the PC character set; dBASE readers decode by this.
    out[DBH_OFF_LANG] = DBH_LANG_CP437;
    uint8_t* fd = out + 32;
    for (const auto& f : LKP_FIELDS) {
        std::memcpy(fd, f.name, std::strlen(f.name));  // name, NUL padded to 11
        fd[11] = 'C';                                  // character field
        fd[16] = f.width;                              // length
        fd[17] = 0;                                    // no decimals
        fd += 32;
    }
    *fd = 0x0D;
}

int dbb_dbf_check(const uint8_t* head, size_t head_len, uint64_t file_size, uint32_t& n, std::string& err)
{
    n = 0;
    if (head_len < DBF_HEADER_LEN) {
        err = "shorter than a table header";
        return DBB_ERR_DATABASE;
    }
    if (head[0] != 0x03) {
        err = "not a dBASE III table (version byte is not 03h)";
        return DBB_ERR_DATABASE;
    }
    int field = 0;
    switch (lookup::lkp_table_check(head, &field)) {
    case lookup::LKP_TABLE_OK: break;
    case lookup::LKP_TABLE_LENGTHS:
        err = "header or record length is not that of a callsign table";
        return DBB_ERR_DATABASE;
    case lookup::LKP_TABLE_FIELD:
        err = std::string("field descriptors differ from the callsign table's (at ") + LKP_FIELDS[field].name + ")";
        return DBB_ERR_DATABASE;
    default: err = "field descriptors are not terminated by 0Dh"; return DBB_ERR_DATABASE;
    }
    n = get_le32(head + 4);
    uint64_t body = static_cast<uint64_t>(n) * DBB_RECORD_LEN + DBF_HEADER_LEN;
    // The end-of-file marker 1Ah is optional for readers; accept both sizes.
    if (file_size != body && file_size != body + 1) {
        err = "file size does not match the record count of " + std::to_string(n);
        return DBB_ERR_DATABASE;
    }
    return DBB_OK;
}
