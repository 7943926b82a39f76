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

fx::Bytes convert(const fx::Record& r) {
    fx::Bytes raw = fx::record_bytes(r);
    s_calldat d;
    std::memset(&d, 0x55, sizeof d);  // every byte must be written
    lkp_convert(raw.data() + 1, &d);
    const auto* p = reinterpret_cast<const uint8_t*>(&d);
    return fx::Bytes(p, p + sizeof d);
}

std::string addr_of(const fx::Record& r) {
    fx::Bytes b = convert(r);
    return std::string(reinterpret_cast<const char*>(&b[offsetof(s_calldat, Addr)]), 36);
}

TEST(LookupConvert, JoinsTheAddressLines) {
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

TEST(LookupConvert, LeavesTheFieldPaddingAfterTheTerminator) {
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

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override { lookup_reset(); }
    void TearDown() override { lookup_reset(); }
    int read(const fx::Bytes& data, uint32_t pointer) {
        fx::write_file(dir.file("d"), data);
        int fh = dos_open(dir.file("d").c_str());
        EXPECT_GE(fh, 0);
        int msg = lkp_read_record(fh, pointer);
        dos_close(fh);
        return msg;
    }
    fx::TempDir dir;
};

TEST_F(RecordTest, ReadsRecordsByNumberFromOne) {
    std::vector<fx::Record> recs(3);
    recs[0].call = "AA1A";
    recs[1].call = "BB2B";
    recs[2].call = "CC3C";
    recs[2].mark = '*';  // deleted records are delivered like the others
    for (uint16_t l_rec : {uint16_t(131), uint16_t(140)}) {
        fx::Bytes data = fx::data_file(recs, 0, l_rec);
        for (uint32_t r = 1; r <= 3; ++r) {
            ASSERT_EQ(read(data, r), LKP_MSG_NONE) << "record " << r << ", length " << l_rec;
            EXPECT_STREQ(Des.Call, recs[r - 1].call.c_str());
        }
    }
    // Record 1 sits at l_hdr, whatever the header says that is.
    fx::Bytes data = fx::data_file(recs, 600, 131);
    ASSERT_EQ(read(data, 1), LKP_MSG_NONE);
    EXPECT_STREQ(Des.Call, "AA1A");
}

TEST_F(RecordTest, DamagedDataFilesFailTheRead) {
    std::vector<fx::Record> recs(2);
    recs[0].call = "AA1A";
    recs[1].call = "BB2B";
    fx::Bytes good = fx::data_file(recs);
    struct Case {
        const char* what;
        fx::Bytes bytes;
        uint32_t pointer;
    } cases[] = {
        {"no header", fx::Bytes(31, 3), 1},
        {"record past the end", good, 3},
        {"record number far past the end", good, 0x7FFFFFFF},
        {"record number whose offset would wrap in 32 bits", good, 0x01F4465B},
        {"record number 0", good, 0},
        {"record cut short", fx::Bytes(good.begin(), good.end() - 40), 2},
        {"record length 130", fx::data_file(recs, 0, 130), 1},
        {"record length 0", fx::data_file(recs, 0, 1), 1},
    };
    for (const auto& c : cases) {
        Des = {};
        EXPECT_EQ(read(c.bytes, c.pointer), LKP_MSG_DATA_READ) << c.what;
        EXPECT_STREQ(Des.Call, "") << c.what;
    }
}

}  // namespace
