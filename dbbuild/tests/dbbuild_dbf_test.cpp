// dbbuild_dbf_test.cpp: the written callsign.dat is a genuine dBASE III
// table: its header and record bytes, and real dBASE readers (python3-dbfread,
// the strict python3-dbf, dbview) reading every field back.
#include <cstring>

#include "dbbuild/tests/dbbuild_test_util.h"

namespace {

struct Row {
    const char* csv;     // the input row
    const char* stored;  // the 14 fields as stored, '|' between them
    bool deleted;
};

const Row ROWS[] = {
    {"K1ABC,PEMBERTON,JR,ALOYSIUS,Q,06/30/2031,1950-01-31,12 ELM ST,APT 4,SPRINGDALE,OH,123456789,E,WN1ABC,",
     "K1ABC|PEMBERTON|JR|ALOYSIUS|Q|06/31|01/50|12 ELM ST|APT 4|SPRINGDALE|OH|12345-6789|E|WN1ABC", false},
    {"WA2XYZ,\"O'MALLEY, III\",,BRIDGET,,,,,PO BOX 9,MILLBROOK,NY,12545,G,,",
     "WA2XYZ|O'MALLEY, III||BRIDGET|||||PO BOX 9|MILLBROOK|NY|12545|G|", false},
    {"3DA0XYZ,LOCKHART,,LEOPOLD,Z,2029-09-16,,12345 NORTHWESTERNMO,BUILDING 7 APTX,MBABANE,,H100,A,,*",
     "3DA0XYZ|LOCKHART||LEOPOLD|Z|09/29||12345 NORTHWESTERNMO|BUILDING 7 APTX|MBABANE||H100|A|", true},
    {"AA4B,QUIMBY,,ROSALIND,,12/34,,7 OAK AVE,,FAIRVIEW,TN,37062,T,K4QQQ,",
     "AA4B|QUIMBY||ROSALIND||12/34||7 OAK AVE||FAIRVIEW|TN|37062|T|K4QQQ", false},
    // Accented letters in code page 437, and two it lacks (stored as ?).
    {"K5ACC,M\xC3\x9CLLER,,JOS\xC3\x89,,,,1 CA\xC3\x91ON RD,,ESPA\xC3\x91OLA,NM,87532,E,,",
     "K5ACC|M\xC3\x9CLLER||JOS\xC3\x89||||1 CA\xC3\x91ON RD||ESPA\xC3\x91OLA|NM|87532|E|", false},
    {"SP2LUK,WI\xC5\x9ANIEWSKI,,\xC3\x81GOTA,,,,,,,,,E,,", "SP2LUK|WI?NIEWSKI||?GOTA|||||||||E|", false},
};

struct DbfFixture : ::testing::Test {
    ScratchDir dir;
    std::string table;
    void SetUp() override
    {
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);  // 2026-01-01
        std::string csv = CSV_HEADER;
        for (const auto& r : ROWS) csv += std::string(r.csv) + "\n";
        dbb_diag d;
        ASSERT_EQ(build_from_csv(dir.path, csv, d), DBB_OK) << (d.messages.empty() ? "" : d.messages[0]);
        unsetenv("SOURCE_DATE_EPOCH");
        table = dir / "callsign.dat";
    }
    // Expected reader output: one line per record, "D|" or " |" then the fields.
    std::string expected(bool with_deleted_mark) const
    {
        std::string s;
        for (const auto& r : ROWS)
            s += std::string(with_deleted_mark ? (r.deleted ? "D|" : " |") : "") + r.stored + "\n";
        return s;
    }
};

