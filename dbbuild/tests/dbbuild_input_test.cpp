// dbbuild_input_test.cpp: the CSV reader and the licence-data reader: field
// normal forms, bad rows reported with file:line and skipped, duplicates,
// status filtering and the newest grant per callsign.
#include <map>

#include "dbbuild/tests/dbbuild_test_util.h"

namespace {

// dbb_norm_call upper-cases and trims surrounding blanks, accepts A-Z, 0-9 and '/', and rejects
// anything empty, longer than the limit, or holding a blank, '-' or a non-ASCII byte; on rejection
// it returns -1 and sets err.
TEST(DbbuildNormalForms, Callsigns)
{
    struct Case {
        const char* in;
        int rc;
        const char* out;
    } cases[] = {
        {"w1aw", 0, "W1AW"},
        {"  k1abc ", 0, "K1ABC"},
        {"3DA0XYZ", 0, "3DA0XYZ"},
        {"KH6/W1A", 0, "KH6/W1A"},
        {"", -1, ""},
        {"AB1CDEFG", -1, ""},
        {"W1 AW", -1, ""},
        {"W1-AW", -1, ""},
        {"\xc3\xa9"
         "1A",
         -1, ""},
    };
    for (const auto& c : cases) {
        std::string out, err;
        // The limit is 7: "KH6/W1A" is exactly 7 and passes, "AB1CDEFG" is 8 and fails.
        EXPECT_EQ(dbb_norm_call(c.in, 7, out, err), c.rc) << "input: [" << c.in << "]";
        if (c.rc == 0) {
            EXPECT_EQ(out, c.out) << "input: [" << c.in << "]";
        } else {
            EXPECT_FALSE(err.empty()) << "input: [" << c.in << "]";
        }
    }
}

// Dates come in as MM/DD/YYYY, YYYY-MM-DD or MM/YY and leave as MM/YY; empty stays empty. Leap
// days are checked against the year: 2024 has 02/29, 2023 does not, nor does 1900, a century year
// not divisible by 400. Months 00 and 13 and a one-digit month fail.
TEST(DbbuildNormalForms, DatesAndZip)
{
    struct Case {
        const char* in;
        int rc;
        const char* out;
    } cases[] = {
        {"", 0, ""},
        {"06/30/2031", 0, "06/31"},
        {"2031-06-30", 0, "06/31"},
        {"12/99", 0, "12/99"},
        {"02/29/2024", 0, "02/24"},
        {"02/29/2023", -1, ""},
        {"13/01/2030", -1, ""},
        {"2030-00-10", -1, ""},
        {"00/30", -1, ""},
        {"6/30/2031", -1, ""},
        {"tomorrow", -1, ""},
        {"1900-02-29", -1, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(dbb_norm_date(c.in, out), c.rc) << "input: [" << c.in << "]";
        if (c.rc == 0) {
            EXPECT_EQ(out, c.out) << "input: [" << c.in << "]";
        }
    }
    // Nine digits get a hyphen after the fifth; blanks are trimmed; anything not nine digits, such
    // as H100, is kept as given.
    EXPECT_EQ(dbb_norm_zip("123456789"), "12345-6789");
    EXPECT_EQ(dbb_norm_zip(" 12345 "), "12345");
    EXPECT_EQ(dbb_norm_zip("H100"), "H100");
}

TEST(DbbuildCsv, SplitsQuotedFieldsAndLineEnds)
{
    std::string text = "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",x\nlast,row";
    size_t pos = 0;
    uint32_t line = 1;
    dbb_csv_row row;
    // dbb_csv_next returns 1 per row, 0 at the end of the text and -1 for a quote never closed;
    // row.line is the line the row starts on, which is why the third row reports 4, not 3.
    ASSERT_EQ(dbb_csv_next(text, pos, line, row), 1);
    EXPECT_EQ(row.line, 1u);
    EXPECT_EQ(row.fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    ASSERT_EQ(dbb_csv_next(text, pos, line, row), 1);
    EXPECT_EQ(row.line, 2u);
    EXPECT_EQ(row.fields, (std::vector<std::string>{"two\nlines", "x"}));
    ASSERT_EQ(dbb_csv_next(text, pos, line, row), 1);
    EXPECT_EQ(row.line, 4u);
    EXPECT_EQ(row.fields, (std::vector<std::string>{"last", "row"}));
    EXPECT_EQ(dbb_csv_next(text, pos, line, row), 0);

    std::string open = "a,\"never closed\nmore";
    pos = 0;
    line = 1;
    EXPECT_EQ(dbb_csv_next(open, pos, line, row), -1);
}

TEST(DbbuildCsv, BadRowsAreReportedWithFileAndLineAndSkipped)
{
    ScratchDir dir;
    std::string path = dir / "in.csv";
    struct Case {
        const char* row;
        const char* why;
    } bad[] = {
        {"W1AW,TOOLONGLASTNAMEXXXXXXXXX,,A,,,,,,,,,,,", "LASTNAME"},
        {"ABCDEFGH,X,,A,,,,,,,,,,,", "longer than 7"},
        {",X,,A,,,,,,,,,,,", "empty callsign"},
        {"K2AB,X,,A,,31/12/2030,,,,,,,,,", "EXPDATE"},
        {"K2AC,X,,A,,,1990-02-30,,,,,,,,", "BIRDATE"},
        {"K2AD,X,,A,,,,,,,,,,,yes", "DELETED"},
        {"K2AE,X,,A", "expected 15 fields, found 4"},
        {"K2AF,X\x01,,A,,,,,,,,,,,", "control character"},
        {"K2AG,X,,A,,,,,,,,,,W1 BAD,", "OLDCALL"},
    };
    std::string csv = CSV_HEADER;
    csv += "K1OK,GOOD,,ONE,,,,,,,,,,,\n";                        // line 2
    for (const auto& c : bad) csv += std::string(c.row) + "\n";  // lines 3..
    csv += "\n";                                                 // blank lines are not rows
    // Duplicates are found after normalising, so k1ok collides with K1OK; the first row wins and
    // the later one is reported.
    csv += "k1ok,AGAIN,,TWO,,,,,,,,,,,\n";                       // duplicate of line 2
    csv += "K9LAST,GOOD,,THREE,,,,,,,,,,,\n";
    write_text(path, csv);
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_csv(path, in, d), DBB_OK);
    ASSERT_EQ(in.records.size(), 2u);
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_CALL), "K1OK");
    EXPECT_EQ(dbb_get_field(in.records[1], DBB_F_CALL), "K9LAST");
    const size_t nbad = sizeof bad / sizeof bad[0];
    // bad_rows counts the nine bad rows and the duplicate; the messages come in file order, so the
    // duplicate's message is last.
    EXPECT_EQ(d.bad_rows, nbad + 1);
    ASSERT_EQ(d.messages.size(), nbad + 1);
    for (size_t i = 0; i < nbad; ++i) {
        std::string want = path + ":" + std::to_string(3 + i) + ": ";
        EXPECT_EQ(d.messages[i].rfind(want, 0), 0u) << bad[i].row << "\n  got: " << d.messages[i];
        EXPECT_NE(d.messages[i].find(bad[i].why), std::string::npos) << bad[i].row << "\n  got: " << d.messages[i];
    }
    std::string dup = d.messages[nbad];
    EXPECT_EQ(dup.rfind(path + ":" + std::to_string(4 + nbad) + ": callsign K1OK already given at " + path + ":2", 0),
              0u)
        << dup;
}

