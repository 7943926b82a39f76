// help_history_test.cpp - the viewer's small pieces that need no document:
// the status numbers, the place history behind Prev and Index, and the
// auto-repeat pause of held mouse buttons.
#include <gtest/gtest.h>

#include <string>

#include "console/console_input.h"
#include "console/console_timer.h"
#include "help/help_cmdline.h"
#include "help/help_history.h"
#include "help/help_number.h"
#include "help/help_pause.h"
#include "help/help_testing.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_mouse.h"
#include "pc/pc_testing.h"
#include "window/window.h"

namespace {

// hlp_format_number gives four characters, right-aligned, for 1 to 9999, and zero shows as four
// blanks rather than a digit. Anything outside 0..9999 (10000, 32000, -1) gives null, so a caller
// has to check for null before using the text.
TEST(HelpStatusNumber, FourCharactersRightAligned)
{
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {{1, "   1"}, {0, "    "}, {9, "   9"}, {10, "  10"}, {321, " 321"}, {9999, "9999"}};
    for (const Case& c : cases) {
        const char* text = hlp_format_number(c.n);
        ASSERT_NE(text, nullptr) << c.n;
        EXPECT_EQ(std::string(text), c.text) << c.n;
    }
    EXPECT_EQ(hlp_format_number(10000), nullptr);
    EXPECT_EQ(hlp_format_number(32000), nullptr);
    EXPECT_EQ(hlp_format_number(-1), nullptr);
}

HistoryEntry place(const char* file, int line)
{
    HistoryEntry e{};
    std::snprintf(e.file_name, sizeof e.file_name, "%s", file);
    e.left_column = static_cast<int16_t>(line % 7);
    e.cursor_column = static_cast<int16_t>(line % 5);
    e.top_line = static_cast<int16_t>(line);
    e.cursor_row = static_cast<int16_t>(line % 3);
    return e;
}

// history_count counts only pushed entries, never the start entry. Once the pushed entries are
// gone, every further pop hands back the start entry with all positions zero and leaves the count
// at 0. The loop pops twice to show that the start entry is never used up.
TEST(HelpHistory, PopsNewestFirstThenTheStartEntry)
{
    hlp_history_start("START.HLP");
    hlp_history_push(place("A.HLP", 10));
    hlp_history_push(place("B.HLP", 20));
    EXPECT_EQ(history_count, 2);

    HistoryEntry e = hlp_history_pop();
    EXPECT_STREQ(e.file_name, "B.HLP");
    EXPECT_EQ(e.top_line, 20);
    EXPECT_EQ(e.cursor_row, 20 % 3);
    EXPECT_EQ(e.left_column, 20 % 7);
    EXPECT_EQ(e.cursor_column, 20 % 5);
    e = hlp_history_pop();
    EXPECT_STREQ(e.file_name, "A.HLP");
    EXPECT_EQ(history_count, 0);
    for (int i = 0; i < 2; i++) {
        e = hlp_history_pop();
        EXPECT_STREQ(e.file_name, "START.HLP");
        EXPECT_EQ(e.top_line, 0);
        EXPECT_EQ(e.cursor_row, 0);
        EXPECT_EQ(e.left_column, 0);
        EXPECT_EQ(e.cursor_column, 0);
        EXPECT_EQ(history_count, 0);
    }
}

// The history keeps ten pushed places. The eleventh push drops the oldest (top_line 1), so the
// pops give 11 down to 2 and then the start entry, not place 1.
TEST(HelpHistory, ElevenPushesKeepTheNewestTen)
{
    hlp_history_start("START.HLP");
    for (int i = 1; i <= 11; i++) hlp_history_push(place("F.HLP", i));
    EXPECT_EQ(history_count, 10);
    for (int i = 11; i >= 2; i--) EXPECT_EQ(hlp_history_pop().top_line, i);
    EXPECT_STREQ(hlp_history_pop().file_name, "START.HLP") << "the first place was lost";
}

// A pop frees the top slot and the next push takes it. B is gone for good, C sits above A, and the
// count is back to 2.
TEST(HelpHistory, PushAfterPopReusesTheFreedSlot)
{
    hlp_history_start("START.HLP");
    hlp_history_push(place("A.HLP", 1));
    hlp_history_push(place("B.HLP", 2));
    hlp_history_pop();
    hlp_history_push(place("C.HLP", 3));
    EXPECT_EQ(history_count, 2);
    EXPECT_STREQ(hlp_history_pop().file_name, "C.HLP");
    EXPECT_STREQ(hlp_history_pop().file_name, "A.HLP");
}

// hlp_history_start keeps at most HLP_NAME_MAX characters of the name. A 60-character name comes
// back cut to that length when the start entry is popped from the otherwise empty history.
TEST(HelpHistory, LongStartNameIsCut)
{
    std::string name(60, 'N');
    hlp_history_start(name.c_str());
    EXPECT_EQ(std::string(hlp_history_pop().file_name), std::string(HLP_NAME_MAX, 'N'));
}

// The pause runs on the headless PC with the manual clock: every idle pass
// delivers one fast tick.
class HelpRepeatPause : public ::testing::Test {
protected:
    // hlp_test_start(25) brings up the headless PC with 25 rows. The mouse flag is set before
    // hlp_start_services, so the services start with that mouse state.
    void start(bool mouse)
    {
        ASSERT_EQ(hlp_test_start(25), 0);
        pc_mouse_set_installed(mouse);
        hlp_start_services();
    }
    // Teardown runs in the reverse order of start: the services stop before the PC, and the mouse
    // flag is cleared so the next test begins with no mouse.
    void TearDown() override
    {
        hlp_stop_services();
        pc_stop();
        pc_mouse_set_installed(false);
    }
};

// With no button down, the pause returns 0 after at most one fast tick and exactly one present of
// the screen. The start time passed in already lies five ticks back.
TEST_F(HelpRepeatPause, RepeatsOfAHeldButtonTakeOneIdlePass)
{
    start(true);
    pc_clock_advance(5);
    uint32_t before = tmr_ticks;
    int presents = pc_headless_present_count();
    EXPECT_EQ(hlp_repeat_pause(before - 5), 0);
    EXPECT_LE(tmr_ticks - before, 1u) << "no pause";
    EXPECT_EQ(pc_headless_present_count(), presents + 1) << "the step is shown";
}

// Button 1 (0x01) is pressed and stays held. The pause runs its full length and still returns 0,
// because no release is seen.
TEST_F(HelpRepeatPause, HeldButtonWaitsTheWholePause)
{
    start(true);
    pc_mouse_report(8, 8, 0x01);
    pc_clock_advance(10);
    uint32_t before = tmr_ticks;
    EXPECT_EQ(hlp_repeat_pause(before - 6), 0);
    // Five waits of 2 clock ticks: about 10 x 5 fast ticks.
    EXPECT_GE(tmr_ticks - before, 40u);
    EXPECT_LE(tmr_ticks - before, 60u);
}

// The queue delivers a release after three idle passes. The pause then returns 1 and ends within
// 15 fast ticks, instead of the 40 or more of the full wait.
TEST_F(HelpRepeatPause, ReleaseCutsThePauseShort)
{
    start(true);
    pc_mouse_report(8, 8, 0x01);
    pc_clock_advance(10);
    pc_headless_queue_wait(3);
    pc_headless_queue_mouse(8, 8, 0x00);
    uint32_t before = tmr_ticks;
    EXPECT_EQ(hlp_repeat_pause(before - 6), 1);
    EXPECT_LE(tmr_ticks - before, 15u);
}

// The press, release and second press all happen before the call. The button is down when the
// pause begins, so the earlier release is not counted and the result is 0.
TEST_F(HelpRepeatPause, ReleaseBeforeThePauseDoesNotCount)
{
    start(true);
    pc_mouse_report(8, 8, 0x01);
    pc_mouse_report(8, 8, 0x00);
    pc_mouse_report(8, 8, 0x01);
    pc_clock_advance(10);
    EXPECT_EQ(hlp_repeat_pause(tmr_ticks - 6), 0);
}

// With no mouse installed, the pause returns 0 without a single idle pass, so tmr_ticks does not
// move at all.
TEST_F(HelpRepeatPause, WithoutMouseReturnsAtOnce)
{
    start(false);
    pc_clock_advance(20);
    uint32_t before = tmr_ticks;
    EXPECT_EQ(hlp_repeat_pause(before - 10), 0);
    EXPECT_EQ(tmr_ticks, before);
}

}  // namespace
