// pc_keyboard_test.cpp - the BIOS keyboard buffer and INT 16h.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_internal.h"
#include "pc/pc_testing.h"

namespace {

PcRegs int16(uint16_t ax)
{
    PcRegs r{.ax = ax};
    pc_int16(r);
    return r;
}

}  // namespace

TEST(PcKeyboard, BufferHoldsFifteenWordsInOrderAndDropsTheRest)
{
    ASSERT_EQ(pc_test_start(), 0);
    for (uint16_t i = 0; i < 15; ++i) EXPECT_TRUE(pc_kbd_push(static_cast<uint16_t>(0x1E00 + i)));
    EXPECT_FALSE(pc_kbd_push(0x2D00)) << "a full buffer drops the key";
    for (uint16_t i = 0; i < 15; ++i) {
        PcRegs peek = int16(0x0100);
        ASSERT_FALSE(peek.zf);
        EXPECT_EQ(peek.ax, 0x1E00 + i) << "peek leaves the word";
        EXPECT_EQ(int16(0x0000).ax, 0x1E00 + i);
    }
    EXPECT_TRUE(int16(0x0100).zf);
    EXPECT_FALSE(pc_kbd_waiting());
    EXPECT_TRUE(pc_kbd_push(0x011B)) << "room again after reading";
}

TEST(PcKeyboard, ReadWaitsWithIdlePassesUntilAKeyArrives)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_headless_queue_wait(3);
    pc_headless_queue_key(0x0000);  // the Ctrl-Break entry is a word like any other
    uint64_t before = pc_timer_interrupts();
    EXPECT_EQ(int16(0x0000).ax, 0x0000);
    EXPECT_GE(pc_timer_interrupts() - before, 3u) << "time went on while waiting";
}

TEST(PcKeyboard, ShiftStateIsReportedInAl)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_kbd_set_shift(PC_SHIFT_CTRL | PC_SHIFT_LEFT);
    EXPECT_EQ(pc_lo(int16(0x0200).ax), PC_SHIFT_CTRL | PC_SHIFT_LEFT);
    EXPECT_EQ(pc_hi(int16(0x0255).ax), 0x02) << "AH left as it was";
    pc_kbd_reset();
    EXPECT_EQ(pc_lo(int16(0x0200).ax), 0);
}

TEST(PcKeyboard, TypedAheadKeysEachReportTheShiftStateTheyWereTypedWith)
{
    // A terminal hands over a burst: a, then Alt-X, then Ctrl-Left. Reading them
    // one by one must give each key's own state, not the last one's.
    ASSERT_EQ(pc_test_start(), 0);
    const struct {
        uint16_t word;
        uint8_t shift;
    } keys[] = {{0x1E61, 0}, {0x2D00, PC_SHIFT_ALT}, {0x7300, PC_SHIFT_CTRL}};
    for (const auto& k : keys) {
        pc_kbd_set_shift(k.shift);
        ASSERT_TRUE(pc_kbd_push(k.word));
    }
    for (const auto& k : keys) {
        EXPECT_EQ(int16(0x0000).ax, k.word);
        EXPECT_EQ(pc_lo(int16(0x0200).ax), k.shift) << std::hex << "key " << k.word;
    }
}