TEST(DbbuildCsv, FieldsAreStoredInTheirNormalForm)
{
    ScratchDir dir;
    std::string path = dir / "in.csv";
    // Columns in another order and case, some missing; a byte-order mark.
    write_text(path,
               "\xEF\xBB\xBF"
               "zip,Call,state,expdate,DELETED,lclass\n"
               "123456789, wa2xyz ,oh,2030-07-04,*,e\n");
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_csv(path, in, d), DBB_OK) << (d.messages.empty() ? "" : d.messages[0]);
    ASSERT_EQ(in.records.size(), 1u);
    const dbb_record& r = in.records[0];
    // A DELETED value of * sets the record's first byte, its deletion mark.
    EXPECT_EQ(r.raw[0], DBB_DELETED);
    EXPECT_EQ(dbb_get_field(r, DBB_F_CALL), "WA2XYZ");
    EXPECT_EQ(dbb_get_field(r, DBB_F_ZIP), "12345-6789");
    EXPECT_EQ(dbb_get_field(r, DBB_F_STATE), "OH");
    EXPECT_EQ(dbb_get_field(r, DBB_F_EXPDATE), "07/30");
    EXPECT_EQ(dbb_get_field(r, DBB_F_LCLASS), "E");
    EXPECT_EQ(dbb_get_field(r, DBB_F_LASTNAME), "");
    // The callsign is stored right after the deletion byte, padded with blanks to 8 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.raw) + 1, 8), "WA2XYZ  ");
}

