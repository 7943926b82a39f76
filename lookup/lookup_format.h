// lookup_format.h: the byte layout of the callsign database files
// ("tavlin_c.idx", "callsign.dat") and of the 143-byte lookup result.
//
// Both database files are little-endian whatever the host. The records below
// are made only of byte arrays, so their size and field offsets are the same
// on every compiler and host; numbers are read and written through the
// get_le16/get_le32/put_le16/put_le32 helpers, never by casting a buffer to an
// integer pointer. The writer of the files (tavlin-build) and the reader
// (tavlin) share this header; keep it stable.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// File names inside the database directory.
inline constexpr char LKP_INDEX_FILE[] = "tavlin_c.idx";
inline constexpr char LKP_DATA_FILE[] = "callsign.dat";

// ---------------------------------------------------------------------------
// Little-endian helpers.
inline uint16_t get_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t get_le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void put_le16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_le32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// ---------------------------------------------------------------------------
// Index file: a sequence of 1024-byte blocks; block k starts at byte 1024 * k.
// Block 0 is the header, the others hold entries.
inline constexpr size_t IDX_BLOCK_SIZE = 1024;
inline constexpr size_t IDX_ENTRY_SIZE = 16;    // one sidx
inline constexpr size_t IDX_KEY_LEN = 7;        // sidx.call
inline constexpr size_t IDX_VIEW_OFFSETS = 60;  // offsets declared by idx_block
// The offset table may in principle run on past the 60 declared slots; the
// reader accepts any block whose table, entries and link lie inside the 1024
// bytes. A writer should stay within the view: at most 59 entries.
inline constexpr size_t IDX_VIEW_MAX_ENTRIES = IDX_VIEW_OFFSETS - 1;
// Entries that really fit in one block beside the count, the n + 1 offsets
// and a 16-byte link slot: 2 + 2 * (n + 1) + 16 * (n + 1) <= 1024, so 55.
inline constexpr size_t IDX_FIT_ENTRIES = (IDX_BLOCK_SIZE - 2) / (2 + IDX_ENTRY_SIZE) - 1;
static_assert(IDX_FIT_ENTRIES == 55);
// Bytes of the link inside its slot (the slot's first four bytes).
inline constexpr size_t IDX_LINK_SIZE = 4;

// Header block, the first 30 bytes of block 0 (the rest is not read).
// NOTE for writers: keep the first two bytes (unk1) zero. The block search
// can probe block 0 (when the extension chain ends at block 1), and it then
// reads that word as the block's entry count: zero makes it an empty block,
// which the search passes over.
struct s_fblk {
    uint8_t unk1[4];
    uint8_t last_blk[4];  // u32: byte offset of the first block of the extension chain
    uint8_t unk2[4];
    uint8_t index_rl[2];  // u16: entry length (informational, 16)
    uint8_t unk3[2];
    uint8_t unk4[2];
    uint8_t max_n[2];  // u16: largest number of entries in a block (informational)
    uint8_t unk5[2];
    char name[8];
};
inline constexpr size_t FBLK_SIZE = 30;
inline constexpr size_t FBLK_OFF_UNK1 = 0;
inline constexpr size_t FBLK_OFF_LAST_BLK = 4;
inline constexpr size_t FBLK_OFF_UNK2 = 8;
inline constexpr size_t FBLK_OFF_INDEX_RL = 12;
inline constexpr size_t FBLK_OFF_UNK3 = 14;
inline constexpr size_t FBLK_OFF_UNK4 = 16;
inline constexpr size_t FBLK_OFF_MAX_N = 18;
inline constexpr size_t FBLK_OFF_UNK5 = 20;
inline constexpr size_t FBLK_OFF_NAME = 22;
static_assert(sizeof(s_fblk) == FBLK_SIZE);
static_assert(offsetof(s_fblk, last_blk) == FBLK_OFF_LAST_BLK);
static_assert(offsetof(s_fblk, index_rl) == FBLK_OFF_INDEX_RL);
static_assert(offsetof(s_fblk, max_n) == FBLK_OFF_MAX_N);
static_assert(offsetof(s_fblk, name) == FBLK_OFF_NAME);

// Start of an entry block: u16 count n, then n + 1 u16 byte offsets within
// the block. ind[0..n-1] locate the entries in ascending key order; ind[n]
// locates the slot whose first four bytes are the block's link (u32 byte
// offset of the next block of the extension chain, 0 at its end).
struct idx_block {
    uint8_t count[2];
    uint8_t ind[IDX_VIEW_OFFSETS][2];
};
inline constexpr size_t IDXB_OFF_COUNT = 0;
inline constexpr size_t IDXB_OFF_IND = 2;
static_assert(sizeof(idx_block) == 2 + 2 * IDX_VIEW_OFFSETS);
static_assert(offsetof(idx_block, ind) == IDXB_OFF_IND);

// One 16-byte index entry. In the link slot, `unused` holds the link.
struct sidx {
    uint8_t unused[4];
    uint8_t Pointer[4];      // u32: record number in the data file, from 1
    char call[IDX_KEY_LEN];  // key: upper-case callsign, blank padded
    char valid;              // byte after the key; NUL in the program's copy
};
inline constexpr size_t SIDX_OFF_UNUSED = 0;
inline constexpr size_t SIDX_OFF_POINTER = 4;
inline constexpr size_t SIDX_OFF_CALL = 8;
inline constexpr size_t SIDX_OFF_VALID = 15;
static_assert(sizeof(sidx) == IDX_ENTRY_SIZE);
static_assert(offsetof(sidx, Pointer) == SIDX_OFF_POINTER);
static_assert(offsetof(sidx, call) == SIDX_OFF_CALL);
static_assert(offsetof(sidx, valid) == SIDX_OFF_VALID);

