// help_cmdline_test.cpp - kovhelp's command line: numbers, argument counts,
// length limits, the rectangle rules, and the word pick-up from the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "help/help_cmdline.h"
#include "pc/pc.h"
#include "window/window_testing.h"

namespace {

// These cases show the reading rules. Leading blanks and tabs are skipped, then at most one sign
// must be followed directly by a digit, and digits are read until the first non-digit. The value
// wraps to 16 bits: "40000" gives 40000 - 65536 = -25536, "-32769" gives 32767, and 10^20 - 1
// gives -1, since 10^20 is a multiple of 65536.
TEST(HelpNumbers, DecimalReadingWithSixteenBitWrap)
{
    struct Case {
        const char* text;
        int16_t value;
    };
    const Case cases[] = {
        {"", 0},           {"0", 0},
        {"12", 12},        {"  12", 12},
        {"\t9", 9},        {"-5", -5},
        {"+7", 7},         {"abc", 0},
        {"12abc", 12},     {"1 2", 1},
        {" -", 0},         {"--5", 0},
        {"- 5", 0},        {"+-5", 0},
        {"65536", 0},      {"40000", -25536},
        {"65535", -1},     {"32767", 32767},
        {"32768", -32768}, {"-32768", -32768},
        {"-32769", 32767}, {"99999999999999999999", -1},
        {"0079", 79},
    };
    // The text is printed in quotes so that a failing case with blanks or an empty string can be
    // told apart.
    for (const Case& c : cases) EXPECT_EQ(hlp_read_int16(c.text), c.value) << "\"" << c.text << "\"";
}

// argv[0] is supplied, so the vector holds only the real arguments. out is first filled with 0x5A
// bytes, so a field the parser forgets to set shows that pattern instead of a lucky zero.
HelpArgs parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "kovhelp");
    HelpArgs out;
    std::memset(&out, 0x5A, sizeof out);
    hlp_parse_args(static_cast<int>(args.size()), args.data(), &out);
    return out;
}

TEST(HelpArguments, Defaults)
{
    // With no arguments: the default file, get_mode 0, no search, and the 80x25 screen from 0,0 to
    // 79,24.
    HelpArgs a = parse({});
    EXPECT_FALSE(a.usage);
    EXPECT_STREQ(a.filename, "XW_HELP0.HLP");
    EXPECT_EQ(a.get_mode, 0);
    EXPECT_STREQ(a.search, "");
    EXPECT_EQ(a.sx, 0);
    EXPECT_EQ(a.sy, 0);
    EXPECT_EQ(a.ex, 79);
    EXPECT_EQ(a.ey, 24);
}