TEST(DbbuildCsv, UnusableFilesFailAsAWhole)
{
    ScratchDir dir;
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "no header row"},
        {"CALL,NAME\nK1A,X\n", "unknown column \"NAME\""},
        {"LASTNAME,CITY\nX,Y\n", "no CALL column"},
        {"CALL,call\nK1A,K1B\n", "given twice"},
    };
    for (const auto& c : cases) {
        std::string path = dir / "in.csv";
        write_text(path, c.text);
        dbb_input in;
        dbb_diag d;
        EXPECT_EQ(dbb_read_csv(path, in, d), DBB_ERR_INPUT) << c.text;
        ASSERT_FALSE(d.messages.empty()) << c.text;
        EXPECT_NE(d.messages[0].find(c.why), std::string::npos) << c.text << "\n  got: " << d.messages[0];
    }
    dbb_input in;
    dbb_diag d;
    // A file that cannot be opened fails the same way, with the path in the message.
    EXPECT_EQ(dbb_read_csv(dir / "missing.csv", in, d), DBB_ERR_INPUT);
    EXPECT_NE(d.messages.at(0).find("missing.csv: cannot open"), std::string::npos) << d.messages[0];
}

// --- the US amateur licence data ------------------------------------------

std::string hd(const char* usi, const char* call, const char* status, const char* grant, const char* expires)
{
    // Builds one HD row: USI in field 1, callsign in field 4, status in field 5, then the grant
    // and expiry dates; rows end in CRLF.
    return std::string("HD|") + usi + "|||" + call + "|" + status + "|HA|" + grant + "|" + expires +
           "||||||||||||||||||||||||||||||||||||||||||||||||\r\n";
}
std::string en(const char* usi, const char* call, const char* type, const char* entity, const char* first,
               const char* mi, const char* last, const char* suffix, const char* street, const char* city,
               const char* state, const char* zip, const char* pobox)
{
    // Builds one EN row: entity type in field 5, entity name in 7, first name, initial, last name
    // and suffix in 8 to 11, then street, city, state, zip and PO box in 15 to 19.
    return std::string("EN|") + usi + "|||" + call + "|" + type + "|L00000001|" + entity + "|" + first + "|" + mi +
           "|" + last + "|" + suffix + "||||" + street + "|" + city + "|" + state + "|" + zip + "|" + pobox +
           "||000|0001234567|I||||||\r\n";
}
std::string am(const char* usi, const char* call, const char* cls, const char* previous)
{
    // Builds one AM row with the licence class and a previous callsign; it joins its licence
    // through the USI.
    return std::string("AM|") + usi + "|||" + call + "|" + cls + "|D|6||||||||" + previous + "|T|\r\n";
}

