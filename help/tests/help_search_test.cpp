// help_search_test.cpp - finding text in a line, in the stored lines and in a
// run of lines, stepping over markup commands, and placing a view on a target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "help/help_search.h"

namespace {

// LineTable that a test can hand out as a document's line table.
struct LineTable {
    // Moves the strings in first and only then takes a pointer to each one's buffer, so the
    // pointers point at the strings the table keeps; nothing resizes text afterwards.
    explicit LineTable(std::vector<std::string> text) : text(std::move(text))
    {
        for (std::string& t : this->text) pointers.push_back(t.data());
    }
    char* const* at(size_t i) const { return pointers.data() + i; }
    int16_t count() const { return static_cast<int16_t>(pointers.size()); }
    std::vector<std::string> text;
    std::vector<char*> pointers;
};

// Checks all 256 byte values: only 'a' to 'z' move down by 32, so 97 gives 65, while 'A', digits
// and bytes such as 0xE4 come back unchanged.
TEST(HelpSearch, UpcaseTouchesOnlyLettersAToZ)
{
    for (int c = 0; c < 256; c++) {
        const uint8_t expected = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : static_cast<uint8_t>(c);
        EXPECT_EQ(hlp_upcase(static_cast<uint8_t>(c)), expected) << c;
    }
}

TEST(HelpSearch, FindTextInOneLine)
{
    // Each 13-byte chunk shows only "ab", so 40 of them put "needle" at byte 520; "bab" is found
    // at 12, its b lying before the second chunk's command and its "ab" after it.
    const std::string long_line = [] {
        std::string s;
        for (int i = 0; i < 40; i++) s += "`co(07,01);ab";  // 520 characters, 80 of them shown
        return s + "needle";
    }();
    // Offsets count stored bytes, markup included: in "ab`CO(4,1);cd" the command fills bytes 2 to
    // 10, so with markup stepped over "bc" is found at 1 and "cd" at 11, while with it kept "bc"
    // is missing and "CO(4" sits at 3.
    const struct {
        std::string line;
        const char* pattern;
        int16_t case_sensitive;
        int16_t skip_markup;
        long at;  // -1: none
    } cases[] = {
        {"Printing the PRINT", "print", 0, 1, 0},
        {"Printing the PRINT", "PRINT", 1, 1, 13},
        {"Printing the PRINT", "print", 1, 1, -1},
        {"Printing", "", 0, 1, -1},                 // an empty pattern finds nothing
        {"Pr`CO(4,1);int here", "Print", 0, 1, 0},  // a word split by a command
        {"ab`CO(4,1);cd", "cd", 1, 1, 11},
        {"ab`CO(4,1);cd", "bc", 1, 1, 1},
        {"ab`CO(4,1);cd", "bc", 1, 0, -1},  // commands not stepped over
        {"ab`CO(4,1);cd", "CO(4", 1, 0, 3},
        {"ab`CO(4,1);cd", "CO", 1, 1, -1},  // nor are they text
        {"`CO(1,2);`CK(3,4);x", "x", 1, 1, 18},
        {"x`FOO(bar) no semicolon", "bar", 1, 1, -1},  // a command runs to the next semicolon
        {"\xE4 \xC4", "\xC4", 0, 1, 2},                // only a-z are folded
        {"aaa", "aa", 1, 1, 0},
        {long_line, "NEEDLE", 0, 1, static_cast<long>(long_line.size()) - 6},
        {long_line, "bab", 1, 1, 12},  // across a command
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40) + " / " + c.pattern);
        const char* found = hlp_find_text(c.line.c_str(), c.pattern, c.case_sensitive, c.skip_markup);
        // A match comes back as a pointer into the line itself, so subtracting the line's start
        // gives the offset; null becomes -1.
        EXPECT_EQ(found ? found - c.line.c_str() : -1, c.at);
    }
    EXPECT_EQ(hlp_find_text("text", nullptr, 0, 1), nullptr);
}

