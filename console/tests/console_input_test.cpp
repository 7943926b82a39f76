// console_input_test.cpp - key codes, the event poll (keys before mouse
// presses, the poll rate limit, double presses) and the mouse calls, on the
// headless terminal with the manual clock and the fast tick installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_testing.h"
#include "console/console_timer.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"

namespace {

// Fast ticks per run-time clock tick: with divisor 13107 the tick handler's chain ratio is 65535 /
// 13107 = 5, so the previous handler (the run-time clock) runs on every fifth tick
// pc_clock_advance delivers.
constexpr uint32_t kFastPerClock = 5;  // fast ticks per run-time clock tick at divisor 13107

// Counts idle-hook calls for the wait-event test; SetUp zeroes it before each test.
int g_idle_calls = 0;
void count_idle() { ++g_idle_calls; }

class ConsoleInput : public ::testing::Test {
protected:
    // The order matters: con_test_start resets every console global, and con_init then fills
    // con_columns and con_rows, which the pointer limits in InitConfinesThePointerToTheScreen are
    // checked against. The driver must be marked installed before mou_init, or mou_present stays
    // 0.
    void SetUp() override
    {
        ASSERT_EQ(con_test_start(), 0);
        con_init();
        g_idle_calls = 0;
        pc_mouse_set_installed(true);
        tmr_install(13107);
        mou_init();
        ASSERT_NE(mou_present, 0);
        // Past the start-up window of the poll rate limit.
        pc_clock_advance(3 * kFastPerClock);
    }
    // mou_term runs first, while the tick is still hooked; tmr_remove then restores the standard
    // rate and the BIOS vector, and does nothing if a test already removed it.
    void TearDown() override
    {
        mou_term();
        tmr_remove();
    }

    // Run-time clock ticks pass (the mouse may be asked again after 3).
    static void wait_clock(uint32_t ticks) { pc_clock_advance(ticks * kFastPerClock); }

    // A press and release of `buttons` at the text cell, in driver units.
    static void click(int col, int row, uint8_t buttons)
    {
        // Driver units are 8 per text cell, so cell (10, 5) is reported at (80, 40); the release
        // with buttons 0 completes one press.
        pc_mouse_report(col * 8, row * 8, buttons);
        pc_mouse_report(col * 8, row * 8, 0);
    }
};

}  // namespace

// The code is the BIOS word's low byte when that byte is non-zero (0x1E61 gives 97, 0x0082 gives
// 0x82), otherwise 0x100 plus the scan byte (0x3B00 gives 0x13B, 0x0000 gives 0x100).
TEST_F(ConsoleInput, KeyCodesFollowTheBiosWord)
{
    struct Case {
        const char* what;
        uint16_t word;
        uint16_t code;
    };
    const Case cases[] = {
        {"a", 0x1E61, 97},
        {"Shift-A", 0x1E41, 65},
        {"Enter", 0x1C0D, 13},
        {"Ctrl-Enter", 0x1C0A, 10},
        {"Esc", 0x011B, 27},
        {"Backspace", 0x0E08, 8},
        {"Tab", 0x0F09, 9},
        {"Shift-Tab", 0x0F00, 0x10F},
        {"F1", 0x3B00, 0x13B},
        {"F10", 0x4400, 0x144},
        {"Alt-X", 0x2D00, 0x12D},
        {"Home", 0x4700, 0x147},
        {"Ctrl-Home", 0x7700, 0x177},
        {"Ctrl-PgUp", 0x8400, 0x184},
        {"Del", 0x5300, 0x153},
        {"Ctrl-O", 0x180F, 15},
        {"e acute", 0x0082, 0x82},
        {"Ctrl-Break", 0x0000, 0x100},
    };
    for (const Case& c : cases) {
        // The shift state is set before each push, so kbd_shift matching PC_SHIFT_ALT shows that
        // kbd_read records the shift state along with the key.
        pc_kbd_set_shift(PC_SHIFT_ALT);
        pc_kbd_push(c.word);
        // For the all-zero word, kbd_peek reports 0xFF rather than the 0x100 that kbd_read
        // returns.
        EXPECT_EQ(kbd_peek(), c.word == 0 ? 0xFF : c.code) << c.what;
        EXPECT_EQ(kbd_read(), c.code) << c.what;
        EXPECT_EQ(kbd_key, c.code) << c.what;
        EXPECT_EQ(kbd_shift, PC_SHIFT_ALT) << c.what;
    }
}

