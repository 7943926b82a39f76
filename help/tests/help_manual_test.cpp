// help_manual_test.cpp - kovhelp's own manual: every file loads, every
// keyword leads somewhere (a local target found on another line, a file of
// the manual and a target found in it), its lines fit the text area of the
// full screen, and it shows each markup command at work.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "help/help_search.h"
#include "help/tests/help_test_support.h"

namespace {

const std::string kManual = std::string(KOV_SOURCE_DIR) + "/help/manual";

class HelpManual : public HelpTest {
protected:
    // Loads a manual file into d with the full screen's 21 page rows.
    bool load(HelpDoc* d, const char* name, int16_t* widest)
    {
        hlp_init_document(d, name, "");
        d->text_window = &win;
        int handle = hlp_open_document(d);
        if (handle < 0)
            return false;
        return hlp_load_document(d, handle, 21, widest) == 1;
    }
};

TEST_F(HelpManual, EveryKeywordLeadsSomewhere)
{
    setenv("KOVHELP", kManual.c_str(), 1);
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(kManual)) files.insert(e.path().filename().string());
    ASSERT_TRUE(files.count("XW_HELP0.HLP"));

    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        HelpDoc d{};
        int16_t widest = 0;
        ASSERT_TRUE(load(&d, name.c_str(), &widest));
        EXPECT_LE(widest, 78) << "no line needs the horizontal scroll bar at 80x25";
        EXPECT_GT(d.keyword_count, 0);
        for (Keyword* k = d.first_keyword; k != nullptr; k = k->next) {
            SCOPED_TRACE(testing::Message() << "keyword " << k->text << " on line " << k->line);
            if (k->command) {
                EXPECT_NE(k->file, nullptr);
                continue;
            }
            if (k->file != nullptr) {
                ASSERT_TRUE(files.count(k->file)) << k->file;
                HelpDoc other{};
                ASSERT_TRUE(load(&other, k->file, nullptr));
                // A file opens with its start place at line 0, which the
                // target search passes over.
                EXPECT_EQ(hlp_locate_target(&other, k->target, 0, nullptr, nullptr), 1) << k->target;
                hlp_free_document(&other);
                continue;
            }
            int16_t line = -1;
            EXPECT_EQ(hlp_locate_target(&d, k->target, k->line, &line, nullptr), 1) << k->target;
            EXPECT_NE(line, k->line);
        }
        hlp_free_document(&d);
    }
    unsetenv("KOVHELP");
}

TEST_F(HelpManual, ShowsEveryMarkupCommandAtWork)
{
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(kManual)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        all += ss.str();
    }
    for (const char* cmd : {"`COLOR(", "`COLOR_DEFAULT(", "`COLOR_KEYWORD(", "`CO(", "`CK(", "`SOUND(", "`DELAY(",
                            "`BLINK(", "`TAB(", "`KEYWORD(", ",[", ",{", "\f", "\t"})
        EXPECT_NE(all.find(cmd), std::string::npos) << cmd;
}

TEST_F(HelpManual, EveryTopicFitsOnePageOfTheFullScreen)
{
    // A topic longer than the 21 rows of the 80x25 viewer would spill one
    // line onto a page the form feed then fills with blanks.
    for (const auto& e : std::filesystem::directory_iterator(kManual)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string line;
        int lines = 0, topic = 1;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '\f') {
                lines = 0;
                topic++;
                continue;
            }
            EXPECT_LE(++lines, 21) << e.path().filename().string() << ", topic " << topic;
        }
    }
}

}  // namespace