struct FccFixture : ::testing::Test {
    ScratchDir dir;
    void SetUp() override
    {
        // K1OLD has three grants; USI 200 is the newest even though USI 150 is read after it, so
        // the choice does not follow file order.
        write_text(dir / "HD.dat",
                   hd("100", "K1OLD", "A", "01/02/2010", "01/02/2020") +         // line 1: older grant
                       hd("200", "K1OLD", "A", "05/06/2021", "05/06/2031") +     // line 2: newest grant wins
                       hd("300", "W2GONE", "C", "01/01/2015", "01/01/2025") +    // line 3: cancelled
                       hd("400", "N3CLUB", "A", "03/03/2023", "03/03/2033") +    // line 4: club station
                       hd("500", "BAD CALL", "A", "03/03/2023", "03/03/2033") +  // line 5: bad callsign
                       hd("600", "KB4NOEN", "A", "03/03/2023", "03/03/2033") +   // line 6: no EN row
                       "HD|700|short\r\n" +                                      // line 7: too few fields
                       hd("800", "KD5DATE", "A", "03/03/2023", "2033-13-01") +   // line 8: bad date
                       hd("150", "K1OLD", "A", "07/07/2015", "07/07/2025"));     // line 9: older, read last
        write_text(dir / "EN.dat",
                   en("100", "K1OLD", "L", "", "OLDNAME", "", "GONE", "", "1 OLD RD", "X", "MA", "01234", "") +
                       en("200", "K1OLD", "CL", "", "CONTACT", "", "PERSON", "", "9 ELSEWHERE", "Y", "MA", "", "") +
                       en("200", "K1OLD", "L", "", "EDWINA", "q", "PEABODY", "JR", "1234 LONGFELLOW BOULEVARD EAST",
                          "SPRINGFIELD", "ma", "011030001", "77") +
                       en("300", "W2GONE", "L", "", "GONE", "", "AWAY", "", "", "", "", "", "") +
                       en("400", "N3CLUB", "L", "MOUNTAIN VIEW AMATEUR RADIO SOCIETY", "", "", "", "", "", "ALTOONA",
                          "PA", "16601", "55"));
        write_text(dir / "AM.dat",
                   am("200", "K1OLD", "E", "WA1OLD") + am("400", "N3CLUB", "", "") + am("100", "K1OLD", "T", ""));
    }
};

TEST_F(FccFixture, JoinsTheThreeFilesKeepingActiveNewestLicences)
{
    dbb_input in;
    dbb_diag d;
    // false keeps only active licences: W2GONE is cancelled and only counted, while the bad
    // callsign, short row, bad date and missing EN row leave only K1OLD and N3CLUB.
    ASSERT_EQ(dbb_read_fcc(dir.path, false, in, d), DBB_OK);
    ASSERT_EQ(in.records.size(), 2u);
    EXPECT_EQ(in.skipped_inactive, 1u);
    const dbb_record& a = in.records[0];
    EXPECT_EQ(dbb_get_field(a, DBB_F_CALL), "K1OLD");
    EXPECT_EQ(dbb_get_field(a, DBB_F_LASTNAME), "PEABODY");
    EXPECT_EQ(dbb_get_field(a, DBB_F_FIRSTNAME), "EDWINA");
    EXPECT_EQ(dbb_get_field(a, DBB_F_INITIAL), "Q");
    EXPECT_EQ(dbb_get_field(a, DBB_F_SUFFIX), "JR");
    // The expiry 05/06/2031 is stored as MM/YY.
    EXPECT_EQ(dbb_get_field(a, DBB_F_EXPDATE), "05/31");
    // The 30-character street is split at a blank into the two address lines, so the PO box 77 no
    // longer fits and is noted.
    EXPECT_EQ(dbb_get_field(a, DBB_F_ADDR1), "1234 LONGFELLOW");
    EXPECT_EQ(dbb_get_field(a, DBB_F_ADDR2), "BOULEVARD EAST");
    EXPECT_EQ(dbb_get_field(a, DBB_F_CITY), "SPRINGFIELD");
    EXPECT_EQ(dbb_get_field(a, DBB_F_STATE), "MA");
    // Nine-digit zip gets its hyphen; state ma and initial q are upper-cased.
    EXPECT_EQ(dbb_get_field(a, DBB_F_ZIP), "01103-0001");
    EXPECT_EQ(dbb_get_field(a, DBB_F_LCLASS), "E");
    EXPECT_EQ(dbb_get_field(a, DBB_F_OLDCALL), "WA1OLD");
    const dbb_record& c = in.records[1];
    EXPECT_EQ(dbb_get_field(c, DBB_F_CALL), "N3CLUB");
    EXPECT_EQ(dbb_get_field(c, DBB_F_LASTNAME), "MOUNTAIN VIEW AMATEU");  // entity name, cut to 20
    // With no street, the bare box number 55 becomes a PO BOX line of its own.
    EXPECT_EQ(dbb_get_field(c, DBB_F_ADDR1), "PO BOX 55");

    std::string hdp = dir / "HD.dat";
    // The three bad HD rows in file order come first, then the EN address note, then the
    // missing-EN note, which is reported against the HD row.
    std::vector<std::string> want = {
        hdp + ":5: ", hdp + ":7: ", hdp + ":8: ",
        dir / "EN.dat" + ":3: K1OLD: the address does not fit its two lines; left out: PO BOX 77",
        hdp + ":6: no entity (EN) row for KB4NOEN"};
    ASSERT_EQ(d.messages.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(d.messages[i].rfind(want[i], 0), 0u) << "got: " << d.messages[i];
    // Five messages but four bad rows: the address note keeps its record and counts in
    // cut_addresses instead.
    EXPECT_EQ(d.bad_rows, want.size() - 1);
    EXPECT_EQ(in.cut_addresses, 1u);
}

TEST_F(FccFixture, AllStatusesKeepsCancelledLicences)
{
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_fcc(dir.path, true, in, d), DBB_OK);
    // true keeps every status, so nothing is counted as inactive and W2GONE is among the records.
    EXPECT_EQ(in.skipped_inactive, 0u);
    bool gone = false;
    for (const auto& r : in.records) gone = gone || dbb_get_field(r, DBB_F_CALL) == "W2GONE";
    EXPECT_TRUE(gone);
}

