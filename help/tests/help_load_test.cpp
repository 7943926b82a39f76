// help_load_test.cpp - finding help files, reading them line by line, loading
// them into the document with the page fill, and releasing them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dosfile/dosfile.h"
#include "console/console.h"
#include "console/console_timer.h"
#include "help/help_doc.h"
#include "help/help_files.h"
#include "help/help_line_store.h"
#include "help/help_reader.h"
#include "help/help_search.h"
#include "help/tests/help_test_support.h"
#include "pc/pc_timer.h"

namespace {

// Every test runs in a scratch directory, and KOVHELP is unset before and after each one, so the
// help directory is searched only where a test sets it.
class HelpLoad : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        enter_scratch();
        unsetenv("KOVHELP");
    }
    void TearDown() override
    {
        unsetenv("KOVHELP");
        HelpTest::TearDown();
    }
    // Writes name with text and loads it with rows rows a page; returns
    // hlp_load_document's result (-1 when the file did not open).
    int load(const std::string& text, int16_t rows = 20, const std::string& name = "T.HLP")
    {
        put_file(name, text);
        hlp_init_document(&doc, name.c_str(), "");
        doc.text_window = &win;
        const int handle = hlp_open_document(&doc);
        if (handle < 0)
            return -1;
        // rows is the page height the fill pads to. widest receives the largest display width
        // among the lines.
        return hlp_load_document(&doc, handle, rows, &widest);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < doc.line_count; i++) all.push_back(doc.lines[i]);
        return all;
    }
    // The lines before the page fill (the fill lines are empty).
    std::vector<std::string> first(size_t n) const
    {
        // resize cuts the list to n lines, or pads it with "" when the document holds fewer.
        std::vector<std::string> all = lines();
        all.resize(n);
        return all;
    }
    static std::vector<std::string> blanks(size_t n) { return std::vector<std::string>(n, ""); }
    // This counts the tones the PC has recorded at hz, and is used for the 512 Hz not-found beep.
    static int tones_at(uint32_t hz)
    {
        int found = 0;
        for (const PcTone& tone : pc_tones()) found += tone.hz == hz;
        return found;
    }

    // widest starts at -1, so a test can tell whether the load wrote it.
    int16_t widest = -1;
};

using Lines = std::vector<std::string>;

