// console_timer_test.cpp - the fast tick handler, its installation, tones and
// delays, on the manual clock (and two measurements on the real one).
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/console_input.h"
#include "console/console_testing.h"
#include "console/console_timer.h"
#include "pc/pc.h"

namespace {

// Reads channel 2's count back as low byte then high byte, the order snd_tone writes it. For 512
// Hz that is 1193181 / 512 = 2330.
uint16_t channel2_count()
{
    uint8_t lo = pc_in(0x42);
    uint8_t hi = pc_in(0x42);
    return pc_word(hi, lo);
}

int g_timer_idle_calls = 0;
void count_timer_idle() { ++g_timer_idle_calls; }

class ConsoleTimer : public ::testing::Test {
protected:
    // Nothing is installed here: each test calls tmr_install itself, and TearDown's tmr_remove
    // does nothing when a test never did.
    void SetUp() override
    {
        ASSERT_EQ(con_test_start(), 0);
        g_timer_idle_calls = 0;
    }
    void TearDown() override { tmr_remove(); }
};

}  // namespace

// 13107 is 0x3333 and 65535 / 13107 = 5. Over 91 ticks the chain runs at ticks 5, 10, …, 90, so
// there are 18 clock ticks and 1 tick left in the count. The chained ticks are acknowledged by the
// previous handler, all others by the handler itself.
TEST_F(ConsoleTimer, FastRateChainsToTheBiosEveryFifthTick)
{
    uint64_t acks = pc_timer_acks();
    tmr_install(13107);
    EXPECT_EQ(pc_timer_divisor(), 0x3333);
    EXPECT_EQ(tmr_chain_ratio.load(), 5u);
    EXPECT_EQ(pc_vector_get(0x08), &tmr_tick_handler);
    pc_clock_advance(91);
    EXPECT_EQ(tmr_ticks.load(), 91u);
    EXPECT_EQ(pc_clock(), 18u) << "the previous handler ran on every fifth tick";
    EXPECT_EQ(tmr_chain_count.load(), 1u);
    EXPECT_EQ(pc_timer_acks() - acks, 91u) << "every tick acknowledged exactly once";
}

// The second install returns at once, so the vector's previous handler is still the BIOS one: 10
// ticks give 2 clock ticks. After removal each tick goes straight to the BIOS, taking the clock
// from 2 to 5.
TEST_F(ConsoleTimer, InstallAndRemoveTwiceAreHarmless)
{
    tmr_install(13107);
    tmr_install(1000);
    EXPECT_EQ(pc_timer_divisor(), 0x3333) << "the second install changes nothing";
    EXPECT_EQ(tmr_chain_ratio.load(), 5u);
    pc_clock_advance(10);
    EXPECT_EQ(pc_clock(), 2u) << "still chains to the BIOS, not to itself";

    tmr_remove();
    EXPECT_EQ(tmr_installed.load(), 0);
    EXPECT_EQ(pc_timer_divisor(), 0) << "standard rate back";
    EXPECT_EQ(pc_vector_get(0x08), &pc_bios_int08);
    tmr_remove();
    EXPECT_EQ(pc_vector_get(0x08), &pc_bios_int08);
    uint32_t ticks = tmr_ticks;
    pc_clock_advance(3);
    EXPECT_EQ(pc_clock(), 5u);
    EXPECT_EQ(tmr_ticks.load(), ticks) << "the handler is out of the chain";

    tmr_install(13107);
    EXPECT_EQ(pc_vector_get(0x08), &tmr_tick_handler);
}

// A divisor of 0 takes the ratio-1 branch; 65535 / 65535 is also 1, and 65535 / 1193 rounds down
// to 54.
TEST_F(ConsoleTimer, SetRateOnlyWhileInstalledAndZeroIsTheStandardRate)
{
    tmr_set_rate(13107);
    EXPECT_EQ(pc_timer_divisor(), 0);
    tmr_install(0);
    EXPECT_EQ(pc_timer_divisor(), 0);
    EXPECT_EQ(tmr_chain_ratio.load(), 1u);
    pc_clock_advance(4);
    EXPECT_EQ(pc_clock(), 4u) << "every tick chains at the standard rate";
    tmr_set_rate(65535);
    EXPECT_EQ(tmr_chain_ratio.load(), 1u);
    tmr_set_rate(1193);
    EXPECT_EQ(tmr_chain_ratio.load(), 54u);
}

// The tone starts at tick 3 with a countdown of 2. Tick 4 brings the countdown to 1, and tick 5
// brings it to 0, which calls snd_off and clears the gate and data bits of port 0x61.
TEST_F(ConsoleTimer, ToneOf512HzForTwoTicksEndsAtTheSecondTick)
{
    tmr_install(13107);
    pc_clock_advance(3);
    snd_tone(512, 2);
    EXPECT_EQ(channel2_count(), 2330);
    EXPECT_EQ(snd_active.load(), 1);
    pc_clock_advance(1);
    EXPECT_EQ(snd_active.load(), 1);
    pc_clock_advance(1);
    EXPECT_EQ(snd_active.load(), 0);
    EXPECT_EQ(pc_in(0x61) & 0x03, 0);
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].hz, 512u);
    EXPECT_EQ(t[0].start, 3u);
    EXPECT_EQ(t[0].end, 5u);
}