// The rectangle is taken only when all four values follow the file, get_mode and search. With
// fewer, all four keep their defaults, and anything after the fourth is ignored. Values go through
// the same 16-bit reading, so "a" is 0 and "40000" is -25536. No checking happens here;
// hlp_window_rect does that.
TEST(HelpArguments, WindowOnlyWithAllFourValues)
{
    struct Case {
        std::vector<const char*> args;
        int16_t sx, sy, ex, ey;
    };
    const Case cases[] = {
        {{"F.HLP", "0", "x", "5", "6", "70", "20"}, 5, 6, 70, 20},
        {{"F.HLP", "0", "x", "5", "6", "70"}, 0, 0, 79, 24},
        {{"F.HLP", "0", "x", "5"}, 0, 0, 79, 24},
        {{"F.HLP", "0", "x", "a", "-1", "40000", "25"}, 0, -1, -25536, 25},
        {{"F.HLP", "0", "x", "1", "2", "3", "4", "extra"}, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        HelpArgs a = parse(c.args);
        EXPECT_EQ(a.sx, c.sx) << c.args.size() << " arguments";
        EXPECT_EQ(a.sy, c.sy) << c.args.size() << " arguments";
        EXPECT_EQ(a.ex, c.ex) << c.args.size() << " arguments";
        EXPECT_EQ(a.ey, c.ey) << c.args.size() << " arguments";
    }
}

// Only the exact one-character "0" clears the search. get_mode is read as a number, so "yes" gives
// 0 and "-3" stays -3.
TEST(HelpArguments, NameModeAndSearch)
{
    HelpArgs a = parse({"FILE.HLP", "0", "0"});
    EXPECT_STREQ(a.filename, "FILE.HLP");
    EXPECT_STREQ(a.search, "") << "\"0\" means no search";
    a = parse({"FILE.HLP", "0", "Index"});
    EXPECT_STREQ(a.search, "Index");
    a = parse({"FILE.HLP", "0", "00"});
    EXPECT_STREQ(a.search, "00") << "only the one-character \"0\"";
    a = parse({"FILE.HLP", "1"});
    EXPECT_EQ(a.get_mode, 1);
    a = parse({"FILE.HLP", "yes"});
    EXPECT_EQ(a.get_mode, 0);
    a = parse({"FILE.HLP", "-3"});
    EXPECT_EQ(a.get_mode, -3);
}

// The file name and search are each kept to their first 40 characters. A name of exactly 40 is
// kept whole.
TEST(HelpArguments, LongTextsAreCutToForty)
{
    const std::string long_text(300, 'n');
    HelpArgs a = parse({long_text.c_str(), "0", long_text.c_str()});
    EXPECT_EQ(std::string(a.filename), long_text.substr(0, 40));
    EXPECT_EQ(std::string(a.search), long_text.substr(0, 40));
    const std::string forty(40, 'f');
    a = parse({forty.c_str()});
    EXPECT_EQ(std::string(a.filename), forty);
}

// Usage is asked for only when the first argument's first character is '?'. A '?' after a blank,
// later in the word, or in a later argument does not count.
TEST(HelpArguments, UsageOnlyForAQuestionMarkFirst)
{
    struct Case {
        std::vector<const char*> args;
        bool usage;
    };
    const Case cases[] = {
        {{"?"}, true},   {{"?help"}, true},       {{"?", "1", "x"}, true}, {{"a?"}, false},
        {{" ?"}, false}, {{"F.HLP", "?"}, false}, {{""}, false},           {{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.args).usage, c.usage) << (c.args.empty() ? "(none)" : c.args[0]);
}

TEST(HelpUsage, SixLines)
{
    char buffer[1024] = {};
    // fmemopen gives an in-memory FILE, so the exact usage text can be compared. The zeroed buffer
    // keeps the result terminated.
    FILE* f = fmemopen(buffer, sizeof buffer, "w");
    ASSERT_NE(f, nullptr);
    hlp_write_usage(f);
    std::fclose(f);
    EXPECT_STREQ(buffer,
                 "Invalid arguments - usage: kovhelp [filename get_mode search_str sx sy ex ey]\n"
                 "where sx-ey are optional parameters specifying a window\n"
                 "where the width must be 64 or greater if the heigth is less\n"
                 "than 14, and the minimum width is 40, the minimum heigth is 10,\n"
                 "and get_mode is 1 if the screen should be read for a keyword,\n"
                 "otherwise the search_str is used.  Use a search_str of 0 for no search.\n");
}

// Width is ex - sx + 1 and height is ey - sy + 1. A rectangle is rejected if it is narrower than
// 40, shorter than 10, off the screen, or inverted, or if it is narrower than 64 while under 14
// high. Otherwise it is NARROW below 64 columns and WIDE from 64.
TEST(HelpRectangle, Rules)
{
    struct Case {
        int16_t sx, sy, ex, ey;
        int columns, rows;
        HlpLayout layout;
        int16_t ex_after, ey_after;
    };
    // An ex or ey one past the screen's last column or row is pulled back onto the screen: 80
    // becomes 79 on 80 columns, and 50 becomes 49 on 50 rows. One more than that is rejected. A
    // rejected rectangle keeps the values it was given.
    const Case cases[] = {
        {0, 0, 79, 24, 80, 25, HLP_RECT_WIDE, 79, 24},
        {0, 0, 80, 25, 80, 25, HLP_RECT_WIDE, 79, 24},
        {0, 0, 62, 12, 80, 25, HLP_RECT_REJECTED, 62, 12},   // 63x13
        {0, 0, 62, 13, 80, 25, HLP_RECT_NARROW, 62, 13},     // 63x14
        {0, 0, 63, 9, 80, 25, HLP_RECT_WIDE, 63, 9},         // 64x10
        {0, 0, 63, 8, 80, 25, HLP_RECT_REJECTED, 63, 8},     // 64x9
        {10, 5, 48, 24, 80, 25, HLP_RECT_REJECTED, 48, 24},  // 39 columns
        {10, 5, 49, 24, 80, 25, HLP_RECT_NARROW, 49, 24},    // 40x20
        {0, 0, 79, 8, 80, 25, HLP_RECT_REJECTED, 79, 8},     // 9 rows
        {-1, 0, 79, 24, 80, 25, HLP_RECT_REJECTED, 79, 24},
        {0, -1, 79, 24, 80, 25, HLP_RECT_REJECTED, 79, 24},
        {0, 0, 81, 24, 80, 25, HLP_RECT_REJECTED, 81, 24},
        {0, 0, 79, 26, 80, 25, HLP_RECT_REJECTED, 79, 26},
        {70, 20, 10, 5, 80, 25, HLP_RECT_REJECTED, 10, 5},  // inverted
        {0, 0, -25536, 24, 80, 25, HLP_RECT_REJECTED, -25536, 24},
        {0, 0, 79, 25, 80, 50, HLP_RECT_WIDE, 79, 25},  // 25 is a row on a 50-row screen
        {0, 0, 79, 50, 80, 50, HLP_RECT_WIDE, 79, 49},
        {16, 0, 79, 13, 80, 25, HLP_RECT_WIDE, 79, 13},  // 64x14
    };
    for (const Case& c : cases) {
        int16_t sx = c.sx, sy = c.sy, ex = c.ex, ey = c.ey;
        EXPECT_EQ(hlp_window_rect(&sx, &sy, &ex, &ey, c.columns, c.rows), c.layout)
            << c.sx << "," << c.sy << "-" << c.ex << "," << c.ey << " on " << c.columns << "x" << c.rows;
        EXPECT_EQ(ex, c.ex_after) << c.sx << "," << c.sy << "-" << c.ex << "," << c.ey;
        EXPECT_EQ(ey, c.ey_after) << c.sx << "," << c.sy << "-" << c.ex << "," << c.ey;
        // sx and sy are never changed, whatever the outcome.
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
    }
}

class HelpScreenWord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts a fresh 25-row test screen and console, and stops the PC afterwards.
        ASSERT_EQ(wn_test_start(25), 0);
        con_init();
    }
    void TearDown() override { pc_stop(); }
    static void put_text(int col, int row, const std::string& text)
    {
        // con_video holds two bytes per cell, with the character at the even offset and 80 cells
        // per row. Only characters are written; attributes are left as they are.
        for (size_t i = 0; i < text.size(); i++)
            con_video[2 * (row * 80 + col + static_cast<int>(i))] = static_cast<uint8_t>(text[i]);
    }
    static void mark(int col, int row, uint8_t valid)
    {
        // The marker is three bytes in PC memory at PC_OFF_MARKER: column, row, and a valid flag.
        // The word pick-up takes the cursor position from it.
        uint8_t* m = pc_mem(0, PC_OFF_MARKER);
        m[0] = static_cast<uint8_t>(col);
        m[1] = static_cast<uint8_t>(row);
        m[2] = valid;
    }
};

