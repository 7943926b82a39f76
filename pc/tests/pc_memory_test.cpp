// pc_memory_test.cpp - addressing of the flat memory.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pc_internal.h"

TEST(PcMemory, SegmentOffsetPairsAlias)
{
    pc_memory_reset();
    pc_poke16(0xB800, 0x0010, 0x1234);
    EXPECT_EQ(pc_peek16(0xB801, 0x0000), 0x1234);
    EXPECT_EQ(*pc_mem(0xB800, 0x0011), 0x12);
}

TEST(PcMemory, TopOfTheAddressSpaceStaysInside)
{
    pc_memory_reset();
    pc_poke16(0xFFFF, 0xFFFE, 0xBEEF);  // last whole word: 10FFEEh
    EXPECT_EQ(pc_peek16(0xFFFF, 0xFFFE), 0xBEEF);
    pc_poke16(0xFFFF, 0xFFFF, 0xCAFE);  // the highest address there is, and the byte after it
    EXPECT_EQ(*pc_mem(0xFFFF, 0xFFFF), 0xFE);
    EXPECT_EQ(pc_peek16(0xFFFF, 0xFFFF), 0xCAFE);
}

TEST(PcMemory, ResetClearsAndSetsTheBiosWord)
{
    pc_poke16(0x2000, 0, 0x5555);
    pc_memory_reset();
    EXPECT_EQ(pc_peek16(0x2000, 0), 0);
    EXPECT_EQ(pc_peek16(PC_SEG_BIOS_DATA, PC_OFF_EGA_MISC) & 1, 0) << "cursor emulation on";
}