// A peek returns 0 when nothing is waiting, and does not consume a waiting key; only kbd_read
// removes it.
TEST_F(ConsoleInput, PeekWithNothingWaitingLeavesReadAlone)
{
    EXPECT_EQ(kbd_peek(), 0);
    pc_kbd_push(0x1E61);
    EXPECT_EQ(kbd_peek(), 97);
    EXPECT_EQ(kbd_peek(), 97) << "the key stays";
    EXPECT_EQ(kbd_read(), 97);
    EXPECT_EQ(kbd_peek(), 0);
}

TEST_F(ConsoleInput, WaitingKeyWinsOverAPendingPress)
{
    // The press is in the driver before the key is pushed, yet the key is reported first.
    click(10, 5, 0x01);
    pc_kbd_push(0x011B);
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(kbd_event_kind, 0);
    EXPECT_EQ(kbd_key, 27);
    ASSERT_EQ(kbd_poll_event(), 1) << "the press was left for a later poll";
    EXPECT_EQ(kbd_event_kind, 1);
    EXPECT_EQ(mou_col, 10);
    EXPECT_EQ(mou_row, 5);
    EXPECT_EQ(mou_clicks, 1);
}

// The first press starts a 4-clock-tick wait for a second one. The scripted press arrives during
// that wait, one cell to the right, and the event keeps the first press's cell.
TEST_F(ConsoleInput, SecondPressWithinTheWaitIsADoubleAtTheFirstCell)
{
    click(10, 5, 0x01);
    // During the 4-tick wait the user presses again, a cell further on.
    pc_headless_queue_wait(6);
    pc_headless_queue_mouse(11 * 8, 5 * 8, 0x01);
    pc_headless_queue_mouse(11 * 8, 5 * 8, 0x00);
    uint32_t start = pc_clock();
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(pc_clock() - start, 4u) << "waited the 4 run-time clock ticks";
    EXPECT_EQ(kbd_event_kind, 1);
    EXPECT_EQ(mou_button, 0);
    EXPECT_EQ(mou_clicks, 2);
    EXPECT_EQ(mou_col, 10);
    EXPECT_EQ(mou_row, 5);
}

TEST_F(ConsoleInput, OnlyAPressWithinTheFourTickWaitMakesADouble)
{
    // The wait after a first press is seen lasts 4 run-time clock ticks,
    // 16 to 20 fast ticks here, one idle pass each.
    struct Case {
        int passes_before_second;
        uint8_t clicks;
    };
    // Each case gives the number of idle passes before the second press and the expected click
    // count. Up to 14 passes always falls within the shortest wait of 16 fast ticks; 21 or more
    // always falls past the longest, 20.
    const Case cases[] = {{0, 2}, {10, 2}, {14, 2}, {21, 1}, {40, 1}};
    for (const Case& c : cases) {
        click(10, 5, 0x01);
        if (c.passes_before_second > 0)
            pc_headless_queue_wait(c.passes_before_second);
        pc_headless_queue_mouse(11 * 8, 5 * 8, 0x01);
        pc_headless_queue_mouse(11 * 8, 5 * 8, 0x00);
        ASSERT_EQ(kbd_poll_event(), 1) << c.passes_before_second;
        EXPECT_EQ(mou_clicks, c.clicks) << c.passes_before_second;
        EXPECT_EQ(mou_col, 10) << c.passes_before_second;
        // Whatever was not part of the event is reported on its own later.
        while (pc_headless_queue_size() > 0) pc_idle();
        wait_clock(3);
        // When no double was made, the second press is still counted in the driver and comes back
        // as its own single at cell 11.
        if (c.clicks == 1) {
            ASSERT_EQ(kbd_poll_event(), 1) << c.passes_before_second;
            EXPECT_EQ(mou_clicks, 1) << c.passes_before_second;
            EXPECT_EQ(mou_col, 11) << c.passes_before_second;
            wait_clock(3);
        }
        EXPECT_EQ(kbd_poll_event(), 0) << c.passes_before_second << ": no press left over";
        wait_clock(3);
    }
}

// The first poll waits out the 4 ticks with no second press and reports a single. The press that
// follows is therefore new, and after 3 clock ticks the poll reports it as a single at its own
// cell.
TEST_F(ConsoleInput, PressAfterTheWaitIsANewSingle)
{
    click(10, 5, 0x01);
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(mou_clicks, 1);
    click(20, 7, 0x01);
    wait_clock(3);
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(mou_clicks, 1);
    EXPECT_EQ(mou_col, 20);
    EXPECT_EQ(mou_row, 7);
}

// Both presses are counted before the poll, so the driver's count of 2 makes the double at once
// and no wait is spent.
TEST_F(ConsoleInput, TwoPressesSinceTheLastPollAreADouble)
{
    click(3, 4, 0x01);
    click(3, 4, 0x01);
    uint32_t start = pc_clock();
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(mou_clicks, 2);
    EXPECT_EQ(pc_clock(), start) << "no wait when the count already says double";
}