// ---------------------------------------------------------------------------
// Data file: a dBASE III table. Only the 32-byte header and the records are
// read. Record r (from 1) starts at l_hdr + (r - 1) * l_rec.
struct sdb_head {
    uint8_t ver;
    uint8_t udate[3];
    uint8_t no_records[4];  // u32
    uint8_t l_hdr[2];       // u16: byte offset of record 1
    uint8_t l_rec[2];       // u16: record length
    uint8_t res[20];
};
inline constexpr size_t DBH_SIZE = 32;
inline constexpr size_t DBH_OFF_VER = 0;
inline constexpr size_t DBH_OFF_UDATE = 1;
inline constexpr size_t DBH_OFF_NO_RECORDS = 4;
inline constexpr size_t DBH_OFF_L_HDR = 8;
inline constexpr size_t DBH_OFF_L_REC = 10;
inline constexpr size_t DBH_OFF_RES = 12;
// The language driver byte among the reserved ones: the code page the text
// fields are in (01h: code page 437, the PC character set).
inline constexpr size_t DBH_OFF_LANG = 29;
inline constexpr uint8_t DBH_LANG_CP437 = 0x01;
static_assert(sizeof(sdb_head) == DBH_SIZE);
static_assert(offsetof(sdb_head, l_hdr) == DBH_OFF_L_HDR);
static_assert(offsetof(sdb_head, l_rec) == DBH_OFF_L_REC);

// The fixed-width, blank-padded fields of a record, bytes 1 to 130 (byte 0 is
// the deletion mark: blank, or 2Ah when deleted).
struct s_rawcalldat {
    char Call[8];
    char LastName[20];
    char Suffix[4];
    char FirstName[11];
    char Initial[1];
    char ExpDate[5];
    char BirDate[5];
    char Addr1[20];
    char Addr2[15];
    char City[20];
    char State[2];
    char Zip[10];
    char LClass[1];
    char OldC[8];
};
inline constexpr size_t RAW_SIZE = 130;
inline constexpr size_t DB_MIN_RECORD_LEN = 1 + RAW_SIZE;  // deletion mark + fields
static_assert(sizeof(s_rawcalldat) == RAW_SIZE);
static_assert(offsetof(s_rawcalldat, LastName) == 8);
static_assert(offsetof(s_rawcalldat, Addr1) == 54);
static_assert(offsetof(s_rawcalldat, OldC) == 122);

// The dBASE field descriptors in record order. After the 32-byte header
// come one 32-byte descriptor per field (name NUL-padded in bytes 0 to 10,
// type at 11, width at 16) and the terminator 0Dh.
struct lkp_field_desc {
    char name[11];  // dBASE field name (upper case, at most 10 characters)
    uint8_t width;  // bytes in the record
};
inline constexpr lkp_field_desc LKP_FIELDS[14] = {
    {"CALL", 8},   {"LASTNAME", 20}, {"SUFFIX", 4}, {"FIRSTNAME", 11}, {"INITIAL", 1}, {"EXPDATE", 5}, {"BIRDATE", 5},
    {"ADDR1", 20}, {"ADDR2", 15},    {"CITY", 20},  {"STATE", 2},      {"ZIP", 10},    {"LCLASS", 1},  {"OLDCALL", 8},
};
constexpr size_t lkp_fields_width()
{
    size_t w = 0;
    for (const auto& f : LKP_FIELDS) w += f.width;
    return w;
}
static_assert(lkp_fields_width() == RAW_SIZE);
inline constexpr size_t DBF_DESC_SIZE = 32;
inline constexpr size_t DBF_DESC_OFF_TYPE = 11;
inline constexpr size_t DBF_DESC_OFF_WIDTH = 16;
inline constexpr uint8_t DBF_DESC_END = 0x0D;
// The whole header of the callsign table: 481 bytes, record 1 right after.
inline constexpr size_t DB_HEADER_LEN = DBH_SIZE + DBF_DESC_SIZE * 14 + 1;
static_assert(DB_HEADER_LEN == 481);

// ---------------------------------------------------------------------------
// The lookup result: 143 bytes, every field a NUL-terminated text of at most
// its width minus one characters. Delivered in the first 143 bytes of the
// 256-byte result buffer.
struct s_calldat {
    char Call[9];
    char LastName[21];
    char Suffix[5];
    char FirstName[12];
    char Initial[2];
    char ExpDate[6];
    char BirDate[6];
    char Addr[36];
    char City[21];
    char State[3];
    char Zip[11];
    char LClass[2];
    char OldC[9];
};
inline constexpr size_t CALLDAT_SIZE = 143;
inline constexpr size_t LKP_RESULT_SIZE = 256;  // the whole result buffer
static_assert(sizeof(s_calldat) == CALLDAT_SIZE);
static_assert(offsetof(s_calldat, LastName) == 9);
static_assert(offsetof(s_calldat, Suffix) == 30);
static_assert(offsetof(s_calldat, FirstName) == 35);
static_assert(offsetof(s_calldat, Initial) == 47);
static_assert(offsetof(s_calldat, ExpDate) == 49);
static_assert(offsetof(s_calldat, BirDate) == 55);
static_assert(offsetof(s_calldat, Addr) == 61);
static_assert(offsetof(s_calldat, City) == 97);
static_assert(offsetof(s_calldat, State) == 118);
static_assert(offsetof(s_calldat, Zip) == 121);
static_assert(offsetof(s_calldat, LClass) == 132);
static_assert(offsetof(s_calldat, OldC) == 134);
