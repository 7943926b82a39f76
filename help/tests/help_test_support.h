// help_test_support.h - a started headless PC, a viewer-like window, a help
// document and a scratch directory for the help layer's tests.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "help/help_doc.h"
#include "help/help_markup.h"
#include "help/help_testing.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"
#include "window/window.h"
#include "window/window_alloc.h"
#include "testing/scratch_dir.h"
#include "window/window_vga.h"

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(hlp_test_start(25), 0);
        hlp_init_document(&doc, "", "");
        // The viewer's frame: bordered, whole screen, the cursor moved by the viewer.
        ASSERT_EQ(wn_create(0, 0, 79, 24, 1, 0, &win), 0);
        wn_paint(&win);
        win.flags &= static_cast<uint16_t>(~WN_ADVANCE);
        doc.text_window = &win;
    }
    void TearDown() override
    {
        wn_alloc_fail_after(-1);
        hlp_free_document(&doc);
        if (win.image)
            wn_destroy(&win);
        if (scratch_dir) {
            std::filesystem::current_path(old_cwd);
            scratch_dir.reset();
        }
        pc_stop();
    }

    // Makes a scratch directory of this test's own and changes into it.
    const std::string& enter_scratch()
    {
        if (!scratch_dir) {
            scratch_dir = std::make_unique<ScratchDir>("help_test");
            if (!scratch_dir->ok())
                ADD_FAILURE() << "no scratch directory";
            scratch = scratch_dir->path;
            old_cwd = std::filesystem::current_path();
            std::filesystem::current_path(scratch);
        }
        return scratch;
    }
    // Writes a file with the given bytes and permission bits.
    static void put_file(const std::string& path, const std::string& bytes, mode_t mode = 0644)
    {
        ASSERT_TRUE(write_file(path, bytes)) << path;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    // Interior cell (x, y) of the frame window on the screen.
    static uint8_t cell_ch(int x, int y) { return pc_test_char(x + 1, y + 1); }
    static uint8_t cell_attr(int x, int y) { return pc_test_attr(x + 1, y + 1); }
    static std::string row_text(int y, int from, int count) { return pc_test_text(y + 1, from + 1, from + count); }

    // Draws line into interior row 0 as the viewer does: cursor at the row
    // start, the window in base, then the markup processor.
    int draw(const std::string& line, uint8_t base = HLP_TEXT_COLOUR, int16_t first_col = 0, int16_t play = 0)
    {
        drawn = line;
        drawn.resize(HLP_LINE_AREA, '\0');
        win.cur_x = 0;
        win.cur_y = 0;
        win.attr = base;
        return hlp_markup_line(drawn.data(), 0, first_col, base, play, 0, &doc, &win);
    }
    // Runs line through the loader's two steps and returns the stored text.
    std::string load_line(const std::string& line, int16_t index = 0, int16_t* width = nullptr)
    {
        char area[HLP_LINE_AREA] = {};
        line.copy(area, HLP_LINE_AREA - 1);
        hlp_expand_line(area, width, doc.tab_width);
        hlp_markup_line(area, index, 1000, doc.text_colour, 0, 1, &doc, &win);
        return area;
    }
    std::vector<const Keyword*> keywords() const
    {
        std::vector<const Keyword*> list;
        for (const Keyword* k = doc.first_keyword; k; k = k->next) list.push_back(k);
        return list;
    }

    HelpDoc doc{};
    Window win{};
    std::string drawn;
    std::unique_ptr<ScratchDir> scratch_dir;
    std::string scratch;  // its path
    std::filesystem::path old_cwd;
};