TEST_F(DbfFixture, HeaderAndRecordBytes)
{
    std::string t = read_all(table);
    const size_t n = sizeof ROWS / sizeof ROWS[0];
    ASSERT_EQ(t.size(), 481 + 131 * n + 1);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(t.data());
    EXPECT_EQ(b[0], 0x03);
    EXPECT_EQ(b[1], 126);  // 2026 - 1900
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(get_le32(b + 4), n);
    EXPECT_EQ(get_le16(b + 8), 481);
    EXPECT_EQ(get_le16(b + 10), 131);
    // Reserved bytes zero, but for the language driver: code page 437.
    for (int i = 12; i < 32; ++i) EXPECT_EQ(b[i], i == 29 ? 0x01 : 0) << "reserved byte " << i;
    size_t width = 0;
    for (int f = 0; f < DBB_NFIELDS; ++f) {
        const uint8_t* fd = b + 32 + 32 * f;
        char name[12] = {};
        std::memcpy(name, fd, 11);
        EXPECT_STREQ(name, LKP_FIELDS[f].name);
        EXPECT_EQ(fd[11], 'C') << name;
        EXPECT_EQ(fd[16], LKP_FIELDS[f].width) << name;
        EXPECT_EQ(fd[17], 0) << name;
        width += fd[16];
    }
    EXPECT_EQ(1 + width, 131u);
    EXPECT_EQ(b[480], 0x0D);
    EXPECT_EQ(b[t.size() - 1], 0x1A);
    // Record 3 (deleted, 7-character call, both address lines full).
    std::string r3 = t.substr(481 + 2 * 131, 131);
    EXPECT_EQ(r3[0], '*');
    EXPECT_EQ(r3.substr(1, 8), "3DA0XYZ ");
    EXPECT_EQ(r3.substr(55, 20), "12345 NORTHWESTERNMO");
    EXPECT_EQ(r3.substr(75, 15), "BUILDING 7 APTX");
    // Record 2: empty first address line is all blanks; no byte is NUL.
    std::string r2 = t.substr(481 + 131, 131);
    EXPECT_EQ(r2[0], ' ');
    EXPECT_EQ(r2.substr(55, 20), std::string(20, ' '));
    EXPECT_EQ(r2.find('\0'), std::string::npos);
}

TEST_F(DbfFixture, DbfreadReadsEveryField)
{
    if (!file_exists("/usr/bin/python3"))
        GTEST_SKIP() << "/usr/bin/python3 missing";
    if (run_program({"/usr/bin/python3", "-c", "import dbfread"}).status != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";
    std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], load=True)\n"
        "assert t.header.dbversion == 3, t.header.dbversion\n"
        "assert t.encoding == 'cp437', t.encoding\n"
        "sys.stdout.reconfigure(encoding='utf-8')\n"
        "assert str(t.date) == '2026-01-01', t.date\n"
        "rows = [(' |', r) for r in t.records] + [('D|', r) for r in t.deleted]\n"
        "for mark, r in rows:\n"
        "    print(mark + '|'.join(r[f] for f in t.field_names))\n";
    write_text(dir / "read.py", script);
    ProgramRun r = run_program({"/usr/bin/python3", dir / "read.py", table});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string& out = r.out;
    // dbfread lists the live records first, then the deleted ones.
    std::string want;
    for (bool del : {false, true})
        for (const auto& r : ROWS)
            if (r.deleted == del)
                want += std::string(del ? "D|" : " |") + r.stored + "\n";
    EXPECT_EQ(out, want);
}

TEST_F(DbfFixture, StrictDbfReadsEveryField)
{
    if (run_program({"/usr/bin/python3", "-c", "import dbf"}).status != 0)
        GTEST_SKIP() << "python3-dbf is not installed";
    // The strict reader wants the .dbf suffix.
    ASSERT_TRUE(write_file(dir / "copy.dbf", read_file(table)));
    std::string script =
        "import sys, dbf\n"
        "t = dbf.Table(sys.argv[1])\n"
        "t.open(dbf.READ_ONLY)\n"
        "assert t.record_length == 131, t.record_length\n"
        "assert t.codepage.name == 'cp437', t.codepage\n"
        "sys.stdout.reconfigure(encoding='utf-8')\n"
        "for r in t:\n"
        "    mark = 'D|' if dbf.is_deleted(r) else ' |'\n"
        "    print(mark + '|'.join(r[f].rstrip() for f in t.field_names))\n"
        "t.close()\n";
    write_text(dir / "read.py", script);
    ProgramRun r = run_program({"/usr/bin/python3", dir / "read.py", dir / "copy.dbf"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, expected(true));
}

TEST_F(DbfFixture, DbviewReadsEveryField)
{
    if (!file_exists("/usr/bin/dbview"))
        GTEST_SKIP() << "dbview is not installed";
    ProgramRun r = run_program({"/usr/bin/dbview", "-b", "-t", "-D", "-d", "|", table});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string out = r.out;
    // With -D dbview shows the deletion mark as a first column; it ends every
    // line with the delimiter. It shows the stored bytes as they are.
    std::string want;
    for (const auto& r : ROWS) want += std::string(r.deleted ? "*|" : " |") + dbb_to_cp437(r.stored, nullptr) + "|\n";
    EXPECT_EQ(out, want);
    r = run_program({"/usr/bin/dbview", "-i", "-o", table});
    ASSERT_EQ(r.status, 0) << r.err;
    out = r.out;
    EXPECT_NE(out.find("Number of recs: 6"), std::string::npos) << out;
    EXPECT_NE(out.find("Header length : 481"), std::string::npos) << out;
    EXPECT_NE(out.find("Record length : 131"), std::string::npos) << out;
}

}  // namespace