TEST(HelpSearch, FindLineMatchesStoredBytesExactly)
{
    LineTable lines({"alpha", "TOPIC beta", "beta", "x`CO(1,2);beta"});
    // The first line holding "beta" anywhere wins, so "TOPIC beta" comes before the line that is
    // exactly "beta".
    EXPECT_EQ(hlp_find_line("beta", lines.at(0), lines.count(), -1), 1);
    EXPECT_EQ(hlp_find_line("beta", lines.at(0), lines.count(), 1), 2);
    EXPECT_EQ(hlp_find_line("Beta", lines.at(0), lines.count(), -1), HLP_NOT_FOUND);
    EXPECT_EQ(hlp_find_line("x`CO", lines.at(0), lines.count(), -1), 3);
    EXPECT_EQ(hlp_find_line("xbeta", lines.at(0), lines.count(), -1), HLP_NOT_FOUND);
    EXPECT_EQ(hlp_find_line("", lines.at(0), lines.count(), -1), HLP_NOT_FOUND);
    EXPECT_EQ(hlp_find_line("alpha", lines.at(0), 0, -1), HLP_NOT_FOUND);
}

// A small document for the run searches.
const std::vector<std::string> page = {
    "print PRINT Print",     // 0
    "nothing",               // 1
    "Pr`CO(4,1);int split",  // 2
    "last print",            // 3
};

