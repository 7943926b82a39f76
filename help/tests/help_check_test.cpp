// help_check_test.cpp - the checker for help authors: each kind of finding
// from a small file, line numbers as the author sees them, files that are
// not help files at all, and kovhelp-check run over the bundled manual.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "help/help_check.h"
#include "help/tests/help_test_support.h"
#include "testing/program_run.h"

namespace {

using Lines = std::vector<std::string>;

// Each case writes its help files with put_file and checks them by relative name after entering
// the scratch directory. KOVHELP is cleared so that a value set outside the test cannot change
// where other help files are looked for.
class HelpCheck : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        enter_scratch();
        unsetenv("KOVHELP");
        // OTHER.HLP is the target file for the cross-file cases. Its first line "Intro" is the one
        // a keyword may never reach, because the first line of a file is passed over.
        put_file("OTHER.HLP", "Intro\nTopic Two\n");
    }
    // The findings for name as printed, and the number of errors.
    Lines check(const std::string& name, int* errors = nullptr)
    {
        // hlp_check_file returns the error count and fills findings. Notes are among the findings
        // but are not counted. Each finding is turned into the exact line the checker prints.
        std::vector<HlpFinding> findings;
        const int n = hlp_check_file(name, &findings);
        if (errors)
            *errors = n;
        Lines text;
        for (const HlpFinding& f : findings) text.push_back(hlp_finding_text(f));
        return text;
    }
};

// Every check of a file that opens begins with one of these reading notes. The table's cases are
// plain ASCII and get the byte-for-byte note; the UTF-8 note appears only when the file holds
// multi-byte UTF-8 sequences.
const std::string bytes_note = "A.HLP: note: read byte for byte as PC characters (code page 437)";
const std::string utf8_note = "A.HLP: note: read as UTF-8, each character shown as its PC character";

