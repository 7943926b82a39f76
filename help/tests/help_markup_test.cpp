// help_markup_test.cpp - the markup processor drawing lines into a window,
// and what it does to lines and to the document while they are loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "console/console_timer.h"
#include "help/help_doc.h"
#include "help/help_markup.h"
#include "help/tests/help_test_support.h"
#include "pc/pc_timer.h"
#include "pc/pc_video.h"

namespace {

using HelpMarkup = HelpTest;

// A line drawn with the base colour 0x17: the characters that show, and the
// attribute of each, and the window's attribute afterwards.
struct DrawCase {
    const char* line;
    const char* shown;
    std::vector<uint8_t> attrs;  // one per shown character
    uint8_t attr_after;
};

// Each case starts with the window attribute at 0x17, background in the high nibble and foreground
// in the low one. `CO(1,2) in "a`CO(1,2)b" gives foreground 1 and background 2, so b is 0x21. The
// negative case gives foreground 15 and background 14, so 0xEF. In the unknown-name case PINK
// falls back to the base foreground 7 and RED gives background 4, so 0x47.
TEST_F(HelpMarkup, DrawsCommandsAsColoursAndHidesThem)
{
    const DrawCase cases[] = {
        {"`COLOR(YELLOW,BLUE);Title", "Title", {0x1E, 0x1E, 0x1E, 0x1E, 0x1E}, 0x1E},
        {"`color(yellow,);x", "x", {0x1E}, 0x1E},   // background from the base colour
        {"`COLOR(PINK,RED);x", "x", {0x47}, 0x47},  // unknown name: base half
        {"`COLOR(,);x", "x", {0x17}, 0x17},
        {"`CO(?,4);x", "x", {0x47}, 0x47},  // foreground from the base colour
        {"`CO(14,1);ab`CO(?,?);c", "abc", {0x1E, 0x1E, 0x17}, 0x17},
        {"`CO(-1,-2);x", "x", {0xEF}, 0xEF},                  // negative numbers reduced into 0..15
        {"`CO(31,17);x", "x", {0x1F}, 0x1F},                  // and numbers past 15
        {"`CK(14,1);Ab", "Ab", {0x1B, 0x1E}, 0x1E},           // first character in its own colour
        {"`CK(14,1);`CO(2,0);Ab", "Ab", {0x1B, 0x02}, 0x02},  // the mark waits for a character
        {"`COLOR_HILITE(BLACK,WHITE);", "", {}, 0x17},
        {"a`COLOR_KEYS(RED,);b", "ab", {0x17, 0x17}, 0x17},
        {"`FOO(bar);x", "bar);x", {0x17, 0x17, 0x17, 0x17, 0x17, 0x17}, 0x17},
        {"ab`cd", "ab", {0x17, 0x17}, 0x17},             // no "(": the rest is a hidden name
        {"`CO(5);x", "", {}, 0x05},                      // no comma: the argument takes the line
        {"a`CO(1,2)b", "ab", {0x17, 0x21}, 0x21},        // no semicolon: ends at ")"
        {"`KEYWORD(Index,INDEX);x", "x", {0x17}, 0x17},  // left over at drawing: hidden
        {"`", "", {}, 0x17},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Reset before each case, since most commands leave their colour in win.attr for the next
        // one.
        win.attr = 0x17;
        // Every case line holds a backquote, so draw reports it as drawn (1), even for a lone "`"
        // that shows nothing.
        EXPECT_EQ(draw(c.line, 0x17), 1);
        const std::string shown = c.shown;
        // Only as many cells as the expected text are compared, so an empty expectation checks no
        // cells.
        EXPECT_EQ(row_text(0, 0, static_cast<int>(shown.size())), shown);
        for (size_t i = 0; i < c.attrs.size(); i++)
            EXPECT_EQ(cell_attr(static_cast<int>(i), 0), c.attrs[i]) << "character " << i;
        // Hidden markup takes no column, so the cursor ends exactly after the shown characters.
        EXPECT_EQ(win.cur_x, static_cast<int16_t>(shown.size())) << "the cursor follows the text";
        EXPECT_EQ(win.attr, c.attr_after);
        // Cleared so one case's characters cannot satisfy the next case's row check.
        wn_clear(&win);
    }
}

// With the default base, COLOR_HILITE(BLACK,WHITE) puts WHITE (15) in the background and BLACK (0)
// in the foreground, giving 0xF0. COLOR_FIRST_CHAR(RED,BLUE) gives 0x14. COLOR_KEY(LIGHTGREEN,)
// takes foreground 10 and the base background 1, giving 0x1A.
TEST_F(HelpMarkup, ColourCommandsChangeTheDocumentColourSet)
{
    draw("`COLOR_HILITE(BLACK,WHITE);`COLOR_FIRST_CHAR(RED,BLUE);`COLOR_KEY(LIGHTGREEN,);");
    EXPECT_EQ(doc.selected_colour, 0xF0);
    EXPECT_EQ(doc.first_char_colour, 0x14);
    EXPECT_EQ(doc.keyword_colour, 0x1A);
    // None of these three commands touches the text colour.
    EXPECT_EQ(doc.text_colour, HLP_TEXT_COLOUR);
    EXPECT_EQ(win.attr, 0x17) << "none of them changes the drawing colour";

    // COLOR_DEFAULT(WHITE,RED) sets both text_colour and the drawing colour to 0x4F. After it,
    // both empty commands resolve to 0x4F.
    draw("`COLOR_DEFAULT(WHITE,RED);x`COLOR_HILITE();`COLOR();y");
    EXPECT_EQ(doc.text_colour, 0x4F);
    EXPECT_EQ(cell_attr(0, 0), 0x4F);
    EXPECT_EQ(doc.selected_colour, 0x4F) << "() stands for the text colour in force";
    EXPECT_EQ(cell_attr(1, 0), 0x4F);

    // Back to 0x17, so the next line can show COLOR_DEFAULT() restoring the drawing colour without
    // writing text_colour.
    doc.text_colour = 0x17;
    draw("`COLOR(RED,);a`COLOR_DEFAULT();b", 0x17);
    // RED on the base background 1: 0x14.
    EXPECT_EQ(cell_attr(0, 0), 0x14);
    EXPECT_EQ(cell_attr(1, 0), 0x17) << "COLOR_DEFAULT() only sets the drawing colour";
    EXPECT_EQ(doc.text_colour, 0x17);
}

// A return of 0 tells the caller to draw the line itself, so nothing is written and the cursor
// stays.
TEST_F(HelpMarkup, LineWithoutCommandsIsLeftToTheCaller)
{
    EXPECT_EQ(draw("plain text"), 0);
    EXPECT_EQ(cell_ch(0, 0), ' ');
    EXPECT_EQ(win.cur_x, 0);
}

// The third draw argument is the first display column: with 2, "ab" is skipped and "cdef" lands at
// column 0, leaving the cursor at 4.
TEST_F(HelpMarkup, DrawsFromTheFirstDisplayColumnWithinTheTextWidth)
{
    draw("`CO(4,1);abcdef", 0x17, 2);
    EXPECT_EQ(row_text(0, 0, 5), "cdef ");
    EXPECT_EQ(win.cur_x, 4);

    // Markup characters do not count as display columns.
    wn_clear(&win);
    // Display columns a, b and c are skipped while the two CO commands in between still run, so
    // "def" starts the row.
    draw("a`CO(4,1);bc`CO(5,1);def", 0x17, 3);
    EXPECT_EQ(row_text(0, 0, 4), "def ");

    // The window is 80 wide with a frame, so 78 text columns.
    std::string long_line = "`CO(2,1);" + std::string(100, 'z');
    draw(long_line);
    EXPECT_EQ(win.cur_x, 78) << "stops at the frame's text width";
    // Column 79 of screen row 1 is the frame's right edge beside the window's first text row.
    EXPECT_EQ(pc_test_char(79, 1), wn_border_chars[1][2]) << "the frame stays";

    // A window that advances and scrolls by itself: the row still ends at the frame.
    win.flags |= WN_ADVANCE | WN_SCROLL;
    // Even with advance and scroll on, a markup row is cut at the text width rather than continued
    // on the next row.
    draw("`CO(2,1);" + std::string(100, 'y'));
    EXPECT_EQ(win.cur_x, 78);
    EXPECT_EQ(win.cur_y, 0);
    EXPECT_EQ(row_text(1, 0, 2), "  ") << "nothing wrapped or scrolled";
    // Restore the flags so later tests in the fixture see the plain window.
    win.flags &= static_cast<uint16_t>(~(WN_ADVANCE | WN_SCROLL));
}

TEST_F(HelpMarkup, SoundPlaysOnlyWhenDrawingWithPlay)
{
    // The timer is installed here because the tone check relies on it; it is removed at the end.
    tmr_install(13107);
    pc_tones_clear();
    // Play argument 0: the command is parsed and hidden but no tone is queued.
    draw("`SOUND(440,5);x", 0x17, 0, 0);
    EXPECT_TRUE(pc_tones().empty());
    load_line("`SOUND(440,5);x");
    EXPECT_TRUE(pc_tones().empty()) << "never while loading";
    // Play argument 1 queues exactly one tone at the given frequency.
    draw("`SOUND(440,5);x", 0x17, 0, 1);
    ASSERT_EQ(pc_tones().size(), 1u);
    EXPECT_EQ(pc_tones()[0].hz, 440u);
    // The recorded tones are not cleared here, so the count staying at 1 shows neither command
    // added a tone.
    draw("`SOUND(18,5);`SOUND(-300,5);x", 0x17, 0, 1);
    EXPECT_EQ(pc_tones().size(), 1u) << "18 Hz and below make no sound";
    tmr_remove();
}

TEST_F(HelpMarkup, DelayWaitsClockTicksWhileLoadingAndDrawing)
{
    // pc_clock counts ticks; the check only bounds the wait from below.
    const uint32_t start = pc_clock();
    draw("`DELAY(3);x");
    EXPECT_GE(pc_clock() - start, 3u);
    const uint32_t again = pc_clock();
    // Unlike SOUND, DELAY waits during loading as well.
    load_line("`DELAY(2);x");
    EXPECT_GE(pc_clock() - again, 2u);
}

TEST_F(HelpMarkup, BlinkSwitchesBetweenBlinkingAndBrightBackgrounds)
{
    // Argument 0 clears VID_MODE_BLINK in the mode control value; 1 sets it, and the name matches
    // in lower case too.
    draw("`BLINK(0);x");
    EXPECT_EQ(vid_mode_control & VID_MODE_BLINK, 0);
    draw("`blink(1);x");
    EXPECT_NE(vid_mode_control & VID_MODE_BLINK, 0);
    // An empty argument is not 0, so it turns blinking back on after the BLINK(0).
    draw("`BLINK(0);`BLINK();x");
    EXPECT_NE(vid_mode_control & VID_MODE_BLINK, 0) << "anything but 0 blinks";
}

// Expected widths come from the cases: 8 and 9 are taken, 12 gives 1, and 0, x, empty and -4 leave
// the width at 2.
TEST_F(HelpMarkup, TabSetsTheWidthForLaterLines)
{
    const struct {
        const char* command;
        int16_t width;
    } cases[] = {
        {"`TAB(8);", 8}, {"`TAB(12);", 1}, {"`TAB(9);", 9},  {"`TAB(0);", 2},
        {"`TAB(x);", 2}, {"`TAB();", 2},   {"`TAB(-4);", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case starts from width 2, so the tab on the command's own line is expanded with 2.
        doc.tab_width = 2;
        const std::string command = c.command;
        // Tab stops count markup characters. "`TAB(8);" is 8 long, so the tab at column 8 goes a
        // whole width on (2 blanks). "`TAB(12);" is 9 long, so one blank reaches column 10.
        const std::string blanks(2 - command.size() % 2, ' ');
        EXPECT_EQ(load_line(command + "\tx"), command + blanks + "x") << "the command's own line keeps the old width";
        EXPECT_EQ(doc.tab_width, c.width);
        // A tab at column 0 of a later line gives exactly the new width in blanks.
        EXPECT_EQ(load_line("\tx"), std::string(static_cast<size_t>(c.width), ' ') + "x");
    }
}

// ---- Loading: keywords and the colour commands written in -----------------

TEST_F(HelpMarkup, KeywordIsRewrittenToItsTextBetweenColourCommands)
{
    // Line number 7 is passed in. The keyword becomes ck with the keyword colour 0x1E (foreground
    // 14, background 01), its text, then co with the text colour 0x17 (07, 01). Numbers are
    // written as two digits.
    EXPECT_EQ(load_line("`KEYWORD(Printing,PRINT-TOPIC);", 7), "`ck(14,01);Printing`co(07,01);");
    auto list = keywords();
    ASSERT_EQ(list.size(), 1u);
    // The keyword keeps the line it was loaded on and its display column.
    EXPECT_EQ(list[0]->line, 7);
    EXPECT_EQ(list[0]->column, 0);
    EXPECT_EQ(list[0]->command, 0);
    EXPECT_STREQ(list[0]->text, "Printing");
    EXPECT_STREQ(list[0]->target, "PRINT-TOPIC");
    EXPECT_EQ(list[0]->file, nullptr);
    EXPECT_EQ(doc.keyword_count, 1);

    // Drawn again, the stored line shows the text in the load-time colours.
    draw("`ck(14,01);Printing`co(07,01);x");
    EXPECT_EQ(row_text(0, 0, 9), "Printingx");
    // The CK mark gives the first character of the text the first-character colour.
    EXPECT_EQ(cell_attr(0, 0), HLP_FIRST_CHAR_COLOUR);
    EXPECT_EQ(cell_attr(1, 0), 0x1E);
    // The trailing co restores the text colour for what follows.
    EXPECT_EQ(cell_attr(8, 0), 0x17);
}

// Columns count shown characters only: "See " gives 4, and "`CO(1,2);ab" gives 2. A [file] prefix
// fills file; an empty [] leaves it null. {command} sets command to 1 and puts the command text in
// file. Without a comma the rest of the line, ")" included, is the text.
TEST_F(HelpMarkup, KeywordForms)
{
    const struct {
        const char* line;
        int16_t column;
        uint16_t command;
        const char* text;
        const char* target;
        const char* file;  // null: none
        const char* stored;
    } cases[] = {
        {"See `KEYWORD(Index,[MAIN.HLP]INDEX); here", 4, 0, "Index", "INDEX", "MAIN.HLP",
         "See `ck(14,01);Index`co(07,01); here"},
        {"`KEYWORD(Dir,{DIR /W});", 0, 1, "Dir", "", "DIR /W", "`ck(14,01);Dir`co(07,01);"},
        {"`CO(1,2);ab`keyword(mixed Case,Target x);", 2, 0, "mixed Case", "Target x", nullptr,
         "`CO(1,2);ab`ck(14,01);mixed Case`co(07,01);"},
        {"x`KEYWORD(A,[]T);", 1, 0, "A", "T", nullptr, "x`ck(14,01);A`co(07,01);"},
        {"`KEYWORD(Go,{echo hi}then);", 0, 1, "Go", "then", "echo hi", "`ck(14,01);Go`co(07,01);"},
        {"`KEYWORD(NoSemi,T) tail", 0, 0, "NoSemi", "T", nullptr, "`ck(14,01);NoSemi tail"},
        {"`KEYWORD(Lost)", 0, 0, "Lost)", "", nullptr, "`ck(14,01);Lost)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Freed first, so each case's list holds only its own keyword.
        hlp_free_document(&doc);
        EXPECT_EQ(load_line(c.line), c.stored);
        auto list = keywords();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->column, c.column);
        EXPECT_EQ(list[0]->command, c.command);
        EXPECT_STREQ(list[0]->text, c.text);
        EXPECT_STREQ(list[0]->target, c.target);
        if (c.file) {
            EXPECT_STREQ(list[0]->file, c.file);
        } else {
            EXPECT_EQ(list[0]->file, nullptr);
        }
    }
}

TEST_F(HelpMarkup, KeywordsKeepDocumentOrderAndTheColoursOfLoadTime)
{
    // Columns 0 and 2: "a" and "-" each take one shown column before "bb".
    load_line("`COLOR_KEY(WHITE,RED);`KEYWORD(a,A);-`KEYWORD(bb,B);", 3);
    load_line("`KEYWORD(c,C);", 4);
    auto list = keywords();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->column, 0);
    EXPECT_EQ(list[1]->column, 2);
    EXPECT_EQ(list[2]->line, 4);
    // Keywords form a doubly linked list in the order they were met, across lines.
    EXPECT_EQ(list[1]->prev, list[0]);
    EXPECT_EQ(doc.last_keyword, list[2]);
    // The line's colour commands are written before its commands run: the
    // first line still has the old keyword colour, the next the new one.
    EXPECT_EQ(load_line("`KEYWORD(d,D);"), "`ck(15,04);d`co(07,01);");
}

// In the first two cases the expected results keep exactly 233 characters of the source line, and
// the keywords are rewritten from those. The first keeps 14 + 219; the second keeps 233 x's.
TEST_F(HelpMarkup, LongLineIsCutAtACommandBoundaryToMakeRoomForColours)
{
    // A keyword near the start: the tail of the line gives way.
    std::string tail_cut = load_line("`KEYWORD(k,t);" + std::string(230, 'x'));
    EXPECT_LE(tail_cut.size(), 255u);
    EXPECT_EQ(tail_cut, "`ck(14,01);k`co(07,01);" + std::string(233 - 14, 'x'));
    EXPECT_EQ(doc.keyword_count, 1);

    // A keyword that cannot keep its colours is cut off whole.
    hlp_free_document(&doc);
    std::string keyword_cut = load_line(std::string(240, 'x') + "`KEYWORD(k,t);");
    EXPECT_EQ(keyword_cut, std::string(233, 'x'));
    EXPECT_EQ(doc.keyword_count, 0);

    // A command is never split by the cut.
    hlp_free_document(&doc);
    std::string command_kept = load_line("`KEYWORD(k,t);" + std::string(215, 'x') + "`CO(1,2);" + std::string(10, 'y'));
    // 14 + 215 = 229 source characters; the 9-character CO would pass 233, so it is dropped with
    // everything after it.
    EXPECT_EQ(command_kept, "`ck(14,01);k`co(07,01);" + std::string(215, 'x'))
        << "the CO command would cross the limit: it goes whole";

    // Many keywords: every one that stays is whole and the line fits.
    hlp_free_document(&doc);
    std::string many;
    // 18 keywords of 14 characters each: 252 characters before rewriting.
    for (int i = 0; i < 18; i++) many += "`KEYWORD(k,t);";
    std::string stored = load_line(many);
    EXPECT_LE(stored.size(), 255u);
    EXPECT_EQ(doc.keyword_count, 7);
    // Each kept keyword is stored as an 11-character ck, its 1-character text and an 11-character
    // co.
    EXPECT_EQ(stored.size(), 7u * (11 + 1 + 11));
}

// With every allocation failing, no keyword is recorded, yet the line is still rewritten with its
// colours.
TEST_F(HelpMarkup, KeywordOutOfMemoryStillShowsItsText)
{
    // The keyword and its strings are one block.
    wn_alloc_fail_after(0);
    EXPECT_EQ(load_line("`KEYWORD(Index,[MAIN.HLP]INDEX);"), "`ck(14,01);Index`co(07,01);");
    // -1 lets allocations succeed again.
    wn_alloc_fail_after(-1);
    EXPECT_EQ(doc.keyword_count, 0);
    EXPECT_EQ(doc.first_keyword, nullptr);
}

TEST_F(HelpMarkup, KeywordCountStopsAtItsSixteenBitLimit)
{
    // At the limit, the count does not move and nothing is linked, but the text is still
    // rewritten.
    doc.keyword_count = HLP_MAX_KEYWORDS;
    EXPECT_EQ(load_line("`KEYWORD(a,A);"), "`ck(14,01);a`co(07,01);");
    EXPECT_EQ(doc.keyword_count, HLP_MAX_KEYWORDS);
    EXPECT_EQ(doc.first_keyword, nullptr);
    // Put back so the count matches the empty list again.
    doc.keyword_count = 0;
}

// ---- Fonts --------------------------------------------------------------

TEST_F(HelpMarkup, FontLoadsOnceWhileTheFileIsLoaded)
{
    // Files are written in a scratch directory.
    enter_scratch();
    // 256 glyphs of 8 bytes each; the expected height of 8 matches 8 bytes per glyph.
    std::string glyphs(256 * 8, '\0');
    glyphs[65 * 8] = '\x7E';
    // The name is written in upper case while the command uses lower case.
    put_file("THIN.FNT", glyphs);

    // After loading, the mode in the stored line is replaced by "?", so later draws and reloads of
    // that line do nothing.
    EXPECT_EQ(load_line("`FONT(thin.fnt,1);x"), "`FONT(thin.fnt,?);x");
    EXPECT_EQ(pc_vga.font_height[1], 8);
    // In the font block each glyph takes 32 bytes, so glyph 65 starts at 65 * 32.
    EXPECT_EQ(pc_vga.font[1][65 * 32], 0x7E);
    EXPECT_EQ(pc_vga.font_height[0], 0) << "block 0 untouched";

    // Zeroed so any second load would show up as a height of 8 again.
    pc_vga.font_height[1] = 0;
    draw("`FONT(thin.fnt,?);x");
    load_line("`FONT(thin.fnt,?);x");
    EXPECT_EQ(pc_vga.font_height[1], 0) << "mode ? does nothing";
    draw("`FONT(thin.fnt,1);x");
    EXPECT_EQ(pc_vga.font_height[1], 0) << "nothing while drawing";

    // Mode 0 loads into block 0.
    load_line("`FONT(thin.fnt,0);x");
    EXPECT_EQ(pc_vga.font_height[0], 8) << "mode 0 is block 0";
}

TEST_F(HelpMarkup, FontThatCannotBeReadChangesNothing)
{
    enter_scratch();
    // A 300-byte file that the expected result treats as unreadable, beside one that does not
    // exist.
    put_file("BAD.FNT", std::string(300, 'x'));
    // Neither failed command may change which font block is selected.
    const uint8_t select = pc_vga.font_select;
    load_line("`FONT(missing.fnt,1);`FONT(bad.fnt,1);x");
    EXPECT_EQ(pc_vga.font_height[1], 0);
    EXPECT_EQ(pc_vga.font_select, select);

    // 256 glyphs of 14 bytes: a readable font, so only the failed allocation keeps it out.
    put_file("GOOD.FNT", std::string(256 * 14, '\0'));
    wn_alloc_fail_after(0);
    load_line("`FONT(good.fnt,1);x");
    wn_alloc_fail_after(-1);
    EXPECT_EQ(pc_vga.font_height[1], 0) << "no buffer: no font";
}

// ---- Commands from help files -------------------------------------------

TEST_F(HelpMarkup, DosRunsWhileLoadingAndAtEveryDrawingWhenAllowed)
{
    // Shell commands run only when commands_allowed is set on the document.
    enter_scratch();
    doc.commands_allowed = 1;
    const std::string line = "`DOS(echo run >> Ran.txt);x";
    // The command runs once at load and asks for a repaint.
    load_line(line);
    EXPECT_EQ(repaint_pending, 1);
    repaint_pending = 0;
    // Each draw runs it again, so the file gets three lines in all.
    draw(line);
    draw(line);
    std::ifstream ran("Ran.txt");
    std::string all((std::istreambuf_iterator<char>(ran)), std::istreambuf_iterator<char>());
    // The file is opened as Ran.txt, matching the case written in the command.
    EXPECT_EQ(all, "run\nrun\nrun\n") << "case kept as written";
    EXPECT_EQ(repaint_pending, 1);
    // The command is hidden and the text after it is drawn.
    EXPECT_EQ(row_text(0, 0, 2), "x ");
}

TEST_F(HelpMarkup, DosIsSkippedForFilesOthersMayChange)
{
    enter_scratch();
    // With commands off, neither loading nor drawing runs the command or asks for a repaint.
    doc.commands_allowed = 0;
    load_line("`DOS(echo run >> ran.txt);x");
    draw("`DOS(echo run >> ran.txt);x");
    EXPECT_FALSE(std::filesystem::exists("ran.txt"));
    EXPECT_EQ(repaint_pending, 0);
    EXPECT_EQ(row_text(0, 0, 2), "x ") << "the rest of the line still shows";
}

TEST_F(HelpMarkup, FailedCommandStillAsksForTheRepaint)
{
    doc.commands_allowed = 1;
    // COMSPEC names an interpreter that does not exist, so the command fails and returns 0.
    setenv("COMSPEC", "/nonexistent/interpreter", 1);
    EXPECT_EQ(hlp_run_command(&doc, "true"), 0);
    unsetenv("COMSPEC");
    // The repaint is asked for even though the command failed.
    EXPECT_EQ(repaint_pending, 1);
}

// ---- Expansion and argument scanning --------------------------------------

TEST(HelpExpand, TabsTrailingSpaceAndDisplayWidth)
{
    // width is the count of shown characters, without markup. "`CO(1,2);\tx" with width 2: the
    // command's 9 characters bring the tab to column 9, one blank reaches column 10, and the shown
    // width is the blank and x, 2.
    const struct {
        const char* in;
        int16_t tab;
        const char* out;
        int16_t width;
    } cases[] = {
        {"a\tb", 2, "a b", 3},
        {"\t\t", 2, "", 0},  // two tabs, then nothing left
        {"ab\tc", 4, "ab  c", 5},
        {"abcd\tc", 4, "abcd    c", 9},          // a tab at a stop goes a whole width on
        {"`CO(1,2);\tx", 2, "`CO(1,2); x", 2},   // stops count the markup characters
        {"`CO(1,\t2);x", 2, "`CO(1,\t2);x", 1},  // a command is copied as it is
        {"See `KEYWORD(Index,[MAIN.HLP]INDEX); here", 2, "See `KEYWORD(Index,[MAIN.HLP]INDEX); here", 14},
        {"x  \r\t \n\v\f", 2, "x", 1},
        {"\xB0\xFF  ", 2, "\xB0\xFF", 2},  // bytes of 128 and above stay
        {" ", 2, "", 0},
        {"", 2, "", 0},
        {"a\tb", 0, "a b", 3},  // width 0 counts as 1
        {"a\tb", -5, "a b", 3},
        {"`FOO(x) and more", 2, "`FOO(x) and more", 0},  // no semicolon: the command runs on
        {"`KEYWORD(abc);", 2, "`KEYWORD(abc);", 5},      // no comma: the text is the rest, as shown
        // Without a tab, as with one: the same rules.
        {"x  \r \n\v\f", 2, "x", 1},
        {"`CO(1,2);ab`KEYWORD(cd,T);ef  ", 2, "`CO(1,2);ab`KEYWORD(cd,T);ef", 6},
        {"`CO(1,2   ", 2, "`CO(1,2", 0},  // the dropped blanks were the command's
        {"`CO(1,2 \t ", 2, "`CO(1,2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // A zeroed work area of HLP_LINE_AREA bytes, expanded in place.
        char area[HLP_LINE_AREA] = {};
        std::strcpy(area, c.in);
        // Starts at -1, so a case where the width was never written fails.
        int16_t width = -1;
        // The return value is the length of the expanded line.
        EXPECT_EQ(hlp_expand_line(area, &width, c.tab), static_cast<int16_t>(std::strlen(c.out)));
        EXPECT_STREQ(area, c.out);
        EXPECT_EQ(width, c.width);
    }
}

// The area holds at most 255 characters. With 246 a's, the 9-character CO reaches exactly 255, so
// it stays and b is dropped. With 250 a's and tab width 8, the tab would run past 255, so it goes.
TEST(HelpExpand, LineThatWouldOutgrowTheWorkAreaIsCutBeforeWhatDoesNotFit)
{
    const struct {
        std::string in;
        int16_t tab;
        std::string out;
    } cases[] = {
        {std::string(250, 'a') + "\tb", 8, std::string(250, 'a')},
        {std::string(240, 'a') + "\t\t\t\t`CO(1,2);b", 2, std::string(240, 'a')},
        {std::string(246, 'a') + "`CO(1,2);b", 2, std::string(246, 'a') + "`CO(1,2);"},
        {std::string(200, '\t'), 9, ""},
        {"x" + std::string(254, '\t'), 9, "x"},
        {std::string(255, 'z'), 2, std::string(255, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.size());
        char area[HLP_LINE_AREA] = {};
        // Copies at most HLP_LINE_AREA - 1 characters, so the zeroed area stays terminated.
        c.in.copy(area, HLP_LINE_AREA - 1);
        // A null width pointer is allowed.
        hlp_expand_line(area, nullptr, c.tab);
        EXPECT_EQ(std::string(area), c.out);
    }
}

// Copies up to the delimiter, upper-casing a-z when upper is set. At most size - 1 characters are
// stored plus a terminator. The result points past the delimiter, or at the end of the source if
// there is none. With size 4, "abcdef,g" stores "abc" but still returns "g".
TEST(HelpArgs, ScanToCopiesUpToTheDelimiter)
{
    const struct {
        const char* src;
        char delim;
        int16_t upper;
        size_t size;
        const char* copied;
        const char* rest;
    } cases[] = {
        {"yellow,blue)", ',', 1, 64, "YELLOW", "blue)"},
        {"yellow,blue)", ',', 0, 64, "yellow", "blue)"},
        {"no delimiter", ')', 0, 64, "no delimiter", ""},
        {",x", ',', 0, 64, "", "x"},
        {"", ',', 0, 64, "", ""},
        {"abcdef,g", ',', 0, 4, "abc", "g"},  // cut in the destination, not in the source
        {"Mixed-Case 9,", ',', 1, 64, "MIXED-CASE 9", ""},
        {"\xE4\xC4,", ',', 1, 64, "\xE4\xC4", ""},  // only a-z are upper-cased
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        std::string src = c.src;
        char dest[80];
        // Filled with '#' so a write past the destination's size can be seen.
        std::memset(dest, '#', sizeof dest);
        char* rest = hlp_scan_to(src.data(), dest, c.delim, c.upper, c.size);
        EXPECT_STREQ(dest, c.copied);
        EXPECT_STREQ(rest, c.rest);
        EXPECT_EQ(dest[c.size], '#') << "nothing past the destination";
    }
    // Size 0: nothing is written, not even a terminator, and with no comma the result is the end
    // of the source.
    char none = '#';
    std::string src = "abc";
    EXPECT_EQ(hlp_scan_to(src.data(), &none, ',', 0, 0), src.data() + 3);
    EXPECT_EQ(none, '#');
}

TEST(HelpArgs, ColourNames)
{
    const char* names[] = {"BLACK",    "BLUE",         "GREEN",    "CYAN",      "RED",        "MAGENTA",
                           "BROWN",    "LIGHTGRAY",    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN",
                           "LIGHTRED", "LIGHTMAGENTA", "YELLOW",   "WHITE"};
    // A name's index is its place in this 16-name list.
    for (int16_t i = 0; i < 16; i++) EXPECT_EQ(hlp_colour_index(names[i]), i) << names[i];
    const char* others[] = {"", "yellow", "GREY", "YELLOW ", "LIGHT", nullptr};
    // Only exact upper-case names match; a trailing blank, a prefix, an unknown name or null give
    // -1.
    for (const char* other : others) EXPECT_EQ(hlp_colour_index(other), -1) << (other ? other : "null");
}

}  // namespace