// With every status kept, an active licence still wins over a newer
// cancelled or expired one; among licences of one status the newest grant.
TEST(DbbuildFcc, ActiveLicenceWinsOverANewerInactiveOne)
{
    ScratchDir dir;
    // K1ACT: the 2010 active grant beats newer cancelled and expired ones; W2IN: both inactive, so
    // the 2015 grant wins; N3LAST: active 2012 beats cancelled 2015.
    write_text(dir / "HD.dat",
               hd("1", "K1ACT", "A", "01/01/2010", "01/01/2030") + hd("2", "K1ACT", "C", "01/01/2020", "01/01/2030") +
                   hd("3", "K1ACT", "E", "01/01/2021", "01/01/2031") +
                   hd("4", "W2IN", "C", "01/01/2010", "01/01/2020") + hd("5", "W2IN", "E", "01/01/2015", "01/01/2025") +
                   hd("6", "N3LAST", "C", "01/01/2015", "01/01/2025") +
                   hd("7", "N3LAST", "A", "01/01/2012", "01/01/2022"));
    std::string en_rows;
    for (const char* usi : {"1", "2", "3", "4", "5", "6", "7"})
        en_rows += en(usi, "X", "L", "", "USI", "", usi, "", "", "", "", "", "");
    write_text(dir / "EN.dat", en_rows);
    // An empty AM file is accepted.
    write_text(dir / "AM.dat", "");
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_fcc(dir.path, true, in, d), DBB_OK);
    std::map<std::string, std::string> got;
    for (const auto& r : in.records) got[dbb_get_field(r, DBB_F_CALL)] = dbb_get_field(r, DBB_F_LASTNAME);
    EXPECT_EQ(got, (std::map<std::string, std::string>{{"K1ACT", "1"}, {"W2IN", "5"}, {"N3LAST", "7"}}));
}