// Only the left press is reported by the first poll (mou_button 0); the right one is reported by
// the next poll as button 1 at its own cell.
TEST_F(ConsoleInput, LeftAndRightPressedTogetherReportLeftNowRightLater)
{
    click(1, 1, 0x01);
    click(2, 2, 0x02);
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(mou_button, 0);
    EXPECT_EQ(mou_col, 1);
    ASSERT_EQ(kbd_poll_event(), 1) << "the right press stayed counted in the driver";
    EXPECT_EQ(mou_button, 1);
    EXPECT_EQ(mou_col, 2);
    EXPECT_EQ(mou_row, 2);
    EXPECT_EQ(mou_clicks, 1);
}

// The poll stores the clock tick at which it asked the driver. Polls 1 and 2 ticks later do not
// ask again, so the pending press stays unseen until 3 ticks have passed.
TEST_F(ConsoleInput, PollsWithinTwoTicksAskTheDriverOnce)
{
    EXPECT_EQ(kbd_poll_event(), 0);
    uint32_t asked = mou_last_poll;
    EXPECT_EQ(asked, pc_clock());
    click(4, 4, 0x01);
    wait_clock(1);
    EXPECT_EQ(kbd_poll_event(), 0) << "one tick later";
    wait_clock(1);
    EXPECT_EQ(kbd_poll_event(), 0) << "two ticks later";
    EXPECT_EQ(mou_last_poll, asked) << "the driver was not asked";
    wait_clock(1);
    EXPECT_EQ(kbd_poll_event(), 1) << "three ticks later the press is seen";
}

TEST_F(ConsoleInput, PollRunsWhenTheClockIsBelowTheLastPoll)
{
    // A last poll in the future must not block polling; the poll still asks the driver.
    mou_last_poll = pc_clock() + 100;  // the clock went back (a new day or a reset)
    click(4, 4, 0x01);
    EXPECT_EQ(kbd_poll_event(), 1);
}

// Cells are driver units divided by 8: 639 gives column 79 and 199 gives row 24. The count field
// is preset to 77 to show that mou_get_state does not write it.
TEST_F(ConsoleInput, DriverUnitsBecomeCells)
{
    pc_mouse_report(639, 199, 0x01);
    MouseInfo info{0, 77, 0, 0};
    mou_get_state(&info);
    EXPECT_EQ(info.col, 79);
    EXPECT_EQ(info.row, 24);
    EXPECT_EQ(info.state, 0x01);
    EXPECT_EQ(info.count, 77) << "get_state leaves the count";
    mou_press_info(0, &info);
    EXPECT_EQ(info.count, 1);
    EXPECT_EQ(info.col, 79);
    EXPECT_EQ(info.row, 24);
    pc_mouse_report(639, 199, 0x00);
    mou_release_info(0, &info);
    EXPECT_EQ(info.count, 1);

    mou_set_pos(40, 12);
    mou_get_state(&info);
    EXPECT_EQ(info.col, 40);
    EXPECT_EQ(info.row, 12);
}

// Reports far outside the screen land on the last column and row, and negative ones on cell 0,
// following the limits mou_init set from con_columns and con_rows.
TEST_F(ConsoleInput, InitConfinesThePointerToTheScreen)
{
    pc_mouse_report(5000, 5000, 0);
    MouseInfo info{};
    mou_get_state(&info);
    EXPECT_EQ(info.col, con_columns - 1);
    EXPECT_EQ(info.row, con_rows - 1);
    pc_mouse_report(-50, -50, 0);
    mou_get_state(&info);
    EXPECT_EQ(info.col, 0);
    EXPECT_EQ(info.row, 0);
}

// The driver's visibility level starts at -1 (hidden). Each show adds 1 and each hide takes 1
// away, so two hides and one show end at -1 again.
TEST_F(ConsoleInput, ShowHideNestAndTermForgetsTheDriver)
{
    EXPECT_EQ(pc_mouse_visible_level(), -1);
    mou_show();
    EXPECT_EQ(pc_mouse_visible_level(), 0);
    mou_hide();
    mou_hide();
    mou_show();
    EXPECT_EQ(pc_mouse_visible_level(), -1);
    mou_term();
    EXPECT_EQ(mou_present, 0);
    mou_show();
    EXPECT_EQ(pc_mouse_visible_level(), -1) << "nothing happens without a driver";
}

