// lookup_data_test.cpp: the data record read and its conversion into the
// 143-byte result, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lookup/lookup_data.h"
#include "dosfile/dosfile.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"
#include "lookup/tests/lookup_fixture.h"

namespace {

using namespace lookup;

// convert skips byte 0, the deletion mark, by passing raw.data() + 1. It fills d with 0x55 first,
// so any byte that lkp_convert leaves unwritten shows up as 0x55 in the returned copy.
fx::Bytes convert(const fx::Record& r)
{
    fx::Bytes raw = fx::record_bytes(r);
    s_calldat d;
    std::memset(&d, 0x55, sizeof d);  // every byte must be written
    lkp_convert(raw.data() + 1, &d);
    const auto* p = reinterpret_cast<const uint8_t*>(&d);
    return fx::Bytes(p, p + sizeof d);
}

// addr_of returns the 36 bytes of the Addr field, located with offsetof, taken from the converted
// result.
std::string addr_of(const fx::Record& r)
{
    fx::Bytes b = convert(r);
    return std::string(reinterpret_cast<const char*>(&b[offsetof(s_calldat, Addr)]), 36);
}

// The two lines are joined as trimmed first line, one blank, then the second line, with trailing
// blanks dropped and zeros filling the rest. For "both full", 20 + 1 + 15 = 36 characters do not
// fit before the final NUL, so the last D is cut. For an empty first line the separating blank
// still leads the result.
TEST(LookupConvert, JoinsTheAddressLines)
{
    struct Case {
        const char* what;
        std::string a1, a2;
        std::string want;  // the 36 bytes of Addr
    } cases[] = {
        {"both short", "12 MAIN ST", "APT 5", std::string("12 MAIN ST APT 5") + std::string(20, '\0')},
        {"empty first line", "", "PO BOX 9", std::string(" PO BOX 9") + std::string(27, '\0')},
        {"empty second line", "12 MAIN ST", "", std::string("12 MAIN ST") + std::string(26, '\0')},
        {"both empty", "", "", std::string(36, '\0')},
        {"both full", "AAAAAAAAAABBBBBBBBBB", "CCCCCCCCCCDDDDD",
         std::string("AAAAAAAAAABBBBBBBBBB CCCCCCCCCCDDDD") + '\0'},
        {"inner blanks kept", "1  OAK", " B", std::string("1  OAK  B") + std::string(27, '\0')},
    };
    for (const auto& c : cases) {
        fx::Record r;
        r.addr1 = c.a1;
        r.addr2 = c.a2;
        EXPECT_EQ(addr_of(r), c.want) << c.what;
    }
}

// Each text field keeps its raw width plus one byte. A NUL goes after the trimmed text, and the
// padding blanks stay between it and the final NUL. Call takes bytes 0..8 and Last takes bytes
// 9..29, and the 8-character Oldc at 134 fills its field up to byte 142.
TEST(LookupConvert, LeavesTheFieldPaddingAfterTheTerminator)
{
    fx::Record r;
    r.call = "W1AW";
    r.last = "HIRAM";
    r.initial = "";
    r.oldc = "K1ABCDEF";
    fx::Bytes b = convert(r);
    // Call: 8 raw bytes, NUL at 4, the padding blanks stay, NUL at 8.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0]), 9), std::string("W1AW\0   \0", 9));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[9]), 21),
              std::string("HIRAM") + '\0' + std::string(14, ' ') + '\0');
    EXPECT_EQ(b[offsetof(s_calldat, Initial)], 0);
    EXPECT_EQ(b[offsetof(s_calldat, Initial) + 1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[134]), 9), std::string("K1ABCDEF\0", 9));
    EXPECT_EQ(b, fx::expected_result(r));
}

// read writes the bytes to file d and asks lkp_read_record for the given record number and
// callsign. It returns the message code, and the record itself lands in the globals Des and Src.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override { lookup_reset(); }
    void TearDown() override { lookup_reset(); }
    int read(const fx::Bytes& data, uint32_t pointer, const char* call)
    {
        fx::write_file(dir.file("d"), data);
        int fh = dos_open(dir.file("d").c_str());
        EXPECT_GE(fh, 0);
        int msg = lkp_read_record(fh, pointer, call);
        dos_close(fh);
        return msg;
    }
    ScratchDir dir;
};

// Record numbers count from 1, and a deleted record ('*') reads like any other. Record 3 is also
// accepted when the callsign given is its Oldc, K3OLD.
TEST_F(RecordTest, ReadsRecordsByNumberFromOne)
{
    std::vector<fx::Record> recs(3);
    recs[0].call = "AA1A";
    recs[1].call = "BB2B";
    recs[2].call = "CC3C";
    recs[2].mark = '*';  // deleted records are delivered like the others
    recs[2].oldc = "K3OLD";
    fx::Bytes data = fx::data_file(recs);
    for (uint32_t r = 1; r <= 3; ++r) {
        ASSERT_EQ(read(data, r, recs[r - 1].call.c_str()), LKP_MSG_NONE) << "record " << r;
        EXPECT_STREQ(Des.Call, recs[r - 1].call.c_str());
    }
    // An index may still list the licensee's previous callsign.
    Des = {};
    ASSERT_EQ(read(data, 3, "K3OLD"), LKP_MSG_NONE);
    EXPECT_STREQ(Des.Call, "CC3C");
}