// A countdown of 0 is not decremented, but the next tick still finds a tone active with the count
// at 0 and ends it.
TEST_F(ConsoleTimer, ZeroDurationEndsAtTheNextTick)
{
    tmr_install(13107);
    snd_tone(440, 0);
    pc_clock_advance(1);
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].hz, 440u);
    EXPECT_EQ(t[0].end, t[0].start + 1);
}

TEST_F(ConsoleTimer, LowFrequenciesAndTonesBeforeInstallAreSilent)
{
    snd_tone(512, 2);
    EXPECT_TRUE(pc_tones().empty()) << "not installed";
    EXPECT_EQ(snd_active.load(), 0);
    tmr_install(13107);
    // Frequency 0 is turned away by the ≤ 18 test before any division. 1193181 / 18 = 66287 would
    // not fit the 16-bit count, while 1193181 / 19 = 62799 does.
    snd_tone(18, 5);
    snd_tone(0, 5);
    EXPECT_TRUE(pc_tones().empty()) << "18 Hz and below";
    snd_tone(19, 1);
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].hz, 19u) << "the lowest pitch the count can hold";
}

// The gate is already open when 880 Hz starts, so only the new count and the countdown are
// written, and the log shows no gap between the two tones.
TEST_F(ConsoleTimer, NextToneReplacesPitchAndCountdownWithoutABreak)
{
    tmr_install(13107);
    snd_tone(440, 5);
    pc_clock_advance(2);
    snd_tone(880, 1);
    EXPECT_EQ(snd_countdown.load(), 1);
    pc_clock_advance(1);
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].hz, 440u);
    EXPECT_EQ(t[0].end, 2u);
    EXPECT_EQ(t[1].hz, 880u);
    EXPECT_EQ(t[1].start, 2u) << "no gap";
    EXPECT_EQ(t[1].end, 3u);
}

TEST_F(ConsoleTimer, SoundOffSilencesAtOnce)
{
    tmr_install(13107);
    snd_tone(1000, 50);
    pc_clock_advance(1);
    snd_off();
    EXPECT_EQ(snd_active.load(), 0);
    auto t = pc_tones();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].end, 1u);
    // No new tone appears in the log after snd_off.
    pc_clock_advance(60);
    EXPECT_EQ(pc_tones().size(), 1u);
}

// When ticks is 0 or less the first pass returns after its one hook call, before pc_idle, so the
// clock does not move.
TEST_F(ConsoleTimer, DelayOfZeroOrLessIsOnePassWithOneIdleCall)
{
    kbd_set_idle(count_timer_idle);
    for (int32_t ticks : {0, -1, -100000}) {
        g_timer_idle_calls = 0;
        uint32_t clock = pc_clock();
        tmr_delay(ticks);
        EXPECT_EQ(g_timer_idle_calls, 1) << ticks;
        EXPECT_EQ(pc_clock(), clock) << ticks << ": returned without waiting";
    }
}

// Without the fast tick each pass moves the clock by one: passes at 0 to 3 ticks wait, and the
// pass at 4 returns, giving 5 calls. With the fast tick, 4 clock ticks span 16 to 20 fast ticks,
// depending on where the chain count stood.
TEST_F(ConsoleTimer, DelayCountsRunTimeClockTicksWhateverTheFastRate)
{
    kbd_set_idle(count_timer_idle);
    tmr_delay(4);
    EXPECT_EQ(pc_clock(), 4u);
    EXPECT_EQ(g_timer_idle_calls, 5) << "four waiting passes and the last check";

    tmr_install(13107);
    uint32_t start = pc_clock();
    uint32_t fast = tmr_ticks;
    g_timer_idle_calls = 0;
    tmr_delay(4);
    EXPECT_EQ(pc_clock() - start, 4u);
    EXPECT_GE(tmr_ticks - fast, 16u);
    EXPECT_LE(tmr_ticks - fast, 20u);
}

// On the real clock, briefly: a tone ends by itself (tick counts, not times,
// are asserted; the clock's deadlines are tested in the pc layer).
static void start_real_clock_with_timer()
{
    // This helper returns void, so its ASSERT_EQ only leaves the helper; the test wraps the call
    // in ASSERT_NO_FATAL_FAILURE.
    PcOptions o;
    o.backend = PcBackend::Headless;
    o.clock = PcClockKind::Real;
    std::string why;
    ASSERT_EQ(pc_start(o, &why), 0) << why;
    // Only the globals are reset; con_init is not needed for the tick and tones.
    con_reset();
    tmr_install(13107);
}

TEST(ConsoleTimerReal, ToneEndsByItselfWhileTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(start_real_clock_with_timer());
    auto t0 = std::chrono::steady_clock::now();
    snd_tone(512, 2);
    auto deadline = t0 + std::chrono::seconds(5);
    // The loop polls the atomic snd_active that the tick handler clears; the 5-second deadline
    // keeps the test from hanging.
    while (snd_active && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<PcTone> log = pc_tones();
    ASSERT_EQ(log.size(), 1u);
    const PcTone tone = log[0];
    // The log is copied, and the timer and PC are stopped, before the checks, so no tick runs
    // while they read snd_active and the tone.
    tmr_remove();
    pc_stop();
    std::printf("512 Hz for 2 ticks ended after %.1f ms\n", ms);
    EXPECT_EQ(snd_active.load(), 0);
    EXPECT_EQ(tone.end - tone.start, 2u);
    EXPECT_LT(ms, 4000.0) << "ended by the tick, long before the deadline";
}