TEST_F(HelpScreenWord, PickUpTable)
{
    struct Case {
        const char* name;
        int text_col;
        std::string text;
        int cursor_col;  // absolute column on row 3
        int16_t max;
        int16_t result;
        const char* word;
    };
    // The rows show the rule. From the cursor, the pick-up goes back to the nearest white-space
    // cell, then takes word characters (letters, digits, underscore) from the cell after it. For
    // "x=abc" with the cursor on 'a', it goes back past '=' to the blank and gets "x". A non-word
    // cell there, such as '=' or a byte above 127, gives an empty word. When the text starts at
    // column 0, the word is taken from column 0. At most max characters are kept.
    const Case cases[] = {
        {"middle of a word after a blank", 10, " hello world", 13, 80, 5, "hello"},
        {"first letter", 10, " hello", 11, 80, 5, "hello"},
        {"x=abc on a", 10, " x=abc", 13, 80, 1, "x"},
        {"blank then word", 10, " PRINT it", 10, 80, 5, "PRINT"},
        {"blank then equals", 10, " =abc", 10, 80, 0, ""},
        {"digits and underscore", 10, " a_1b2 c", 12, 80, 5, "a_1b2"},
        {"high byte before word", 10,
         " \x82"
         "abc",
         13, 80, 0, ""},
        {"high byte inside word", 10,
         " ab\x82"
         "cd",
         15, 80, 2, "ab"},
        {"on the high byte", 10, " \x82 z", 11, 80, 0, ""},
        {"tab is white space", 10, "\tword", 12, 80, 4, "word"},
        {"control 13 is white space", 10, "\rword", 11, 80, 4, "word"},
        {"column 0 word", 0, "word rest", 2, 80, 4, "word"},
        {"column 0 cursor", 0, "word rest", 0, 80, 4, "word"},
        {"column 0 non-word start", 0, "=abc", 2, 80, 0, ""},
        {"limited to max", 10, " abcdefghij", 14, 4, 4, "abcd"},
        {"max 0", 10, " abc", 12, 0, 0, ""},
        {"word up to the row end", 75, " tail", 79, 80, 4, "tail"},
    };
    for (const Case& c : cases) {
        // The screen is started again for every row, so text from an earlier row cannot join this
        // row's word.
        ASSERT_EQ(wn_test_start(25), 0);
        con_init();
        put_text(c.text_col, 3, c.text);
        mark(c.cursor_col, 3, 1);
        char out[100];
        // Filled with '#', so a missing terminator after the word shows up in the string
        // comparison.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(hlp_read_screen_word(out, c.max), c.result) << c.name;
        EXPECT_STREQ(out, c.word) << c.name;
    }
}