// A single table covers each message the checker can give. Each row lists its findings after the
// reading note.
TEST_F(HelpCheck, EachKindOfFinding)
{
    const std::string long_line = std::string(300, 'x') + "\n";
    std::string keywords_line;  // 12 keywords of 15 characters: 180, and 264 written in
    // Written plainly, the line is 180 characters, under the 255 limit, so it gives no long-line
    // finding. Coloured, it becomes 264 characters, over 255, so it gives the "its end is lost"
    // finding.
    for (int i = 0; i < 12; i++) keywords_line += "`KEYWORD(ab,T);";
    // mode is the permission set put_file gives A.HLP. The 0664 row shows that group-writable
    // commands are still listed, but preceded by the note that they do not run.
    const struct {
        const char* name;
        std::string text;
        mode_t mode;
        Lines findings;  // after the reading note
    } cases[] = {
        {"clean", "`KEYWORD(Go,Topic); and `COLOR(RED,);red`CO();\nTopic\n", 0644, {}},
        {"target found nowhere",
         "`KEYWORD(Go,Nowhere);\n",
         0644,
         {"A.HLP:1: error: keyword \"Go\": its target \"Nowhere\" is found nowhere in this file"}},
        {"a target only on the keyword's own line is not found",
         "x\nSee `KEYWORD(Self,Self);\n",
         0644,
         {"A.HLP:2: error: keyword \"Self\": its target \"Self\" is found nowhere in this file"}},
        {"another file's target", "`KEYWORD(Go,[OTHER.HLP]Topic Two);\n", 0644, {}},
        {"another file, named in any case", "`KEYWORD(Go,[other.hlp]Topic);\n", 0644, {}},
        {"a file that does not exist",
         "\n`KEYWORD(Go,[MISSING.HLP]X);\n",
         0644,
         {"A.HLP:2: error: keyword \"Go\": the help file \"MISSING.HLP\" does not exist"}},
        {"a target missing from the other file",
         "`KEYWORD(Go,[OTHER.HLP]Absent);\n",
         0644,
         {"A.HLP:1: error: keyword \"Go\": its target \"Absent\" is not in \"OTHER.HLP\""}},
        {"the other file's first line is passed over, as the viewer does",
         "`KEYWORD(Go,[OTHER.HLP]Intro);\n",
         0644,
         {"A.HLP:1: error: keyword \"Go\": its target \"Intro\" is not in \"OTHER.HLP\""}},
        {"unknown command",
         "`FOO(bar);x\n",
         0644,
         {"A.HLP:1: error: unknown command \"FOO\": its arguments show as text"}},
        {"no opening parenthesis",
         "text `BOLD\n",
         0644,
         {"A.HLP:1: error: command \"BOLD\" has no \"(\": the rest of the line is hidden"}},
        {"no closing parenthesis", "`COLOR(RED,BLUE;x\n", 0644, {"A.HLP:1: error: COLOR command has no closing \")\""}},
        {"unknown colour names",
         "`COLOR(YELOW,blue);x`COLOR_HILITE(,GREY);\n",
         0644,
         {"A.HLP:1: error: unknown colour \"YELOW\": the base colour stands in",
          "A.HLP:1: error: unknown colour \"GREY\": the base colour stands in"}},
        {"no semicolon", "`co(1,2)x\n", 0644, {"A.HLP:1: error: CO command has no \";\" after its \")\""}},
        {"no comma", "`SOUND(440);\n", 0644, {"A.HLP:1: error: SOUND command has no \",\" between its two arguments"}},
        {"keyword without its semicolon",
         "`KEYWORD(a,b)\nb\n",
         0644,
         {"A.HLP:1: error: KEYWORD command has no \";\" after its \")\""}},
        {"keyword without a comma",
         "`KEYWORD(text);\n",
         0644,
         {"A.HLP:1: error: KEYWORD command has no \",\" after its text",
          // The colour command written in after the keyword becomes part of it.
          "A.HLP:1: error: keyword \"text);`co(07\": its target \"01\" is found nowhere in this file"}},
        {"file name without its bracket",
         "`KEYWORD(a,[X.HLP);\n",
         0644,
         {"A.HLP:1: error: KEYWORD command has no \"]\" after its \"[\"",
          "A.HLP:1: error: keyword \"a\": the help file \"X.HLP);`co(07,01);\" does not exist"}},
        {"a DOS command", "`DOS(ls -l);\n", 0644, {"A.HLP:1: note: runs the command \"ls -l\""}},
        {"a command keyword",
         "`KEYWORD(List,{ls});\n",
         0644,
         {"A.HLP:1: note: keyword \"List\" runs the command \"ls\""}},
        {"commands of a file others may change",
         "`KEYWORD(List,{ls});\n",
         0664,
         {"A.HLP: note: its commands do not run: the file is not yours (or root's), or others may change it",
          "A.HLP:1: note: keyword \"List\" runs the command \"ls\""}},
        {"a long line, once",
         std::string(600, 'x') + "\n",
         0644,
         {"A.HLP:1: error: line longer than 255 characters: the rest goes on a line of its own"}},
        {"a line whose keyword colours do not fit",
         keywords_line + "\nT\n",
         0644,
         {"A.HLP:1: error: line too long once its tabs are expanded and its keywords coloured: its end is lost"}},
        {"a line whose tabs do not fit",
         "`TAB(4);\n" + std::string(64, '\t') + "x\n",
         0644,
         {"A.HLP:2: error: line too long once its tabs are expanded and its keywords coloured: its end is lost"}},
        {"tabs that fit, trailing ones dropped",
         "x" + std::string(63, '\t') + "y" + std::string(150, '\t') + "\n",
         0644,
         {}},
        {"line numbers are the file's",
         long_line + "\f\n" + long_line + "`FOO();\n",
         0644,
         {"A.HLP:1: error: line longer than 255 characters: the rest goes on a line of its own",
          "A.HLP:3: error: line longer than 255 characters: the rest goes on a line of its own",
          "A.HLP:4: error: unknown command \"FOO\": its arguments show as text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // hlp_reset runs before each case, and A.HLP is removed before it is written again. This
        // way a row's result, including its file mode, comes only from that row.
        hlp_reset();
        unlink("A.HLP");
        put_file("A.HLP", c.text, c.mode);
        // The count starts at -1, so a check that never stored a count fails the comparison, even
        // for rows expecting 0.
        int errors = -1;
        Lines found = check("A.HLP", &errors);
        // ASSERT rather than EXPECT, because found[0] is read on the next line.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0], bytes_note);
        found.erase(found.begin());
        EXPECT_EQ(found, c.findings);
        int expected_errors = 0;
        // The expected count is the number of findings containing " error: ", so notes add
        // nothing. For example, the keyword-without-comma row expects 2, and the 0664 row, with
        // two notes, expects 0.
        for (const std::string& f : c.findings) expected_errors += f.find(" error: ") != std::string::npos;
        EXPECT_EQ(errors, expected_errors);
    }
}

TEST_F(HelpCheck, SaysWhichReadingAndWhatHasNoPcCharacter)
{
    put_file("A.HLP", "caf\xC3\xA9 \xE2\x94\x80\n5 \xE2\x82\xAC, 6 \xE2\x82\xAC, \xF0\x9F\x98\x80\n");
    int errors = 0;
    EXPECT_EQ(check("A.HLP", &errors),
              (Lines{utf8_note,
                     "A.HLP:2: error: no PC character for U+20AC \"\xE2\x82\xAC\", U+1F600 \"\xF0\x9F\x98\x80\": "
                     "shown as \"?\""}));
    EXPECT_EQ(errors, 1);
}

TEST_F(HelpCheck, FilesThatAreNotHelpFiles)
{
    int errors = 0;
    // A file that cannot be opened gets just this finding, with no reading note before it.
    EXPECT_EQ(check("NOPE.HLP", &errors), (Lines{"NOPE.HLP: error: cannot be opened"}));
    EXPECT_EQ(errors, 1);

    // Binary data with back-quotes, NULs and every byte, and a huge line:
    // findings, never a crash.
    std::string binary;
    // A fixed-seed linear congruential step, wrapping mod 2^32, gives the same 200000 bytes on
    // every run. Each byte is the top eight bits of the state, so every byte value can occur.
    uint32_t seed = 12345;
    for (int i = 0; i < 200000; i++) {
        seed = seed * 1103515245u + 12345u;
        binary += static_cast<char>(seed >> 24);
        // Every 97th byte is followed by an unclosed "`KEYWORD(". This feeds the parser many
        // broken keywords among random bytes.
        if (i % 97 == 0)
            binary += "`KEYWORD(";
    }
    put_file("BIN.HLP", binary);
    // Only that findings and errors appear is checked. The test's point is that checking this
    // input ends normally.
    EXPECT_FALSE(check("BIN.HLP", &errors).empty());
    EXPECT_GT(errors, 0);

    put_file("HUGE.HLP", std::string(1 << 20, 'h') + "\n`X(\n");
    const Lines huge = check("HUGE.HLP", &errors);
    // Exactly three findings: the reading note, one long-line error for the whole 1 MiB line, and
    // the unknown command. The unknown command is still numbered 2, because lines are numbered as
    // in the file, not as split.
    ASSERT_EQ(huge.size(), 3u);
    EXPECT_EQ(huge[1], "HUGE.HLP:1: error: line longer than 255 characters: the rest goes on a line of its own");
    EXPECT_EQ(huge[2], "HUGE.HLP:2: error: unknown command \"X\": its arguments show as text");
}

TEST_F(HelpCheck, FileOverTheLineLimit)
{
    put_file("A.HLP", std::string(33000, '\n'));
    int errors = 0;
    EXPECT_EQ(check("A.HLP", &errors),
              (Lines{bytes_note, "A.HLP:32767: error: more than 32767 lines: the rest is not shown"}));
    EXPECT_EQ(errors, 1);
}

// The program itself: the bundled manual comes out clean; a faulty file
// gives exit status 1 and its findings; no argument is a usage error.
class KovhelpCheckProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checker program is run from the build tree. Without it, the test is skipped instead
        // of failing.
        if (access(checker.c_str(), X_OK) != 0)
            GTEST_SKIP() << checker << " is not built";
    }
    const std::string checker = std::string(KOV_BINARY_DIR) + "/bin/kovhelp-check";
    // The bundled help files are expected beside the program in the build's bin directory.
    const std::string manual_dir = std::string(KOV_BINARY_DIR) + "/bin";
};