// Each case loads with 3-row pages, so at least 3 lines exist: the stored ones, then empty fill
// lines. A final line feed leaves one empty line after it, but a full 255-character piece or a
// 510-byte line does not. Lines longer than 255 split into pieces of 255, so 300 gives 255 and 45.
// Tabs go to the next multiple of 2, so "\tx" gives "  x" and "a\tb" gives "a b". A lone CR
// vanishes even inside a line, so "c\rd" gives "cd". The vertical tab counts as trailing white
// space.
TEST_F(HelpLoad, FileTextRules)
{
    const struct {
        const char* name;
        std::string text;
        Lines stored;  // before the page fill
    } cases[] = {
        {"empty file: one line from the final read", "", {""}},
        {"three lines ending in a line feed", "a\nb\nc\n", {"a", "b", "c", ""}},
        {"last line without a line feed", "a\nb", {"a", "b"}},
        {"carriage returns dropped", "a\r\nb\r\r\nc\rd\n", {"a", "b", "cd", ""}},
        {"Ctrl-Z ends the file",
         "a\nb\x1A"
         "c\nd\n",
         {"a", "b"}},
        {"Ctrl-Z at a line start", "a\n\x1A\nb\n", {"a", ""}},
        {"trailing white space dropped", "a \t\nb\x0B\n", {"a", "b", ""}},
        {"tabs at the default width", "\tx\na\tb\n", {"  x", "a b", ""}},
        {"the 300-character line", std::string(300, 'x') + "\n", {std::string(255, 'x'), std::string(45, 'x'), ""}},
        {"a line of exactly 255", std::string(255, 'y') + "\nz", {std::string(255, 'y'), "z"}},
        {"a line of 510", std::string(510, 'w'), {std::string(255, 'w'), std::string(255, 'w')}},
        {"a carriage return after 255", std::string(255, 'v') + "\r\nz", {std::string(255, 'v'), "z"}},
        {"NUL bytes show as blanks", std::string("a\0b\0\n", 5), {"a b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hlp_free_document(&doc);
        ASSERT_EQ(load(c.text, 3), 1);
        const size_t n = c.stored.size();
        EXPECT_EQ(first(n), c.stored);
        // line_count is the larger of the stored lines and the 3-line page. For example, "a\nb"
        // stores 2 lines and gets one fill line.
        EXPECT_EQ(static_cast<size_t>(doc.line_count), std::max<size_t>(n, 3));
        for (int i = static_cast<int>(n); i < doc.line_count; i++) EXPECT_STREQ(doc.lines[i], "") << "page fill";
    }
}

// Each file is read one way as a whole: as UTF-8 when all of it is valid
// UTF-8 with a multi-byte character, else byte for byte.
TEST_F(HelpLoad, UtfEightOrBytesIsDecidedPerFile)
{
    const std::string e_acute = "\xC3\xA9";                      // é in UTF-8; 82h on the PC
    const std::string far_down = std::string(3000, 'a') + "\n";  // past the first reads
    // In UTF-8 reading, each character becomes one PC byte. Characters the PC lacks become '?',
    // and so do those whose PC byte would be a tab or form feed, while other control bytes are
    // kept. An overlong form, a surrogate, or a sequence cut by the end or by a Ctrl-Z turns the
    // whole file to byte reading. Bytes after a Ctrl-Z are not checked, but a bad byte far past
    // the first reads still counts. In the buffer case, 2047 b's give eight 255-character pieces
    // and then 7 b's plus the character.
    const struct {
        const char* name;
        std::string text;
        int reading;
        Lines stored;  // before the page fill
    } cases[] = {
        {"UTF-8 with multi-byte characters",
         "caf" + e_acute + " \xE2\x94\x80\xE2\x8C\x82\n",
         HLP_READING_UTF8,
         {"caf\x82 \xC4\x7F", ""}},
        {"characters the PC lacks are ?", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80x\n", HLP_READING_UTF8, {"? 5 ?x", ""}},
        {"a glyph whose byte is a tab or form feed is ?", "\xE2\x97\x8B|\xE2\x99\x80\n", HLP_READING_UTF8, {"?|?", ""}},
        {"a glyph of another control byte is kept", "\xE2\x86\x92\xE2\x80\xA2\n", HLP_READING_UTF8, {"\x1A\x07", ""}},
        {"pure ASCII", "plain\ntext\n", HLP_READING_BYTES, {"plain", "text", ""}},
        {"code page 437 bytes", "\xC9\xCD\xCD\xBB \x82\n", HLP_READING_BYTES, {"\xC9\xCD\xCD\xBB \x82", ""}},
        {"one bad line makes the whole file bytes",
         "caf" + e_acute + "\n\x82t\x82\n",
         HLP_READING_BYTES,
         {"caf" + e_acute, "\x82t\x82", ""}},
        {"an overlong form", e_acute + "\xC0\xAF\n", HLP_READING_BYTES, {e_acute + "\xC0\xAF", ""}},
        {"a surrogate", e_acute + "\xED\xA0\x80\n", HLP_READING_BYTES, {e_acute + "\xED\xA0\x80", ""}},
        {"a sequence cut by the end", e_acute + "\na\xC3", HLP_READING_BYTES, {e_acute, "a\xC3"}},
        {"a sequence cut by a Ctrl-Z", e_acute + "\na\xC3\x1A\xA9", HLP_READING_BYTES, {e_acute, "a\xC3"}},
        {"what follows a Ctrl-Z does not count", e_acute + "\n\x1A\xFF\xFF", HLP_READING_UTF8, {"\x82", ""}},
        {"a bad byte far down the file", e_acute + "\n" + far_down + "\xFF\n", HLP_READING_BYTES, {e_acute}},
        {"a character across the reader's buffer",
         std::string(2047, 'b') + e_acute + "\n",
         HLP_READING_UTF8,
         {std::string(255, 'b'), std::string(255, 'b'), std::string(255, 'b'), std::string(255, 'b'),
          std::string(255, 'b'), std::string(255, 'b'), std::string(255, 'b'), std::string(255, 'b'),
          std::string(7, 'b') + "\x82", ""}},
        {"NUL reads as a blank", std::string("\0", 1) + e_acute + "\n", HLP_READING_UTF8, {" \x82", ""}},
    };
    // The reading mode is checked on a handle of its own, which is then closed. hlp_reader_reset
    // runs before load opens the file a second time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hlp_free_document(&doc);
        put_file("T.HLP", c.text);
        const int handle = dos_open("T.HLP");
        ASSERT_GE(handle, 0);
        EXPECT_EQ(hlp_reader_choose(handle), c.reading);
        dos_close(handle);
        hlp_reader_reset();
        ASSERT_EQ(load(c.text, 3), 1);
        EXPECT_EQ(first(c.stored.size()), c.stored);
    }
}

// The 255-character split counts characters in a UTF-8 file: a character is
// never cut in two, and a line of 255 two-byte characters stays one line.
TEST_F(HelpLoad, UtfEightLongLinesSplitBetweenCharacters)
{
    std::string e_acutes;
    for (int i = 0; i < 255; i++) e_acutes += "\xC3\xA9";
    // The cut falls after 255 characters, not bytes. 254 x's and a three-byte character make 255
    // characters, so "yz" starts the next line. 255 two-byte characters make 510 bytes but one
    // line. With only a line feed after them, the result is that line and the empty line left by
    // the final feed.
    const struct {
        const char* name;
        std::string text;
        Lines stored;
    } cases[] = {
        {"a character at the cut",
         std::string(254, 'x') + "\xE2\x94\x80yz\n",
         {std::string(254, 'x') + "\xC4", "yz", ""}},
        {"the cut right after a character", std::string(255, 'x') + "\xC3\xA9\n", {std::string(255, 'x'), "\x82", ""}},
        {"255 two-byte characters", e_acutes + "a\n", {std::string(255, '\x82'), "a", ""}},
        {"510 bytes of them and a line feed", e_acutes + "\n", {std::string(255, '\x82'), ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hlp_free_document(&doc);
        ASSERT_EQ(load(c.text, 3), 1);
        EXPECT_EQ(first(c.stored.size()), c.stored);
    }
}

// Columns, widths and search positions count PC characters. The keyword markup stands at column 4
// (byte 6, after two two-byte characters). The second line is 2 box characters, a blank and a
// 6-letter word, giving 9 columns, and the search finds the target there at column 3. The first
// line shows only 7 characters, because the markup is left out.
TEST_F(HelpLoad, UtfEightColumnsWidthsAndSearchUseThePcText)
{
    ASSERT_EQ(load("\xC3\xA9t\xC3\xA9 `KEYWORD(r\xC3\xA9"
                   "f,R\xC3\xA9sum\xC3\xA9);\n"
                   "\xE2\x94\x80\xE2\x94\x80 R\xC3\xA9sum\xC3\xA9\n",
                   3),
              1);
    ASSERT_EQ(doc.keyword_count, 1);
    EXPECT_EQ(doc.first_keyword->column, 4);
    EXPECT_STREQ(doc.first_keyword->text,
                 "r\x82"
                 "f");
    EXPECT_STREQ(doc.first_keyword->target, "R\x82sum\x82");
    EXPECT_EQ(widest, 9) << "the second line";
    int16_t line = -1, column = -1;
    ASSERT_TRUE(hlp_locate_target(&doc, doc.first_keyword->target, 0, &line, &column));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 3);
}

TEST_F(HelpLoad, ReadsAcrossTheReadBufferAndFillsAPage)
{
    // What ends a line lands on the last byte of one read and the first of
    // the next: a CR LF pair split by the boundary, a full 255-character line
    // whose line feed starts the next read, a Ctrl-Z-free NUL right after it.
    const size_t boundary = HLP_READ_BUFFER_SIZE;
    const struct {
        const char* name;
        std::string at_boundary;  // begins boundary - before bytes into the file
        size_t before;
        Lines expected_tail;
    } cases[] = {
        {"CR LF split", "ab\r\ncd\n", 3, {"ab", "cd", ""}},
        {"LF first in a read", "ab\ncd", 2, {"ab", "cd"}},
        {"full line, LF next read",
         std::string(255, 'y') + std::string("\nz\0z\n", 5),
         255,
         {std::string(255, 'y'), "z z", ""}},
        {"full line, byte next read", std::string(256, 'y') + "\n", 255, {std::string(255, 'y'), "y", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        Lines expected;
        // Filler lines end in CR LF and have 0 to 40 dots. They stop once within 100 bytes of the
        // spot, and one line of 'f', under 100 characters and so never split, pads the file to
        // exactly boundary - before bytes. In "CR LF split", with before 3, "ab\r" ends the first
        // read and "\n" starts the next.
        while (text.size() + 100 < boundary - c.before) {  // filler lines of varied length
            std::string line = "line " + std::to_string(expected.size()) + std::string(expected.size() % 41, '.');
            text += line + "\r\n";
            expected.push_back(line);
        }
        const std::string last(boundary - c.before - text.size() - 1, 'f');
        text += last + "\n";
        expected.push_back(last);
        ASSERT_EQ(text.size(), boundary - c.before);
        text += c.at_boundary;
        expected.insert(expected.end(), c.expected_tail.begin(), c.expected_tail.end());
        hlp_free_document(&doc);
        ASSERT_EQ(load(text, 20), 1);
        EXPECT_EQ(lines(), expected);
    }

    hlp_free_document(&doc);
    // An empty file gives one line from the final read and 19 fill lines, 20 in all.
    ASSERT_EQ(load("", 20), 1);
    EXPECT_EQ(lines(), blanks(20)) << "an empty file fills one page";
}

TEST_F(HelpLoad, FormFeedFillsToTheEndOfThePage)
{
    // Form feed as the first line: no line at all.
    ASSERT_EQ(load("\fTitle\nnext\n", 20), 1);
    EXPECT_EQ(first(2), (Lines{"next", ""}));

    // At line 25 of 20-row pages: 15 copies, lines 25 to 39; the next line is 40.
    std::string text;
    for (int i = 0; i < 25; i++) text += "l" + std::to_string(i) + "\n";
    text += "\f\nafter\n";
    hlp_free_document(&doc);
    ASSERT_EQ(load(text, 20), 1);
    Lines all = lines();
    // 42 lines: 25 text lines, 15 copies, "after", and the empty line left by the final line feed.
    // The form feed line has nothing after the form feed, so each copy is empty.
    ASSERT_EQ(all.size(), 42u);
    EXPECT_EQ(all[24], "l24");
    for (int i = 25; i < 40; i++) EXPECT_EQ(all[i], "") << i;
    EXPECT_EQ(all[40], "after");

    // At a page boundary (line 20): nothing.
    text.clear();
    for (int i = 0; i < 20; i++) text += "x\n";
    text += "\fgone\nnext\n";
    hlp_free_document(&doc);
    ASSERT_EQ(load(text, 20), 1);
    EXPECT_EQ(doc.line_count, 22);
    EXPECT_STREQ(doc.lines[20], "next");
}

TEST_F(HelpLoad, FormFeedCopiesRunCommandsAgainButMakeKeywordsOnce)
{
    ASSERT_EQ(load("a\n\f`CO(4,1);`KEYWORD(k,T);x\n", 4), 1);
    const Lines all = lines();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[1], " `CO(4,1);`ck(14,01);k`co(07,01);x");
    EXPECT_EQ(all[2], all[1]);
    EXPECT_EQ(all[3], all[1]);
    EXPECT_EQ(doc.keyword_count, 1);
    EXPECT_EQ(doc.first_keyword->line, 1);
    EXPECT_EQ(doc.first_keyword->column, 1);
}

TEST_F(HelpLoad, LineAttributesCarryColoursIntoTheNextLines)
{
    ASSERT_EQ(load("plain\n`CO(4,1);red\nstill\n`COLOR();back\n", 5), 1);
    EXPECT_EQ(doc.line_attrs[0], 0) << "the base colour";
    EXPECT_EQ(doc.line_attrs[1], HLP_TEXT_COLOUR);
    EXPECT_EQ(doc.line_attrs[2], 0x14);
    EXPECT_EQ(doc.line_attrs[3], 0x14);
    EXPECT_EQ(doc.line_attrs[4], HLP_TEXT_COLOUR);
    EXPECT_EQ(widest, 5);
}

TEST_F(HelpLoad, WidestDisplayWidthLeavesMarkupOut)
{
    ASSERT_EQ(load("`CO(1,2);abc\nSee `KEYWORD(Index,[MAIN.HLP]INDEX); here\n\tx\n", 5), 1);
    // 14 is "See Index here" once the KEYWORD markup gives way to its text "Index". "abc" and the
    // tab-expanded "  x" are only 3 wide.
    EXPECT_EQ(widest, 14);
}

TEST_F(HelpLoad, TablesGrowWhenFullAndOutOfMemoryReleasesEverything)
{
    std::string text;
    for (int i = 0; i < 129; i++) text += "`KEYWORD(k" + std::to_string(i) + ",T);" + (i + 1 < 129 ? "\n" : "");
    ASSERT_EQ(load(text, 20), 1);
    // 129 lines, not 130, because the last keyword line has no line feed, and 129 is already past
    // a 20-row page boundary… wait, 129 is not a multiple of 20, yet no fill appears.
    EXPECT_EQ(doc.line_count, 129);
    EXPECT_EQ(doc.keyword_count, 129);
    EXPECT_STREQ(doc.lines[128], "`ck(14,01);k128`co(07,01);");

    // The tables take 2 blocks, then every line its keyword's one, and the
    // first line the block all the lines are stored in. Growing happens when
    // the 128th line is stored.
    const int before_growth = 2 + 128 + 1;
    hlp_free_document(&doc);
    wn_alloc_fail_after(before_growth);
    EXPECT_EQ(load(text, 20), 0) << "no room to grow";
    wn_alloc_fail_after(-1);
    EXPECT_EQ(doc.line_count, 0);
    EXPECT_EQ(doc.lines, nullptr);
    EXPECT_EQ(doc.line_attrs, nullptr);
    EXPECT_EQ(doc.first_keyword, nullptr);
    EXPECT_EQ(doc.keyword_count, 0);

    hlp_free_document(&doc);
    // 134 allocations cover the 131 before growth, the 2 of growing to 256 lines, and the 129th
    // line's keyword. No further allocation is needed, so the load succeeds.
    wn_alloc_fail_after(before_growth + 2 + 1);
    EXPECT_EQ(load(text, 20), 1) << "grown once, to 256 lines: nothing more to take";
    wn_alloc_fail_after(-1);
    EXPECT_EQ(doc.line_count, 129);

    // With 0 or 1 allocation allowed the two tables cannot both be made. The load returns 0 and
    // keeps no lines.
    for (int allowed : {0, 1}) {
        hlp_free_document(&doc);
        wn_alloc_fail_after(allowed);
        EXPECT_EQ(load("a\nb\n", 20), 0) << "no initial tables";
        wn_alloc_fail_after(-1);
        EXPECT_EQ(doc.lines, nullptr);
        EXPECT_EQ(doc.line_count, 0);
    }
}

TEST_F(HelpLoad, LineWithoutMemoryIsLeftOutWithItsKeywords)
{
    // Lines share blocks; a line of 254 characters takes 256 bytes, so 256
    // of them fill the first block. The allocations: 2 tables, the first
    // block, the tables grown at 128 and at 256 lines (2 each), the last
    // line's keyword, then the second block, which fails.
    const int per_block = static_cast<int>(HLP_LINE_BLOCK_SIZE / 256);
    ASSERT_EQ(per_block, 256);
    std::string full_lines;
    for (int i = 0; i < per_block; i++) full_lines += std::string(254, 'x') + "\n";
    wn_alloc_fail_after(2 + 1 + 2 + 2 + 1);
    // Eight allocations store all 256 full lines in the first block and make the keyword of the
    // 257th line. The second block then fails, so that line is not stored.
    const int result = load(full_lines + "`KEYWORD(k,T);", 3);
    wn_alloc_fail_after(-1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(doc.line_count, per_block) << "every line that fitted the first block, nothing after";
    EXPECT_EQ(doc.keyword_count, 0) << "the keyword went with its line";
    EXPECT_EQ(doc.first_keyword, nullptr);
    EXPECT_EQ(doc.last_keyword, nullptr);

    // A form-feed line without memory loses its remaining copies too, and
    // the page fill stops.
    hlp_free_document(&doc);
    // Seven allocations leave nothing for the form feed line's block. Neither its copies, "c", nor
    // any fill line up to a multiple of 6 is stored, so the count stays at 256.
    wn_alloc_fail_after(2 + 1 + 2 + 2);
    EXPECT_EQ(load(full_lines + "\fb\nc", 6), 1);
    wn_alloc_fail_after(-1);
    EXPECT_EQ(doc.line_count, per_block);

    // A line that does not fit the last block starts a new one; the lines
    // before it stay where they are.
    hlp_free_document(&doc);
    ASSERT_EQ(load(full_lines + "next\n", 3), 1);
    // "next" opens a second block, and the final line feed adds an empty line: 258 lines. That is
    // a multiple of the 3-row page, so no fill line follows.
    ASSERT_EQ(doc.line_count, per_block + 2);
    EXPECT_EQ(std::string(doc.lines[per_block - 1]), std::string(254, 'x'));
    EXPECT_STREQ(doc.lines[per_block], "next");
    EXPECT_STREQ(doc.lines[per_block + 1], "");
}

TEST_F(HelpLoad, StopsGrowingAtTheSixteenBitLineCount)
{
    std::string text;
    text.reserve(200000);
    for (int i = 0; i < 40000; i++) text += "x\n";
    text += "`DOS(echo ran > ran.txt);\n";
    doc.commands_allowed = 1;
    // 40000 lines run past HLP_MAX_LINES. Loading stops there, so the DOS line after them is
    // neither stored nor run, even with commands allowed.
    ASSERT_EQ(load(text, 20), 1);
    EXPECT_EQ(doc.line_count, HLP_MAX_LINES);
    EXPECT_STREQ(doc.lines[HLP_MAX_LINES - 1], "x");
    EXPECT_FALSE(std::filesystem::exists("ran.txt")) << "lines past the limit are not run";

    // The next file starts with an empty read buffer.
    hlp_free_document(&doc);
    ASSERT_EQ(load("fresh\n", 3), 1);
    EXPECT_STREQ(doc.lines[0], "fresh");
}

TEST_F(HelpLoad, BinaryFileLoadsWhatItCan)
{
    std::string text;
    uint32_t seed = 12345;
    // Each step of a linear congruential sequence supplies its top byte. Every 997th byte is
    // followed by an unfinished "`KEYWORD(", and every 1409th by "`CO(". The load has to succeed
    // and keep every line within 255 characters.
    for (int i = 0; i < 20000; i++) {
        seed = seed * 1103515245u + 12345u;
        const char byte = static_cast<char>(seed >> 24);
        text += byte == '\x1A' ? 'z' : byte;  // no Ctrl-Z: the whole file is read
        if (i % 997 == 0)
            text += "`KEYWORD(";
        if (i % 1409 == 0)
            text += "`CO(";
    }
    ASSERT_EQ(load(text, 20), 1);
    EXPECT_GE(doc.line_count, 20);
    for (int i = 0; i < doc.line_count; i++) EXPECT_LE(std::strlen(doc.lines[i]), 255u);
}

// ---- Finding the file ------------------------------------------------------

TEST_F(HelpLoad, FindsTheFileHereThenInTheHelpDirectory)
{
    // The current directory is searched first, then KOVHELP with or without a trailing slash, and
    // a directory path of over 120 characters still works. A miss returns -1 and beeps once at 512
    // Hz. pc_tones_clear makes the count cover only this test.
    std::filesystem::create_directory("helpdir");
    put_file("helpdir/X.HLP", "from the help directory\n");
    tmr_install(13107);
    pc_tones_clear();

    ASSERT_EQ(load("here\n", 3, "Y.HLP"), 1);
    EXPECT_STREQ(doc.lines[0], "here");

    hlp_free_document(&doc);
    hlp_init_document(&doc, "X.HLP", "");
    EXPECT_EQ(hlp_open_document(&doc), -1) << "KOVHELP unset: not found";
    EXPECT_EQ(tones_at(512), 1) << "the not-found beep";

    for (const char* dir : {"helpdir", "helpdir/"}) {
        SCOPED_TRACE(dir);
        setenv("KOVHELP", (scratch + "/" + dir).c_str(), 1);
        const int handle = hlp_open_document(&doc);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(hlp_load_document(&doc, handle, 3, nullptr), 1);
        EXPECT_STREQ(doc.lines[0], "from the help directory");
        hlp_free_document(&doc);
    }

    // A directory path far longer than 81 characters.
    const std::string deep = scratch + "/" + std::string(120, 'd');
    std::filesystem::create_directory(deep);
    put_file(deep + "/X.HLP", "deep\n");
    setenv("KOVHELP", deep.c_str(), 1);
    const int deep_handle = hlp_open_document(&doc);
    ASSERT_GE(deep_handle, 0);
    ASSERT_EQ(hlp_load_document(&doc, deep_handle, 3, nullptr), 1);
    EXPECT_STREQ(doc.lines[0], "deep");
    hlp_free_document(&doc);

    // A file in the current directory wins.
    put_file("X.HLP", "current\n");
    const int handle = hlp_open_document(&doc);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(hlp_load_document(&doc, handle, 3, nullptr), 1);
    EXPECT_STREQ(doc.lines[0], "current");
    // Opening a file that is found adds no beep, so the count stays at the one from the miss.
    EXPECT_EQ(tones_at(512), 1);
    tmr_remove();
}

TEST_F(HelpLoad, NamesAreLookedUpRegardlessOfCase)
{
    std::filesystem::create_directory("dir");
    put_file("index.hlp", "lower\n");
    put_file("dir/Main.Hlp", "mixed\n");

    const struct {
        const char* dir;
        const char* name;
        const char* found;  // null: not found
    } cases[] = {
        {"", "INDEX.HLP", "index.hlp"},       {"", "index.hlp", "index.hlp"},
        {"", "dir/MAIN.HLP", "dir/Main.Hlp"}, {"dir", "MAIN.HLP", "dir/Main.Hlp"},
        {"dir/", "main.hlp", "dir/Main.Hlp"}, {"", "MISSING.HLP", nullptr},
        {"nodir", "MAIN.HLP", nullptr},       {"", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + " | " + c.name);
        std::string found;
        // Every part of the path is matched regardless of case, so "dir/MAIN.HLP" finds
        // "dir/Main.Hlp". On success found gets the real spelling and the result is 1. A missing
        // file, a missing directory and an empty name give 0.
        EXPECT_EQ(hlp_find_file(c.dir, c.name, &found), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(found, c.found);
        }
    }

    hlp_free_document(&doc);
    hlp_init_document(&doc, "INDEX.HLP", "");
    const int handle = hlp_open_document(&doc);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(hlp_load_document(&doc, handle, 3, nullptr), 1);
    EXPECT_STREQ(doc.lines[0], "lower");
}

// A directory that carries the file's name, and an empty name, both fail to open with -1.
TEST_F(HelpLoad, OnlyRegularFilesOpen)
{
    std::filesystem::create_directory("A.HLP");
    hlp_init_document(&doc, "A.HLP", "");
    EXPECT_EQ(hlp_open_document(&doc), -1);
    hlp_init_document(&doc, "", "");
    EXPECT_EQ(hlp_open_document(&doc), -1);
}

// commands_allowed is 1 for 0644, 0600 and 0444, where neither group nor others may write. It is 0
// once either write bit is set. Either way the line is stored as written, and ran.txt appears only
// when commands are allowed.
TEST_F(HelpLoad, CommandsRunOnlyFromFilesNobodyElseMayChange)
{
    const struct {
        mode_t mode;
        uint16_t allowed;
    } cases[] = {
        {0644, 1}, {0600, 1}, {0444, 1}, {0664, 0}, {0646, 0}, {0666, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        // ran.txt and CMD.HLP are removed first, so each mode gets a fresh file and a fresh check.
        std::filesystem::remove("ran.txt");
        hlp_free_document(&doc);
        std::filesystem::remove("CMD.HLP");
        put_file("CMD.HLP", "`DOS(echo ran > ran.txt);shown\n", c.mode);
        hlp_init_document(&doc, "CMD.HLP", "");
        doc.text_window = &win;
        const int handle = hlp_open_document(&doc);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(doc.commands_allowed, c.allowed);
        ASSERT_EQ(hlp_load_document(&doc, handle, 3, nullptr), 1);
        EXPECT_STREQ(doc.lines[0], "`DOS(echo ran > ran.txt);shown") << "the file still shows";
        EXPECT_EQ(std::filesystem::exists("ran.txt"), c.allowed == 1);
    }
}

// hlp_read_line stores at most max characters and returns 1 while more text follows, 0 at the end.
// "ab\ncd" gives "ab", then "cd" with 0, then "" with 0. With max 4, "abcdefghij" splits into
// "abcd", "efgh" and "ij". A failing read gives 0 and "".
TEST_F(HelpLoad, ReadLineReportsTheEnd)
{
    const struct {
        const char* text;
        int16_t max;
        long failing_read;  // 0: none
        std::vector<std::pair<int, std::string>> reads;
    } cases[] = {
        {"ab\ncd", 7, 0, {{1, "ab"}, {0, "cd"}, {0, ""}}},
        {"abcdefghij", 4, 0, {{1, "abcd"}, {1, "efgh"}, {0, "ij"}}},
        {"ab\ncd", 7, 1, {{0, ""}}},  // a read error is the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        put_file("R.TXT", c.text);
        const int handle = dos_open("R.TXT");
        ASSERT_GE(handle, 0);
        // When failing_read is non-zero, the read that many calls from now fails with EIO; when it
        // is 0, no failure is armed.
        dos_test_fail(DOS_OP_READ, c.failing_read ? dos_test_calls(DOS_OP_READ) + c.failing_read : 0, EIO);
        char line[8];
        for (const auto& [result, text] : c.reads) {
            EXPECT_EQ(hlp_read_line(handle, line, c.max), result);
            EXPECT_EQ(line, text);
        }
        dos_close(handle);
        dos_reset();
    }
}

// Freeing clears the keywords, lines and counts, and moves the cursor to a row at or below
// con_rows, off the screen. A second free of the same document is accepted.
TEST_F(HelpLoad, FreeDocumentReleasesAndHidesTheCursor)
{
    ASSERT_EQ(load("`KEYWORD(a,A);\n`KEYWORD(b,[F.HLP]B);\n", 3), 1);
    ASSERT_EQ(doc.keyword_count, 2);
    wn_cursor_set(5, 5);
    hlp_free_document(&doc);
    EXPECT_EQ(doc.first_keyword, nullptr);
    EXPECT_EQ(doc.last_keyword, nullptr);
    EXPECT_EQ(doc.keyword_count, 0);
    EXPECT_EQ(doc.lines, nullptr);
    EXPECT_EQ(doc.line_count, 0);
    int16_t col = 0, row = 0;
    wn_cursor_get(&col, &row);
    EXPECT_GE(row, con_rows) << "the cursor is below the screen";
    hlp_free_document(&doc);  // a second time is harmless
}

TEST_F(HelpLoad, InitGivesTheStartValues)
{
    // A 60-character name is kept to 40 characters, a null second argument is accepted, and
    // search_text starts empty. The colours and the tab width of 2 are the values a new document
    // starts with.
    hlp_init_document(&doc, std::string(60, 'f').c_str(), nullptr);
    EXPECT_EQ(doc.keyword_colour, 0x1E);
    EXPECT_EQ(doc.selected_colour, 0x71);
    EXPECT_EQ(doc.text_colour, 0x17);
    EXPECT_EQ(doc.first_char_colour, 0x1B);
    EXPECT_EQ(doc.tab_width, 2);
    EXPECT_EQ(std::string(doc.file_name), std::string(40, 'f'));
    EXPECT_STREQ(doc.search_text, "");
}

}  // namespace