// One licence per case: street and box onto the two address lines.
TEST(DbbuildFcc, StreetAndBoxOnTheAddressLines)
{
    // The first address line holds 20 characters and the second 15. A bare box number gets a "PO
    // BOX " prefix, while "PO Box", "P.O." or "box" at the start is kept as given. "BOXWOOD 3" is
    // prefixed, and "PO BOX BOXWOOD" (14) fits but " 3" does not. A street too long for one line
    // breaks at its last fitting blank; a word longer than 20 is cut at 20.
    struct Case {
        const char* street;
        const char* pobox;
        const char* a1;
        const char* a2;
        const char* left_out;  // "" when everything fits
    } cases[] = {
        {"12 ELM ST", "", "12 ELM ST", "", ""},
        {"12 ELM ST", "77", "12 ELM ST", "PO BOX 77", ""},
        {"", "77", "PO BOX 77", "", ""},
        {"", "PO Box 77", "PO Box 77", "", ""},
        {"", "P.O. BOX 9", "P.O. BOX 9", "", ""},
        {"12 ELM ST", "box 12", "12 ELM ST", "box 12", ""},
        {"12 ELM ST", "BOXWOOD 3", "12 ELM ST", "PO BOX BOXWOOD", "3"},
        {"1234 LONGFELLOW BOULEVARD", "", "1234 LONGFELLOW", "BOULEVARD", ""},
        {"1234 NORTH LONGFELLOW BOULEVARD EAST", "", "1234 NORTH", "LONGFELLOW", "BOULEVARD EAST"},
        {"1234 LONGFELLOW BOULEVARD", "PO Box 5", "1234 LONGFELLOW", "BOULEVARD", "PO Box 5"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "ABCDEFGHIJKLMNOPQRST", "UVWXYZ", ""},
    };
    ScratchDir dir;
    std::string hd_rows, en_rows;
    const size_t n = sizeof cases / sizeof cases[0];
    for (size_t i = 0; i < n; ++i) {
        // USIs 100 upward and callsigns K0BOX, K1BOX, ..., at most 6 characters.
        std::string usi = std::to_string(100 + i), call = "K" + std::to_string(i) + "BOX";
        hd_rows += hd(usi.c_str(), call.c_str(), "A", "01/01/2020", "01/01/2030");
        en_rows +=
            en(usi.c_str(), call.c_str(), "L", "", "A", "", "B", "", cases[i].street, "C", "OH", "", cases[i].pobox);
    }
    write_text(dir / "HD.dat", hd_rows);
    write_text(dir / "EN.dat", en_rows);
    write_text(dir / "AM.dat", "");
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_fcc(dir.path, false, in, d), DBB_OK);
    ASSERT_EQ(in.records.size(), n);
    size_t cut = 0;
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        std::string what = std::string("[") + c.street + "] [" + c.pobox + "]";
        EXPECT_EQ(dbb_get_field(in.records[i], DBB_F_ADDR1), c.a1) << what;
        EXPECT_EQ(dbb_get_field(in.records[i], DBB_F_ADDR2), c.a2) << what;
        // The note names the EN line, i + 1 since EN.dat has no header; when nothing is left out
        // this exact string must not appear.
        std::string note = dir / "EN.dat" + ":" + std::to_string(i + 1) + ": K" + std::to_string(i) +
                           "BOX: the address does not fit its two lines; left out: " + c.left_out;
        bool noted = std::find(d.messages.begin(), d.messages.end(), note) != d.messages.end();
        EXPECT_EQ(noted, *c.left_out != '\0') << what;
        cut += *c.left_out != '\0';
    }
    EXPECT_EQ(in.cut_addresses, cut);
    EXPECT_EQ(d.bad_rows, 0u);
}

// Text in code page 437: a character it has becomes its byte, any other one
// '?' (counted); a byte-order mark opening a file is no part of row 1.
TEST(DbbuildFcc, TextInCodePage437AndByteOrderMarks)
{
    ScratchDir dir;
    // A byte-order mark opens each of the three files and must not spoil the first row's type or
    // USI.
    const char* bom = "\xEF\xBB\xBF";
    write_text(dir / "HD.dat", bom + hd("1", "EA1JOS", "A", "01/01/2020", "01/01/2030") +
                                   hd("2", "SP2LUK", "A", "01/01/2020", "01/01/2030"));
    write_text(dir / "EN.dat", bom +
                                   en("1", "EA1JOS", "L", "", "Jos\xC3\xA9", "", "Mu\xC3\xB1oz", "", "Calle \xC3\x91",
                                      "M\xC3\xA1laga", "", "", "") +
                                   en("2", "SP2LUK", "L", "", "\xC5\x81ukasz", "", "Wi\xC5\x9Bniewski", "", "",
                                      "\xE9t\xE9", "", "", ""));
    write_text(dir / "AM.dat", std::string(bom) + am("1", "EA1JOS", "E", ""));
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_fcc(dir.path, false, in, d), DBB_OK);
    EXPECT_TRUE(d.messages.empty()) << d.messages.at(0);
    ASSERT_EQ(in.records.size(), 2u);
    // UTF-8 accented letters become their single code page 437 bytes: e acute 0x82, n tilde 0xA4,
    // capital N tilde 0xA5, a acute 0xA0.
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_FIRSTNAME), "Jos\x82");
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_LASTNAME), "Mu\xA4oz");
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_ADDR1), "Calle \xA5");
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_CITY), "M\xA0laga");
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_LCLASS), "E");
    // L-stroke and s-acute are not in the code page; the Latin-1 bytes of
    // "ete" are no UTF-8: one '?' each.
    EXPECT_EQ(dbb_get_field(in.records[1], DBB_F_FIRSTNAME), "?ukasz");
    EXPECT_EQ(dbb_get_field(in.records[1], DBB_F_LASTNAME), "Wi?niewski");
    EXPECT_EQ(dbb_get_field(in.records[1], DBB_F_CITY), "?t?");
    // Four replacements: the two letters missing from the code page and the two stray Latin-1
    // bytes.
    EXPECT_EQ(in.replaced_chars, 4u);
}

