// pc_mouse_test.cpp - the mouse driver: presence, reports, counts, ranges,
// pointer visibility and motion.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pc_testing.h"

namespace {

PcRegs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    PcRegs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc_int33(r);
    return r;
}

class PcMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pc_test_start(), 0);
        pc_mouse_set_installed(true);
        call(0x00);
    }
};

}  // namespace

TEST(PcMouseAbsent, NoDriverLeavesRegistersAlone)
{
    ASSERT_EQ(pc_test_start(), 0);
    pc_mouse_set_installed(false);
    PcRegs r = call(0x00, 0x1234);
    EXPECT_EQ(r.ax, 0) << "reset status: no driver";
    EXPECT_EQ(r.bx, 0x1234);
    pc_mouse_report(100, 100, 1);
    PcRegs s = call(0x05, 0);
    EXPECT_EQ(s.ax, 0x0005) << "nothing answered";
}

TEST_F(PcMouse, ResetAnswersAndHidesThePointer)
{
    PcRegs r = call(0x00);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_GE(r.bx, 2);
    EXPECT_EQ(pc_mouse_visible_level(), -1);
}

TEST_F(PcMouse, ShowAndHideNest)
{
    call(0x01);
    EXPECT_EQ(pc_mouse_visible_level(), 0);
    call(0x01);
    EXPECT_EQ(pc_mouse_visible_level(), 0) << "show never goes above shown";
    call(0x02);
    call(0x02);
    EXPECT_EQ(pc_mouse_visible_level(), -2);
    call(0x01);
    EXPECT_EQ(pc_mouse_visible_level(), -1) << "each hide needs its show";
    call(0x01);
    EXPECT_EQ(pc_mouse_visible_level(), 0);
}

TEST_F(PcMouse, PressesAndReleasesAreCountedPerButtonWithTheirPosition)
{
    pc_mouse_report(16, 8, 0x01);    // left down
    pc_mouse_report(24, 8, 0x00);    // left up elsewhere
    pc_mouse_report(40, 16, 0x01);
    pc_mouse_report(40, 16, 0x03);   // right down too
    PcRegs left = call(0x05, 0);
    EXPECT_EQ(left.ax, 0x03) << "buttons now down";
    EXPECT_EQ(left.bx, 2);
    EXPECT_EQ(left.cx, 40);
    EXPECT_EQ(left.dx, 16);
    EXPECT_EQ(call(0x05, 0).bx, 0) << "the query clears the count";
    EXPECT_EQ(call(0x05, 0).cx, 40) << "position of the last press stays";
    EXPECT_EQ(call(0x05, 1).bx, 1);
    EXPECT_EQ(call(0x05, 2).bx, 0);
    PcRegs rel = call(0x06, 0);
    EXPECT_EQ(rel.bx, 1);
    EXPECT_EQ(rel.cx, 24);
    EXPECT_EQ(call(0x05, 7).bx, 0) << "no such button";
    PcRegs st = call(0x03);
    EXPECT_EQ(st.bx, 0x03);
    EXPECT_EQ(st.cx, 40);
    EXPECT_EQ(st.dx, 16);
}

TEST_F(PcMouse, ReportsAndPositionsAreClampedToTheRanges)
{
    struct Case { int x, y, want_x, want_y; };
    const Case cases[] = {
        {-5, -9, 0, 0}, {5000, 5000, 639, 199}, {639, 199, 639, 199}, {320, 1000, 320, 199},
    };
    for (const Case& c : cases) {
        pc_mouse_report(c.x, c.y, 0);
        PcRegs st = call(0x03);
        EXPECT_EQ(st.cx, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(st.dx, c.want_y) << c.x << "," << c.y;
    }
    call(0x07, 0, 632, 0);    // reversed minimum and maximum
    call(0x08, 0, 0, 392);    // 50 rows of 8
    pc_mouse_report(700, 500, 0);
    PcRegs st = call(0x03);
    EXPECT_EQ(st.cx, 632);
    EXPECT_EQ(st.dx, 392);
    call(0x04, 0, 8, 8);
    EXPECT_EQ(call(0x03).cx, 8);
    call(0x07, 0, 80, 160);   // a narrower range pulls the pointer in
    EXPECT_EQ(call(0x03).cx, 80);
}

TEST_F(PcMouse, MotionIsCountedInMickeysSinceTheLastQuery)
{
    call(0x04, 0, 100, 100);
    call(0x0B);
    pc_mouse_report(108, 100, 0);
    pc_mouse_report(116, 92, 0);
    PcRegs m = call(0x0B);
    EXPECT_EQ(static_cast<int16_t>(m.cx), 16) << "8 mickeys per 8 pixels across";
    EXPECT_EQ(static_cast<int16_t>(m.dx), -16) << "16 per 8 pixels down";
    m = call(0x0B);
    EXPECT_EQ(m.cx, 0);
    EXPECT_EQ(m.dx, 0);
    call(0x0F, 0, 16, 16);
    pc_mouse_report(124, 100, 0);
    m = call(0x0B);
    EXPECT_EQ(static_cast<int16_t>(m.cx), 16);
    EXPECT_EQ(static_cast<int16_t>(m.dx), 16);
}