TEST_F(HelpScreenWord, NoValidMarkerLeavesTheOutputAlone)
{
    put_text(0, 0, "hello");
    // Any valid flag other than 1 gives -1 and leaves the output exactly as it was.
    for (uint8_t valid : {0, 2, 255}) {
        mark(1, 0, valid);
        char out[20] = "Index";
        EXPECT_EQ(hlp_read_screen_word(out, 80), -1) << int(valid);
        EXPECT_STREQ(out, "Index");
    }
}

TEST_F(HelpScreenWord, StaysOnTheScreen)
{
    // A word in the last cell of the screen ends there.
    put_text(76, 24, " end");
    mark(79, 24, 1);
    char out[100];
    // The cell at 79,24 is the screen's last. The word ends there with 3 characters, and nothing
    // beyond the screen is read.
    EXPECT_EQ(hlp_read_screen_word(out, 80), 3);
    EXPECT_STREQ(out, "end");
    // A word running on at the end of a row continues on the next row, as the
    // cells follow each other in video memory.
    put_text(77, 10, " ab");
    put_text(0, 11, "cd ");
    mark(78, 10, 1);
    EXPECT_EQ(hlp_read_screen_word(out, 80), 4);
    EXPECT_STREQ(out, "abcd");
    // A marked cell off the screen holds no word.
    for (auto [col, row] : {std::pair{80, 0}, std::pair{0, 25}, std::pair{255, 255}}) {
        mark(col, row, 1);
        std::strcpy(out, "keep");
        EXPECT_EQ(hlp_read_screen_word(out, 80), 0) << col << "," << row;
        EXPECT_STREQ(out, "");
    }
}

TEST_F(HelpScreenWord, GetModeDecidesSearchAndFollow)
{
    const std::string long_word(90, 'w');
    struct Case {
        const char* name;
        int16_t get_mode;
        std::string text;  // row 3 from column 10
        int cursor_col;
        uint8_t valid;
        int follow;
        std::string search;
    };
    // Any non-zero get_mode reads the marked word. A word found replaces the search and returns 1
    // to follow it. An empty pick-up empties the search and returns 0. get_mode 0, or a marker
    // that is not valid, keeps the command line's search. The 90-letter word is cut to 80, twice
    // what a command-line search keeps.
    const Case cases[] = {
        {"get_mode 0 ignores a valid marker", 0, " PRINT", 10, 1, 0, "cmdline"},
        {"marker not valid keeps the command line", 1, " PRINT", 10, 0, 0, "cmdline"},
        {"blank then PRINT", 1, " PRINT", 10, 1, 1, "PRINT"},
        {"blank then equals empties the search", 1, " =abc", 10, 1, 0, ""},
        {"any other non-zero get_mode", -3, " PRINT", 12, 1, 1, "PRINT"},
        {"a picked-up word may be 80 long", 1, " " + long_word, 10, 1, 1, long_word.substr(0, 80)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(wn_test_start(25), 0);
        con_init();
        put_text(10, 3, c.text);
        mark(c.cursor_col, 3, c.valid);
        HelpArgs args;
        // Called with no arguments at all, so args gets only its defaults before the search is
        // overwritten.
        hlp_parse_args(0, nullptr, &args);
        std::strcpy(args.search, "cmdline");
        args.get_mode = c.get_mode;
        EXPECT_EQ(hlp_take_screen_word(&args), c.follow) << c.name;
        EXPECT_EQ(std::string(args.search), c.search) << c.name;
    }
}

}  // namespace
