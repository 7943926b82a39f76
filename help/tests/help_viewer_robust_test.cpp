// help_viewer_robust_test.cpp - the viewer under input nobody planned:
// random key and mouse streams over documents with keywords into missing
// files, targets found nowhere, unbalanced markup and binary bytes, and
// rectangles of every kind. The viewer must neither crash (the suite runs
// under the sanitizers) nor hang, and must end when told to.
#include <cstdlib>
#include <random>
#include <string>

#include "console/console_input.h"
#include "help/help_history.h"
#include "help/help_viewer.h"
#include "pc/pc_timer.h"
#include "viewer_scenario.h"

namespace {

std::string tricky_document()
{
    std::string s =
        "Tricky `KEYWORD(nowhere,NO SUCH TARGET); `KEYWORD(again,[T.HLP]line 40); "
        "`KEYWORD(cmd,{true}); `KEYWORD(Self,TRICKY);\n"
        "`KEYWORD(unbalanced,\n"
        "`KEYWORD(,);`KEYWORD(y,{);`CO(99,-3);`COLOR(NOPE,);`TAB(0);\tafter\n"
        "\f\n"
        "`SOUND(20000,1);`SOUND(5,1);`FOO(bar);x `` ` `(\n";
    for (int i = 0; i < 80; i++) {
        s += "line " + std::to_string(i) + " " + std::string(static_cast<size_t>(i * 3), 'w');
        if (i % 7 == 0)
            s += " `KEYWORD(k" + std::to_string(i) + ",line " + std::to_string(i + 5) + ");";
        s += "\n";
    }
    for (int c = 1; c < 256; c++)
        if (c != '\n' && c != 26)
            s += static_cast<char>(c);
    s += "\n";
    s += std::string(400, 'L') + "`KEYWORD(far,line 3);\n";
    return s;
}

// Everything the viewer reads: its key table, the hot keys, letters, and
// keys it has no use for. Esc and the quitting keys are left to the end, and
// so is Alt-F: a file name typed at random ends the viewer with a beep.
const uint16_t kKeys[] = {
    KBD_UP,        KBD_DOWN,     KBD_LEFT,      KBD_RIGHT,     KBD_PGUP,  KBD_PGDN,      KBD_HOME,  KBD_END,
    KBD_CTRL_HOME, KBD_CTRL_END, KBD_CTRL_PGUP, KBD_CTRL_PGDN, KBD_TAB,   KBD_SHIFT_TAB, KBD_ENTER, KBD_BACKSPACE,
    KEY_CTRL_O,    KEY_ALT_S,    KEY_ALT_R,     KEY_ALT_P,     KEY_ALT_I, KEY_CTRL_Y,    KBD_F1,    KBD_INS,
    KBD_DEL,       'a',          'k',           'l',           'm',       'n',           's',       'S',
    'F',           'B',          'G',           'R',           'A',       'K',           'C',       '>',
    '1',           ' ',          0xE9,
};

void random_stream(unsigned seed, int events)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < events; i++) {
        unsigned pick = rng() % 10;
        // Presses below the top row and off Quit: the close box and Quit
        // would end the run.
        int col = static_cast<int>(rng() % 80), row = 1 + static_cast<int>(rng() % 24);
        if (row == 22 && col >= 68)
            row = 21;
        if (pick < 7) {
            ViewerScenario::keys({kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])]});
        } else if (pick == 7) {
            ViewerScenario::click(col, row);
        } else if (pick == 8) {
            ViewerScenario::double_click(col, row);
        } else {
            ViewerScenario::press_and_hold(col, row);
            ViewerScenario::wait_ticks(static_cast<int>(rng() % 70));
            ViewerScenario::release(static_cast<int>(rng() % 80), static_cast<int>(rng() % 25));
        }
    }
    // Out of a field, out of the dialog, out of the viewer.
    for (int i = 0; i < 6; i++) ViewerScenario::keys({KBD_ESC});
}

class HelpViewerRobust : public ViewerScenario {
protected:
    void SetUp() override
    {
        ViewerScenario::SetUp();
        setenv("COMSPEC", "/bin/true", 1);  // command keywords and Ctrl-O: harmless
    }
    void TearDown() override
    {
        unsetenv("COMSPEC");
        ViewerScenario::TearDown();
    }
};

TEST_F(HelpViewerRobust, RandomKeysAndPressesEndCleanly)
{
    write_file("T.HLP", tricky_document());
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        step([seed] { random_stream(seed, 300); });
        run("T.HLP");
        EXPECT_LE(history_count, 10);
        EXPECT_LE(left_over(), 6) << "the stream ran to its end (only Esc keys may be left)";
    }
}

TEST_F(HelpViewerRobust, NarrowLayoutUnderRandomInput)
{
    write_file("T.HLP", tricky_document());
    step([] { random_stream(7, 300); });
    run_in("T.HLP", 20, 5, 59, 20);
}

TEST_F(HelpViewerRobust, AnyRectangleIsShownOrRefused)
{
    write_file("T.HLP", "a small document `KEYWORD(with,a keyword);\n");
    const int16_t rects[][4] = {
        {0, 0, 79, 24},         {0, 0, 80, 25},   {-1, 0, 79, 24}, {0, -5, 79, 24},  {10, 10, 5, 20},
        {0, 0, 38, 24},         {0, 0, 62, 12},   {0, 0, 63, 13},  {16, 11, 79, 24}, {0, 0, 32767, 32767},
        {-32768, -32768, 0, 0}, {79, 24, 79, 24}, {0, 0, 81, 26},  {40, 0, 79, 9},
    };
    for (const auto& r : rects) {
        SCOPED_TRACE(testing::Message() << r[0] << "," << r[1] << " - " << r[2] << "," << r[3]);
        step([] { keys({KBD_PGDN, KBD_TAB, KBD_END, KBD_ENTER}); });
        hlp_run_viewer(r[0], r[1], r[2], r[3], "T.HLP", "", 0);
    }
}

TEST_F(HelpViewerRobust, BinaryFileShowsAndEnds)
{
    std::mt19937 rng(42);
    std::string bytes;
    for (int i = 0; i < 20000; i++) bytes += static_cast<char>(rng() % 256);
    write_file("BIN.HLP", bytes);
    step([] { random_stream(11, 150); });
    run("BIN.HLP", "`KEYWORD(");
}

TEST_F(HelpViewerRobust, KeywordIntoAFileNameWithoutItsBracketEnds)
{
    // The file name runs to the end of the line: no such file, a beep, the end.
    write_file("U.HLP", "`KEYWORD(x,[NAME);\n");
    step([] { keys({KBD_ENTER}); });
    run("U.HLP");
    EXPECT_EQ(tones_played(), "512") << "the beep of a file that cannot be opened";
}

}  // namespace
