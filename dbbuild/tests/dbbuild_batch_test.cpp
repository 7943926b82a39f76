// dbbuild_batch_test.cpp: tavlin -b against single lookups of the same
// callsigns: for found, missing, lower-case, over-long, appended and
// accented callsigns the batch's line is the single lookup's result as
// tavlin-build --show prints it, its fields joined by tabs.
#include <gtest/gtest.h>

#include <sstream>

#include "dbbuild/tests/dbbuild_test_util.h"

namespace {

// What tavlin-build --show prints for a result file, as the batch line's
// part after the callsign: a message as it stands, or the values of the
// "Label:      value" lines joined by tabs.
std::string shown_as_batch(const std::string& shown)
{
    if (shown.compare(0, 5, "ERROR") == 0)
        return shown.substr(0, shown.size() - 1);
    std::istringstream lines(shown);
    std::string line, joined;
    for (bool first = true; std::getline(lines, line); first = false) {
        if (!first)
            joined += '\t';
        joined += line.substr(12);
    }
    return joined;
}

std::string as_looked_up(std::string call)
{
    for (char& ch : call)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    while (!call.empty() && call.back() == ' ') call.pop_back();
    return call;
}

TEST(DbbuildBatch, MixedLinesMatchSingleLookups)
{
    if (!file_exists(bin("tavlin")) || !file_exists(bin("tavlin-build")))
        GTEST_SKIP() << "programs not built";
    ScratchDir dir;
    std::vector<std::string> calls = make_calls(150, 9);
    std::string csv = csv_of(calls);
    csv += "K1ABCDE,SEVEN,,JOS\xC3\x89,,,,2 \xE2\x82\xAC ST,,TOWN,OH,45000,E,WA1OLD,\n";
    dbb_diag d;
    ASSERT_EQ(build_from_csv(dir.path, csv, d), DBB_OK);
    ASSERT_EQ(build_from_csv(dir.path, csv_of({"W0NEW", "A0FIRST"}), d, true), DBB_OK);

    const std::vector<std::string> lines = {
        calls[0],       calls[75],       calls[149],  // found in the sorted blocks
        "w0new",        "A0FIRST",                    // found through the chain, one lower-case
        "K1ABCDE",      "k1abcde  ",                  // accented name, trailing blanks
        "K1ABCDEF",     "KH6ABCDEFGHIJ",              // longer than a key: its first 7 are K1ABCDE
        "N0PE",         " " + calls[3],  "",          // missing, a leading blank, empty
        calls[1] + "x",
    };
    std::string input;
    for (const auto& l : lines) input += l + "\n";
    ProgramOptions o;
    o.input = input;
    ProgramRun batch = run_program({bin("tavlin"), "-p", dir.path, "-b"}, o);
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.err, "");

    std::istringstream answers(batch.out);
    for (const auto& l : lines) {
        ProgramOptions in_dir;
        in_dir.cwd = dir.path;
        ProgramRun single = run_program({bin("tavlin"), "-p", dir.path, "-f", "x.res", l}, in_dir);
        ASSERT_TRUE(single.status == 0 || single.status == 9) << l;
        ProgramRun shown = run_program({bin("tavlin-build"), "--show", dir / "x.res"});
        ASSERT_EQ(shown.status, 0) << l;
        std::string answer;
        ASSERT_TRUE(std::getline(answers, answer)) << "no answer for '" << l << "'";
        EXPECT_EQ(answer, as_looked_up(l) + "\t" + shown_as_batch(shown.out)) << "line '" << l << "'";
    }
    std::string extra;
    EXPECT_FALSE(std::getline(answers, extra)) << "more answers than lines: " << extra;
    // The accented name came through in the --show form.
    EXPECT_NE(batch.out.find("K1ABCDE\tK1ABCDE\tSEVEN\t\tJOS\xC3\x89\t"), std::string::npos) << batch.out;
}

}  // namespace