TEST_F(KovhelpCheckProgram, TheBundledManualIsClean)
{
    ProgramOptions in_manual_dir;
    in_manual_dir.cwd = manual_dir;
    // Run from the manual's directory, so the two names resolve there. A clean run exits 0, prints
    // a reading note for each file, and writes nothing to stderr.
    ProgramRun r = run_program(checker, {"XW_HELP0.HLP", "XW_MARK.HLP"}, in_manual_dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find(" error: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("XW_HELP0.HLP: note: read "), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(KovhelpCheckProgram, FindingsExitStatusAndUsage)
{
    ProgramOptions in_manual_dir;
    in_manual_dir.cwd = manual_dir;
    // One file that cannot be opened is enough for exit status 1. Its finding follows the first
    // file's output on a line of its own, hence the newline searched before it.
    ProgramRun r = run_program(checker, {"XW_HELP0.HLP", "NOPE.HLP"}, in_manual_dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\nNOPE.HLP: error: cannot be opened\n"), std::string::npos) << r.out;

    // Found through KOVHELP from elsewhere, as the viewer finds it.
    ProgramOptions elsewhere;
    elsewhere.cwd = "/";
    elsewhere.set_env = {{"KOVHELP", manual_dir}};
    // The name is given in lower case, and the file must still be found in the KOVHELP directory
    // for the run to exit 0.
    r = run_program(checker, {"xw_mark.hlp"}, elsewhere);
    EXPECT_EQ(r.status, 0) << r.out;

    // With no file at all, the program exits 2 and prints the usage line on stderr.
    r = run_program(checker, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: kovhelp-check FILE..."), std::string::npos);
}

}  // namespace