// The first mou_motion call takes up the motion from mou_set_pos. The results fit mickeys = pixels
// × ratio / 8 with ratios of 8 across and 16 down: 16 px gives 16 and 8 px gives 16. After
// mou_set_ratio(16, 8), −16 px gives −32 and −8 px gives −8.
TEST_F(ConsoleInput, MotionAndRatioReachTheDriver)
{
    mou_set_pos(10, 10);
    int16_t h = 0, v = 0;
    mou_motion(&h, &v);
    pc_mouse_report(12 * 8, 11 * 8, 0);
    mou_motion(&h, &v);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(v, 16);
    mou_set_ratio(16, 8);
    pc_mouse_report(10 * 8, 10 * 8, 0);
    mou_motion(&h, &v);
    EXPECT_EQ(h, -32);
    EXPECT_EQ(v, -8);
}

// The hook runs on every pass: five scripted waits and then the pass that finds the key, so at
// least 6 calls.
TEST_F(ConsoleInput, WaitEventCallsTheIdleHookEveryPassUntilAKey)
{
    kbd_set_idle(count_idle);
    pc_headless_queue_wait(5);
    pc_headless_queue_key(0x3B00);
    ASSERT_EQ(kbd_wait_event(), 1);
    EXPECT_EQ(kbd_event_kind, 0);
    EXPECT_EQ(kbd_key, 0x13B);
    EXPECT_GE(g_idle_calls, 6);
}

TEST_F(ConsoleInput, WithoutADriverOnlyKeysEndTheWait)
{
    // mou_init runs while no driver is installed, so mou_present stays 0. The driver installed
    // afterwards holds a press that the event wait never asks about, so only the Enter key ends
    // the wait.
    mou_term();
    pc_mouse_set_installed(false);
    mou_init();
    EXPECT_EQ(mou_present, 0);
    pc_mouse_set_installed(true);  // a press the program does not know how to ask about
    pc_mouse_report(8, 8, 0x01);
    pc_headless_queue_wait(20);
    pc_headless_queue_key(0x1C0D);
    ASSERT_EQ(kbd_wait_event(), 1);
    EXPECT_EQ(kbd_event_kind, 0);
    EXPECT_EQ(kbd_key, 13);
}

using ConsoleInputDeathTest = ConsoleInput;

TEST_F(ConsoleInputDeathTest, EventWaitWithTheScriptRunOutStopsTheTest)
{
    // The threadsafe style runs the death statement in a freshly started process instead of a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pc_headless_queue_wait(3);
    // With only three scripted waits and no key or press, the headless PC stops the process with
    // this message.
    EXPECT_DEATH(kbd_wait_event(), "input script ran out while the program waits for input");
}

TEST_F(ConsoleInput, WheelTurnsAreTheirOwnEventAndNoPress)
{
    click(10, 5, 1);
    ASSERT_EQ(kbd_poll_event(), 1);
    ASSERT_EQ(mou_clicks, 1);
    // Two rows then one row, and 0 then −1 columns, add up to 3 and −1; the wheel position is that
    // of the last turn, (41, 13).
    pc_mouse_wheel(40 * 8, 12 * 8, 2, 0);
    pc_mouse_wheel(41 * 8, 13 * 8, 1, -1);
    wait_clock(3);
    EXPECT_EQ(kbd_poll_event(), 0) << "the event poll reports keys and presses only";
    ASSERT_EQ(kbd_poll_wheel(), 1);
    EXPECT_EQ(kbd_event_kind, KBD_EVENT_WHEEL);
    EXPECT_EQ(mou_wheel_rows, 3) << "turns since the last check add up";
    EXPECT_EQ(mou_wheel_cols, -1);
    EXPECT_EQ(mou_wheel_col, 41);
    EXPECT_EQ(mou_wheel_row, 13);
    EXPECT_EQ(mou_col, 10) << "the last press is kept";
    EXPECT_EQ(mou_row, 5);
    EXPECT_EQ(mou_clicks, 1);
    // A second check finds nothing and leaves kbd_event_kind as the previous check set it.
    EXPECT_EQ(kbd_poll_wheel(), 0) << "read once";
    EXPECT_EQ(kbd_event_kind, KBD_EVENT_WHEEL) << "nothing changed by an empty check";

    // A press, a turn and a second press within the wait: the turn adds no press.
    wait_clock(3);
    pc_mouse_report(10 * 8, 5 * 8, 1);
    pc_mouse_report(10 * 8, 5 * 8, 0);
    // A turn at the same cell, within the wait after the press, does not make the press a double.
    pc_mouse_wheel(10 * 8, 5 * 8, 1, 0);
    ASSERT_EQ(kbd_poll_event(), 1);
    EXPECT_EQ(mou_clicks, 1) << "a single press";
}
