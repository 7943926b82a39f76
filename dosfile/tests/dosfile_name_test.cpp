// dosfile_name_test.cpp: names found without regard to case: only the last
// component is folded, several matches give the same answer every time,
// names with no last component and results too long are refused, and the
// open and create calls that ask for it use the name found.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dosfile/dosfile.h"
#include "dosfile/tests/dosfile_scratch.h"

namespace {

using namespace dosfile_test;

class DosFileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        dos_reset();
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
        put_file(dir.file("sub/Index.HLP"), Bytes{'i'});
        put_file(dir.file("sub/readme"), Bytes{'r'});
        // Three names that differ only in case: the first in byte order wins.
        put_file(dir.file("sub/twin"), Bytes{'t'});
        put_file(dir.file("sub/TWIN"), Bytes{'T'});
        put_file(dir.file("sub/Twin"), Bytes{'w'});
    }
    void TearDown() override { dos_reset(); }
    Scratch dir;
};

TEST_F(DosFileNames, LastComponentIsMatchedIgnoringCase)
{
    const std::string sub = dir.file("sub/");
    struct Case {
        std::string path;
        const char* found;  // null: refused
    } cases[] = {
        {sub + "readme", "readme"},  // exists as written
        {sub + "README", "readme"},
        {sub + "index.hlp", "Index.HLP"},
        {sub + "INDEX.HLP", "Index.HLP"},
        {sub + "tWiN", "TWIN"},       // 'T' < 't': "TWIN" sorts first
        {sub + "twin", "twin"},       // as written beats folding
        {sub + "index.hl", nullptr},  // no prefix matches
        {sub + "index.hlpx", nullptr},
        {dir.file("SUB/readme"), nullptr},  // the directory is not folded
        {dir.file("SUB/"), nullptr},        // no last component
        {sub + ".", "."},                   // exists as written
        {sub + "nothere/..", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char out[4096];
        std::strcpy(out, "untouched");
        int rc = dos_find_name(c.path.c_str(), out, sizeof out);
        if (c.found == nullptr) {
            EXPECT_EQ(rc, -1);
            EXPECT_STREQ(out, "untouched");
        } else {
            EXPECT_EQ(rc, 0);
            const std::string want = c.path.substr(0, c.path.rfind('/') + 1) + c.found;
            EXPECT_EQ(std::string(out), want);
        }
    }
}

TEST_F(DosFileNames, ResultThatDoesNotFitIsRefusedAndOutLeftAlone)
{
    const std::string path = dir.file("sub/README");
    const std::string want = dir.file("sub/readme");
    char out[512];
    std::strcpy(out, "untouched");
    EXPECT_EQ(dos_find_name(path.c_str(), out, want.size()), -1);  // no room for the NUL
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(dos_find_name(path.c_str(), out, want.size() + 1), 0);
    EXPECT_EQ(std::string(out), want);
}

TEST_F(DosFileNames, NameWithoutDirectoryIsLookedUpInTheWorkingDirectory)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.file("sub").c_str()), 0);
    char out[64] = "";
    int rc = dos_find_name("INDEX.hlp", out, sizeof out);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(out, "Index.HLP");
}

TEST_F(DosFileNames, OpenAndCreateFindTheNameOnlyWhenAsked)
{
    const std::string upper = dir.file("sub/README");
    EXPECT_EQ(dos_open(upper.c_str()), -1);
    EXPECT_EQ(dos_errno, ENOENT);

    int fh = dos_open_with(upper.c_str(), DOS_ANY_CASE | DOS_FILES_ONLY);
    ASSERT_GE(fh, 0);
    char c = 0;
    EXPECT_EQ(dos_read(fh, &c, 1), 1);
    EXPECT_EQ(c, 'r');
    dos_close(fh);

    dos_errno = 0;
    EXPECT_EQ(dos_open_with(dir.file("sub/missing").c_str(), DOS_ANY_CASE), -1);
    EXPECT_EQ(dos_errno, ENOENT);

    // Creating writes over the file that differs only in case...
    fh = dos_creat_with(upper.c_str(), DOS_ANY_CASE);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(dos_write(fh, "R", 1), 1);
    dos_close(fh);
    EXPECT_EQ(get_file(dir.file("sub/readme")), Bytes{'R'});
    struct stat st;
    EXPECT_NE(stat(upper.c_str(), &st), 0);
    // ...and a name with no such file is created as written.
    fh = dos_creat_with(dir.file("sub/NEW.TXT").c_str(), DOS_ANY_CASE);
    ASSERT_GE(fh, 0);
    dos_close(fh);
    EXPECT_EQ(stat(dir.file("sub/NEW.TXT").c_str(), &st), 0);
}

}  // namespace