// Damage that would deliver the wrong bytes as a record fails the read, and
// nothing of the record reaches the result.
TEST_F(RecordTest, DamagedDataFilesFailTheRead)
{
    std::vector<fx::Record> recs(2);
    recs[0].call = "AA1A";
    recs[1].call = "BB2B";
    recs[1].oldc = "BB2BOLD";
    fx::Bytes good = fx::data_file(recs);
    auto patched = [&](size_t at, uint8_t v) {
        fx::Bytes b = good;
        b[at] = v;
        return b;
    };
    // The file still holds both records, but the header counts one, so record 2 must be refused
    // even though its bytes are present.
    fx::Bytes counted_one = good;
    put_le32(&counted_one[DBH_OFF_NO_RECORDS], 1);
    struct Case {
        const char* what;
        fx::Bytes bytes;
        uint32_t pointer;
        const char* call;
    } cases[] = {
        {"no header", fx::Bytes(31, 3), 1, "AA1A"},
        {"header cut inside the field list", fx::Bytes(good.begin(), good.begin() + 480), 1, "AA1A"},
        {"record past the end", good, 3, "AA1A"},
        {"record number far past the end", good, 0x7FFFFFFF, "AA1A"},
        {"record number whose offset would wrap in 32 bits", good, 0x01F4465B, "AA1A"},
        {"record number 0", good, 0, "AA1A"},
        {"record number above the header's count", counted_one, 2, "BB2B"},
        {"record cut short", fx::Bytes(good.begin(), good.end() - 40), 2, "BB2B"},
        {"header length raised by one", patched(DBH_OFF_L_HDR, 0xE2), 1, "AA1A"},
        {"header length 600", fx::data_file(recs, 600, 131), 1, "AA1A"},
        {"record length 140", fx::data_file(recs, 0, 140), 1, "AA1A"},
        {"record length 130", fx::data_file(recs, 0, 130), 1, "AA1A"},
        {"record length 1", fx::data_file(recs, 0, 1), 1, "AA1A"},
        {"a field renamed", patched(DBH_SIZE + 32 * 3, 'G'), 1, "AA1A"},
        {"a field widened", patched(DBH_SIZE + 32 * 1 + DBF_DESC_OFF_WIDTH, 21), 1, "AA1A"},
        {"a field of another type", patched(DBH_SIZE + 32 * 13 + DBF_DESC_OFF_TYPE, 'N'), 1, "AA1A"},
        {"no terminator", patched(DB_HEADER_LEN - 1, 0x20), 1, "AA1A"},
        {"another licensee's record", good, 2, "AA1A"},
        {"a callsign that only begins the record's", good, 2, "BB2"},
        {"a callsign longer than the record's", good, 1, "AA1AB"},
    };
    // The last three cases show the callsign must match the record exactly: neither a prefix
    // ("BB2") nor a longer call ("AA1AB") is accepted.
    for (const auto& c : cases) {
        Des = {};
        std::memset(Src, 0x55, sizeof Src);
        EXPECT_EQ(read(c.bytes, c.pointer, c.call), LKP_MSG_DATA_READ) << c.what;
        EXPECT_STREQ(Des.Call, "") << c.what;
        EXPECT_EQ(Src[0], 0x55) << c.what;
    }
}

// Field descriptor n starts at DBH_SIZE + 32 * n, and byte 4 lies inside its name. A name mismatch
// reports LKP_TABLE_FIELD and writes the descriptor's index to *field. Length and terminator
// failures are checked here with a null field pointer.
TEST(LookupTable, ChecksTheHeaderAgainstTheCallsignTable)
{
    fx::Bytes good = fx::data_file({});
    int field = -1;
    EXPECT_EQ(lkp_table_check(good.data(), &field), LKP_TABLE_OK);
    fx::Bytes b = good;
    b[DBH_SIZE + 32 * 7 + 4] = '2';  // ADDR1 -> ADDR2
    EXPECT_EQ(lkp_table_check(b.data(), &field), LKP_TABLE_FIELD);
    EXPECT_EQ(field, 7);
    b = good;
    b[DBH_SIZE + 32 * 0 + 4] = 'S';  // CALL -> CALLS
    EXPECT_EQ(lkp_table_check(b.data(), &field), LKP_TABLE_FIELD);
    EXPECT_EQ(field, 0);
    b = good;
    b[DBH_OFF_L_REC] = 132;
    EXPECT_EQ(lkp_table_check(b.data(), nullptr), LKP_TABLE_LENGTHS);
    b = good;
    // The last header byte is the 0x0D terminator written by data_file; zeroing it gives
    // LKP_TABLE_END.
    b[DB_HEADER_LEN - 1] = 0;
    EXPECT_EQ(lkp_table_check(b.data(), nullptr), LKP_TABLE_END);
    // Bytes the check leaves alone: version, date, count, reserved, and what
    // follows a field name's NUL.
    b = good;
    for (size_t i : {size_t(0), size_t(2), size_t(5), size_t(DBH_OFF_LANG), size_t(DBH_SIZE + 32 * 2 + 9)}) b[i] = 0x7E;
    EXPECT_EQ(lkp_table_check(b.data(), nullptr), LKP_TABLE_OK);
}

}  // namespace
