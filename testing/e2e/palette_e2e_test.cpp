// palette_e2e_test.cpp - blink and palette changes made through the window
// layer, seen on a real pty under libvterm: blink off gives bright
// backgrounds, blink on a blinking cell, a changed palette register shows its
// colour (and the start value the terminal's own colour again), and an
// 8-colour terminal shows bright foregrounds in bold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "testing/vterm_harness.h"

namespace {

const char* demo() { return KOV_BINARY_DIR "/test-programs/palette_demo"; }

constexpr int kWait = 5000;

// Sample cells on screen row 3: "Blink" 9Fh at column 3, "Blue" 1Fh at 13,
// "Bright" 0Eh at 23, "Plain" 07h at 33.
constexpr int kRow = 3, kBlink = 3, kBlue = 13, kBright = 23;

class PaletteE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(demo(), X_OK) != 0)
            GTEST_SKIP() << demo() << " is not built (build the palette_demo target)";
    }
    static bool start(VtHarness& vt)
    {
        return vt.start({demo()}) && vt.wait_for_text("Ready", kWait) && vt.wait_quiet(30, kWait);
    }
    static bool command(VtHarness& vt, char key)
    {
        vt.send(std::string(1, key));
        return vt.wait_for_text(std::string("done ") + key, kWait) && vt.wait_quiet(30, kWait);
    }
    static void quit(VtHarness& vt)
    {
        vt.send("q");
        int code = -1;
        ASSERT_TRUE(vt.wait_exit(kWait, &code));
        EXPECT_EQ(code, 0);
    }
};

TEST_F(PaletteE2e, BlinkOffGivesBrightBackgroundsBlinkOnBlinks)
{
    VtHarness vt;
    ASSERT_TRUE(start(vt)) << vt.screen_text();
    ASSERT_EQ(vt.cell(kRow, kBlink).text, "B");
    struct Step {
        char key;
        bool blink;
        int bg;
    };
    // ANSI index 4 is blue, 12 bright blue.
    for (const Step s : {Step{'0', false, 12}, Step{'1', true, 4}, Step{'0', false, 12}}) {
        ASSERT_TRUE(command(vt, s.key));
        const VtCell c = vt.cell(kRow, kBlink);
        EXPECT_EQ(c.blink, s.blink) << "after " << s.key;
        EXPECT_EQ(c.bg_index, s.bg) << "after " << s.key;
        EXPECT_EQ(c.fg_index, 15) << "after " << s.key;
        EXPECT_FALSE(vt.cell(kRow, kBlue).blink) << "attribute bit 7 clear never blinks";
    }
    quit(vt);
}

TEST_F(PaletteE2e, PaletteChangeShowsTheColour)
{
    VtHarness vt;
    ASSERT_TRUE(start(vt));
    EXPECT_EQ(vt.cell(kRow, kBlue).bg_index, 4) << "start value: the terminal's own blue";
    ASSERT_TRUE(command(vt, 'p'));
    EXPECT_EQ(vt.cell(kRow, kBlue).bg_index, 196) << "pure red in the 256-colour cube";
    EXPECT_EQ(vt.cell(kRow, kBlue).fg_index, 15) << "other registers keep their colours";

    // Red 1, green 2, blue 3 thirds are 55h, AAh, FFh; in xterm's colour cube
    // (levels 0, 95, 135, 175, 215, 255) the nearest is 95, 175, 255: index 75.
    ASSERT_TRUE(command(vt, 'g'));
    EXPECT_EQ(vt.cell(kRow, kBlue).bg_index, 75);

    ASSERT_TRUE(command(vt, 'r'));
    EXPECT_EQ(vt.cell(kRow, kBlue).bg_index, 4) << "back at the start value";
    quit(vt);
}

TEST_F(PaletteE2e, EightColourTerminalShowsBrightForegroundsBold)
{
    VtHarness vt;
    vt.set_env("TERM", "xterm");
    ASSERT_TRUE(start(vt));
    const VtCell bright = vt.cell(kRow, kBright);  // 0Eh: yellow, bright
    EXPECT_EQ(bright.text, "B");
    EXPECT_EQ(bright.fg_index, 3);
    EXPECT_TRUE(bright.bold);
    const VtCell plain = vt.cell(kRow, kBright + 10);  // 07h
    EXPECT_EQ(plain.text, "P");
    EXPECT_FALSE(plain.bold);
    quit(vt);
}

}  // namespace