TEST(HelpSearch, SearchLinesForwardAndBackward)
{
    LineTable lines(page);
    const struct {
        const char* name;
        size_t first;  // line the run starts at
        int16_t count;
        int16_t start_col;
        int16_t direction;
        int16_t case_sensitive;
        const char* pattern;
        int16_t offset;  // HLP_NOT_FOUND: none
        int16_t col;
    } cases[] = {
        {"a match at the cursor is passed over", 0, 4, 0, 1, 0, "print", 0, 6},
        {"Repeat moves on", 0, 4, 6, 1, 0, "print", 0, 12},
        {"and on to a split word", 0, 4, 12, 1, 0, "print", 2, 0},
        {"then to the last line", 2, 2, 0, 1, 0, "print", 1, 5},
        {"case-sensitive finds neither PRINT nor Print", 0, 4, 1, 1, 1, "print", 3, 5},
        {"case-sensitive Print", 0, 4, 1, 1, 1, "Print", 0, 12},
        {"from column 10: not the first 10 columns", 0, 4, 10, 1, 0, "print", 0, 12},
        {"start beyond the line's end", 0, 4, 50, 1, 0, "print", 2, 0},
        {"the last line of the document", 3, 1, 0, 1, 0, "print", 0, 5},
        {"nothing forward", 3, 1, 5, 1, 0, "print", HLP_NOT_FOUND, 0},
        {"backward: last before the cursor", 0, 1, 12, 2, 0, "print", 0, 6},
        {"backward from the middle of the line", 0, 1, 7, 2, 0, "print", 0, 6},
        {"backward: earlier lines", 3, 4, 5, 2, 0, "print", -1, 0},
        {"backward on the cursor's own line", 3, 4, 10, 2, 0, "print", 0, 5},
        {"backward down to line 0", 2, 3, 0, 2, 0, "print", -2, 12},
        {"backward: nothing before column 0 of line 0", 0, 1, 0, 2, 0, "print", HLP_NOT_FOUND, 0},
        {"no lines", 0, 0, 0, 1, 0, "print", HLP_NOT_FOUND, 0},
        {"empty pattern", 0, 4, 0, 1, 0, "", HLP_NOT_FOUND, 0},
        {"empty pattern backward", 3, 4, 5, 2, 0, "", HLP_NOT_FOUND, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to -99 so that a miss can be shown to leave col untouched.
        int16_t col = -99;
        EXPECT_EQ(
            hlp_search_lines(c.pattern, c.start_col, &col, lines.at(c.first), c.count, c.direction, c.case_sensitive),
            c.offset);
        if (c.offset != HLP_NOT_FOUND) {
            EXPECT_EQ(col, c.col);
        } else {
            EXPECT_EQ(col, -99) << "nothing stored";
        }
    }
}

// Each 24-byte chunk of two commands shows only "k ", so "target" begins at stored byte 720 but at
// shown column 60, the column reported.
TEST(HelpSearch, LongLineIsSearchedInFull)
{
    std::string line;
    for (int i = 0; i < 30; i++) line += "`ck(14,01);k`co(07,01); ";  // 30 keywords' worth: 720 characters
    line += "target";
    LineTable lines({"first", line});
    int16_t col = 0;
    EXPECT_EQ(hlp_search_lines("TARGET", 0, &col, lines.at(0), 2, 1, 0), 1);
    EXPECT_EQ(col, 60);
    // Backward from column 59, "k k" starts at every even column up to 56; one at 58 would need a
    // k in column 60.
    EXPECT_EQ(hlp_search_lines("k k", 59, &col, lines.at(1), 1, 2, 0), 0);
    EXPECT_EQ(col, 56) << "the last match before column 59";
}

// hlp_locate_target reads the global search options, so each test starts and ends with them reset
// and no setting leaks into the next.
class HelpLocate : public ::testing::Test {
protected:
    void SetUp() override { hlp_search_reset(); }
    void TearDown() override { hlp_search_reset(); }
    int locate(const LineTable& lines, const char* target, int16_t skip, int16_t* line, int16_t* col)
    {
        HelpDoc doc{};
        // The table hands out char* const* while the document stores char**; the cast only adapts
        // the type.
        doc.lines = const_cast<char**>(lines.at(0));
        doc.line_count = lines.count();
        return hlp_locate_target(&doc, target, skip, line, col);
    }
};

TEST_F(HelpLocate, PlacesTheViewOnTheTarget)
{
    LineTable lines({
        "INDEX of topics",                          // 0
        "See `ck(14,01);Printing`co(07,01); here",  // 1: the keyword's own line
        "intro",                                    // 2
        "PRINTING",                                 // 3
        "more about PRINTING",                      // 4
        "about topic",                              // 5
        "TOPIC",                                    // 6
    });
    const struct {
        const char* target;
        int16_t skip;
        int found;
        int16_t line;
        int16_t col;
    } cases[] = {
        {"PRINTING", 1, 1, 3, 0},   // at the very start of its line
        {"PRINTING", 3, 1, 4, 11},  // its first line skipped
        {"INDEX", 1, 1, 0, 0},      // at the start of line 0
        {"TOPIC", -1, 1, 5, 6},     // also on the line before, other than at its start
        {"topics", -1, 1, 0, 9},   {"nowhere", -1, 0, 0, 0}, {"", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        int16_t line = -1, col = -1;
        EXPECT_EQ(locate(lines, c.target, c.skip, &line, &col), c.found);
        if (c.found) {
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(col, c.col);
        } else {
            EXPECT_EQ(line, -1);
        }
    }
}

TEST_F(HelpLocate, FollowsTheCaseOption)
{
    LineTable lines({"x", "about topic", "TOPIC"});
    int16_t line = -1;
    search_case = HLP_CASE_SENSITIVE;
    EXPECT_EQ(locate(lines, "TOPIC", -1, &line, nullptr), 1);
    EXPECT_EQ(line, 2);
    search_case = HLP_CASE_INSENSITIVE;
    EXPECT_EQ(locate(lines, "TOPIC", -1, &line, nullptr), 1);
    EXPECT_EQ(line, 1);
}

// Gives each option a value other than its start value, then checks that hlp_search_reset brings
// back direction 1, origin 4, case 0 and empty text.
TEST(HelpSearchOptions, StartValues)
{
    search_direction = HLP_SEARCH_BACKWARD;
    search_origin = HLP_ORIGIN_GLOBAL;
    search_case = HLP_CASE_SENSITIVE;
    std::strcpy(search_text, "left over");
    hlp_search_reset();
    EXPECT_EQ(search_direction, 1);
    EXPECT_EQ(search_origin, 4);
    EXPECT_EQ(search_case, 0);
    EXPECT_STREQ(search_text, "");
}

}  // namespace