TEST(DbbuildText, Utf8IntoCodePage437)
{
    struct Case {
        const char* in;
        const char* out;
        size_t replaced;
    } cases[] = {
        {"plain ASCII ~", "plain ASCII ~", 0},
        {"Jos\xC3\xA9 \xC3\x87\xC3\xBC\xC3\x9F", "Jos\x82 \x80\x81\xE1", 0},
        {"\xE2\x96\x91\xC2\xA0", "\xB0\xFF", 0},  // shade, no-break space
        {"\xE2\x82\xAC"
         "5",
         "?5", 1},                     // euro sign
        {"\xF0\x9F\x93\xBB", "?", 1},  // one 4-byte character
        {"a\tb\x7F", "a?b?", 2},       // control characters
        {"\xC3", "?", 1},              // cut sequence
        {"\xC0\xAF", "??", 2},         // overlong form
        {"\xED\xA0\x80", "???", 3},    // surrogate
    };
    // Every case must give the expected bytes and count each '?' it wrote; a bad sequence gets one
    // '?' per byte that fails, as the overlong and surrogate cases show.
    for (const auto& c : cases) {
        size_t replaced = 0;
        EXPECT_EQ(dbb_to_cp437(c.in, &replaced), c.out) << c.in;
        EXPECT_EQ(replaced, c.replaced) << c.in;
    }
    // Every printable code page 437 byte must round-trip through UTF-8 unchanged with no
    // replacement; 0x7F and bytes below 0x20 are control characters and become '?' as above.
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F)
            continue;
        size_t replaced = 0;
        EXPECT_EQ(dbb_to_cp437(dbb_cp437_to_utf8(uint8_t(b)), &replaced), std::string(1, char(b))) << b;
        EXPECT_EQ(replaced, 0u) << b;
    }
}

TEST(DbbuildCsv, TextInCodePage437)
{
    ScratchDir dir;
    std::string path = dir / "in.csv";
    write_text(path, std::string(CSV_HEADER) + "EA1JOS,Mu\xC3\xB1oz,,Jos\xC3\xA9,,,,,,,,,,,\n" +
                         "SP2LUK,Wi\xC5\x9Bniewski,,\xC5\x81ukasz,,,,,,,,,,,\n" +
                         "E\xC3\x81"
                         "1A,X,,A,,,,,,,,,,,\n");
    dbb_input in;
    dbb_diag d;
    ASSERT_EQ(dbb_read_csv(path, in, d), DBB_OK);
    ASSERT_EQ(in.records.size(), 2u);
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_LASTNAME), "Mu\xA4oz");
    EXPECT_EQ(dbb_get_field(in.records[0], DBB_F_FIRSTNAME), "Jos\x82");
    EXPECT_EQ(dbb_get_field(in.records[1], DBB_F_FIRSTNAME), "?ukasz");
    // Only the two letters missing from the code page are counted; the third row is rejected
    // before its text counts.
    EXPECT_EQ(in.replaced_chars, 2u);
    // A callsign is still A-Z, 0-9 and / only.
    ASSERT_EQ(d.bad_rows, 1u);
    EXPECT_NE(d.messages.at(0).find(":4: callsign"), std::string::npos) << d.messages[0];
}

TEST_F(FccFixture, AMissingFileFailsTheRead)
{
    // An empty AM.dat is accepted, but a missing one fails the whole read with DBB_ERR_INPUT.
    unlink((dir / "AM.dat").c_str());
    dbb_input in;
    dbb_diag d;
    EXPECT_EQ(dbb_read_fcc(dir.path, false, in, d), DBB_ERR_INPUT);
    EXPECT_NE(d.messages.at(0).find("AM.dat: cannot open"), std::string::npos);
}

}  // namespace
