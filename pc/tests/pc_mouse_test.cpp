// pc_mouse_test.cpp - the mouse driver: presence, reports, counts, ranges,
// pointer visibility and motion.
#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "pc/pc_internal.h"
#include "pc/pc_testing.h"

namespace {

// Builds a register set from AX to DX, leaving every other field zero through the designated
// initializer. It runs the INT 33h handler on that set and returns the registers as the handler
// left them, so a test reads the driver's answer from the copy.
PcRegs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    PcRegs r{.ax = ax, .bx = bx, .cx = cx, .dx = dx};
    pc_int33(r);
    return r;
}

// Each test starts a fresh test PC with the driver marked present and then issues function 0. The
// tests below therefore begin from the reset state, with the pointer hidden and no presses
// counted.
class PcMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pc_test_start(), 0);
        pc_mouse_set_installed(true);
        // The reset has to come after the driver is marked installed. With no driver, function 0
        // only reports zero in AX, as the next test shows.
        call(0x00);
    }
};

}  // namespace

// Without a driver, function 0 answers AX 0 and leaves BX as passed. Reports still arrive, but
// function 5 comes back with AX unchanged at 0005h and no press status.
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
    // BX carries the button count; two is the least a driver may report.
    EXPECT_GE(r.bx, 2);
    EXPECT_EQ(pc_mouse_visible_level(), -1);
}

// Show raises the visibility level but never above 0, while hide lowers it with no floor. Trace:
// show 0, show 0, hide -1, hide -2, show -1, show 0.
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

// Trace: left down at 16,8; left up at 24,8; left down at 40,16; right down while left stays held.
// Left has 2 presses, the last at 40,16, and 1 release at 24,8. Right has 1 press and middle none.
TEST_F(PcMouse, PressesAndReleasesAreCountedPerButtonWithTheirPosition)
{
    pc_mouse_report(16, 8, 0x01);  // left down
    pc_mouse_report(24, 8, 0x00);  // left up elsewhere
    pc_mouse_report(40, 16, 0x01);
    pc_mouse_report(40, 16, 0x03);  // right down too
    PcRegs left = call(0x05, 0);
    EXPECT_EQ(left.ax, 0x03) << "buttons now down";
    EXPECT_EQ(left.bx, 2);
    EXPECT_EQ(left.cx, 40);
    EXPECT_EQ(left.dx, 16);
    // Function 5 clears the press count of the button it reports, but keeps that button's last
    // press position.
    EXPECT_EQ(call(0x05, 0).bx, 0) << "the query clears the count";
    EXPECT_EQ(call(0x05, 0).cx, 40) << "position of the last press stays";
    EXPECT_EQ(call(0x05, 1).bx, 1);
    EXPECT_EQ(call(0x05, 2).bx, 0);
    PcRegs rel = call(0x06, 0);
    EXPECT_EQ(rel.bx, 1);
    EXPECT_EQ(rel.cx, 24);
    // A button number past the driver's buttons answers a count of 0.
    EXPECT_EQ(call(0x05, 7).bx, 0) << "no such button";
    PcRegs st = call(0x03);
    EXPECT_EQ(st.bx, 0x03);
    EXPECT_EQ(st.cx, 40);
    EXPECT_EQ(st.dx, 16);
}

// The default ranges are 0..639 across and 0..199 down. A report outside them is clamped per axis,
// for example 5000,5000 becomes 639,199.
TEST_F(PcMouse, ReportsAndPositionsAreClampedToTheRanges)
{
    struct Case {
        int x, y, want_x, want_y;
    };
    const Case cases[] = {
        {-5, -9, 0, 0},
        {5000, 5000, 639, 199},
        {639, 199, 639, 199},
        {320, 1000, 320, 199},
    };
    for (const Case& c : cases) {
        pc_mouse_report(c.x, c.y, 0);
        PcRegs st = call(0x03);
        EXPECT_EQ(st.cx, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(st.dx, c.want_y) << c.x << "," << c.y;
    }
    // Function 7 takes CX and DX as the two ends of the horizontal range, in either order. Here
    // 632 and 0 still give 0..632, and with 0..392 down a report at 700,500 lands on 632,392.
    call(0x07, 0, 632, 0);  // reversed minimum and maximum
    call(0x08, 0, 0, 392);  // 50 rows of 8
    pc_mouse_report(700, 500, 0);
    PcRegs st = call(0x03);
    EXPECT_EQ(st.cx, 632);
    EXPECT_EQ(st.dx, 392);
    call(0x04, 0, 8, 8);
    EXPECT_EQ(call(0x03).cx, 8);
    // Narrowing the range moves the current position into it: x of 8 becomes 80.
    call(0x07, 0, 80, 160);  // a narrower range pulls the pointer in
    EXPECT_EQ(call(0x03).cx, 80);
}

// Function 0Bh returns the motion counted since its last call and zeroes it. By default the count
// is 8 mickeys per 8 pixels across and 16 per 8 pixels down.
TEST_F(PcMouse, MotionIsCountedInMickeysSinceTheLastQuery)
{
    call(0x04, 0, 100, 100);
    // The first 0Bh call empties the counters, so only the two reports below are measured: +16
    // pixels across gives 16 mickeys, and -8 pixels down gives -16.
    call(0x0B);
    pc_mouse_report(108, 100, 0);
    pc_mouse_report(116, 92, 0);
    PcRegs m = call(0x0B);
    EXPECT_EQ(static_cast<int16_t>(m.cx), 16) << "8 mickeys per 8 pixels across";
    EXPECT_EQ(static_cast<int16_t>(m.dx), -16) << "16 per 8 pixels down";
    m = call(0x0B);
    EXPECT_EQ(m.cx, 0);
    EXPECT_EQ(m.dx, 0);
    // Function 0Fh sets 16 mickeys per 8 pixels on both axes. The move from 116,92 to 124,100
    // (+8,+8 pixels) then counts 16,16.
    call(0x0F, 0, 16, 16);
    pc_mouse_report(124, 100, 0);
    m = call(0x0B);
    EXPECT_EQ(static_cast<int16_t>(m.cx), 16);
    EXPECT_EQ(static_cast<int16_t>(m.dx), 16);
}

// The terminal's mouse reports as the curses input pump hands them to the
// driver. A pseudo-terminal plays the terminal; its reports arrive split over
// reads in different ways (a double click read in two parts is what a slow
// link or a busy program sees), and every way must count the same presses.
namespace {

// The library opened on a fresh pseudo-terminal, which stands in for
// standard input (the pump waits on that) while it lives.
class PtyTerminal {
public:
    // Opens a pseudo-terminal pair, puts its slave side on standard input and starts curses on it
    // under the given terminal name. Any failing step returns early with the screen left null, so
    // ok() is false, and the destructor releases only what was acquired.
    explicit PtyTerminal(const char* term)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0)
            return;
        // A non-blocking master lets drain() stop when no output is left, instead of waiting for
        // more.
        fcntl(master_, F_SETFL, O_NONBLOCK);
        saved_stdin_ = dup(STDIN_FILENO);
        if (saved_stdin_ < 0 || dup2(slave_, STDIN_FILENO) != STDIN_FILENO)
            return;
        // Each stream gets its own duplicate descriptor, so closing a stream never closes slave_
        // itself, which the destructor closes separately.
        in_ = fdopen(dup(slave_), "r");
        out_ = fdopen(dup(slave_), "w");
        if (!in_ || !out_)
            return;
        screen_ = newterm(term, out_, in_);
        if (!screen_)
            return;
        set_term(screen_);
        pc_curses_input_setup();
        // Discards what curses and the input setup wrote, so later reads from the master see
        // nothing stale.
        drain();
    }
    // Ends curses and drains its closing output before the streams are freed. It puts the saved
    // standard input back before closing the pty descriptors.
    ~PtyTerminal()
    {
        if (screen_) {
            endwin();
            drain();
            delscreen(screen_);
        }
        if (in_)
            fclose(in_);
        if (out_)
            fclose(out_);
        if (saved_stdin_ >= 0) {
            dup2(saved_stdin_, STDIN_FILENO);
            close(saved_stdin_);
        }
        if (slave_ >= 0)
            close(slave_);
        if (master_ >= 0)
            close(master_);
    }
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool ok() const { return screen_ != nullptr; }

    // One read's worth of reports from the terminal, then one pump.
    bool arrive(const std::string& bytes)
    {
        // The whole string goes out in one write so the pump finds it as a single read's worth. A
        // short write makes arrive() report failure to the test.
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return false;
        pc_curses_input_pump(1000);
        drain();
        return true;
    }

private:
    // What the program writes (mode switches) goes nowhere.
    void drain()
    {
        char buf[4096];
        while (read(master_, buf, sizeof buf) > 0) {
        }
    }

    // The values -1 and null mark "not acquired", which is what lets the destructor skip whatever
    // the constructor never opened.
    int master_ = -1, slave_ = -1, saved_stdin_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    SCREEN* screen_ = nullptr;
};

// Left-button reports at a cell in the terminal's encoding: SGR (xterm) or
// the older X10 form, whose release does not name the button.
std::string left_report(bool sgr, bool down, int col, int row)
{
    // SGR form: ESC [ < button ; column ; row, then M for a press or m for a release, with 1-based
    // coordinates. For example, cell 40,12 pressed gives "\x1b[<0;41;13M".
    if (sgr)
        return "\x1b[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + (down ? "M" : "m");
    // X10 form: three bytes after ESC [ M, each offset by 32. Button 0 is 32 and the nameless
    // release code 3 is 35. A coordinate is 33 plus the 0-based cell, so column 40 becomes byte
    // 73.
    return std::string("\x1b[M") + static_cast<char>(down ? 32 : 35) + static_cast<char>(33 + col) +
           static_cast<char>(33 + row);
}

}  // namespace

// For every terminal form and every way of cutting press, release, press, release into reads, the
// driver must count 2 presses and 2 releases at cell 40,12. With 8 pixels per cell, that is pixel
// 320,96.
TEST(PcCursesMouse, DoubleClickCountsTwoPressesHoweverTheReadsSplitIt)
{
    ASSERT_EQ(pc_test_start(), 0);
    struct Term {
        const char* name;
        bool sgr;
    };
    const Term terms[] = {{"tmux-256color", false}, {"xterm-256color", true}};
    // How press, release, press, release are cut into reads.
    const std::vector<std::vector<int>> splits = {{4}, {1, 3}, {2, 2}, {3, 1}, {1, 1, 1, 1}, {1, 2, 1}};
    for (const Term& t : terms) {
        for (const auto& split : splits) {
            std::string what = std::string(t.name) + ", reads of";
            for (int n : split) what += " " + std::to_string(n);
            // The driver's counts are cleared before each pass, so presses from the previous split
            // do not add up.
            pc_mouse_reset_state();
            PtyTerminal pty(t.name);
            // GTEST_SKIP ends the whole test, so the remaining terminals and splits are not tried
            // either.
            if (!pty.ok())
                GTEST_SKIP() << "no pseudo-terminal or no description " << t.name;
            int next = 0;
            for (int n : split) {
                std::string bytes;
                // next runs on across reads, so presses and releases keep alternating whatever the
                // split.
                for (int i = 0; i < n; ++i, ++next) bytes += left_report(t.sgr, next % 2 == 0, 40, 12);
                ASSERT_TRUE(pty.arrive(bytes)) << what;
            }
            PcRegs presses = call(0x05, 0);
            EXPECT_EQ(presses.bx, 2) << what << ": presses counted";
            EXPECT_EQ(presses.cx, 40 * 8) << what;
            EXPECT_EQ(presses.dx, 12 * 8) << what;
            EXPECT_EQ(call(0x06, 0).bx, 2) << what << ": releases counted";
            EXPECT_EQ(call(0x03).bx, 0) << what << ": no button left down";
        }
    }
}

namespace {

// A wheel step at a cell: button 64 up, 65 down, +4 with Shift held.
std::string wheel_report(bool sgr, int button, int col, int row)
{
    // Wheel steps are sent only as presses (M in SGR). In X10 the button code plus 32 is the first
    // byte, for example 65 becomes 97.
    if (sgr)
        return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M";
    return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(33 + col) +
           static_cast<char>(33 + row);
}

}  // namespace

// The third argument of pc_mouse_wheel adds to the vertical count and the fourth to the
// horizontal. Function 11h returns the sums in BX and CX, and in SI and DI the coordinates given
// with the steps: 1+2 gives 3, 0-1 gives -1.
TEST_F(PcMouse, WheelStepsAddUpUntilReadAndAreNoPresses)
{
    call(0x04, 0, 80, 40);
    pc_mouse_wheel(160, 96, 1, 0);
    pc_mouse_wheel(160, 96, 2, -1);
    PcRegs w = call(0x11);
    EXPECT_EQ(w.ax, 0x574D) << "the driver has a wheel";
    EXPECT_EQ(static_cast<int16_t>(w.bx), 3);
    EXPECT_EQ(static_cast<int16_t>(w.cx), -1);
    EXPECT_EQ(w.si, 160);
    EXPECT_EQ(w.di, 96);
    w = call(0x11);
    EXPECT_EQ(w.bx, 0) << "reading clears the counts";
    EXPECT_EQ(w.cx, 0);
    // 100000 steps of -1 stop at -7FFFh rather than wrapping around 16 bits.
    for (int i = 0; i < 100000; ++i) pc_mouse_wheel(0, 0, -1, 0);
    EXPECT_EQ(static_cast<int16_t>(call(0x11).bx), -0x7FFF) << "a storm stays a 16-bit count";
    // Wheel steps leave every button's press and release counts and the held-button state
    // untouched.
    for (uint16_t b = 0; b < 3; ++b) {
        EXPECT_EQ(call(0x05, b).bx, 0) << "button " << b << ": no press counted";
        EXPECT_EQ(call(0x06, b).bx, 0) << "button " << b << ": no release counted";
    }
    EXPECT_EQ(call(0x03).bx, 0) << "no button down";
}

// Through the pty, codes 65 (down) and 64 (up) must reach function 11h and not the press counts.
// Three downs and one up net 2 rows. The last step, at cell 31,6, gives SI 248 and DI 48.
TEST(PcCursesMouse, WheelReachesTheWheelCountInBothEncodingsAndNeverThePresses)
{
    ASSERT_EQ(pc_test_start(), 0);
    struct Term {
        const char* name;
        bool sgr;
    };
    for (const Term t : {Term{"tmux-256color", false}, Term{"xterm-256color", true}}) {
        pc_mouse_reset_state();
        PtyTerminal pty(t.name);
        if (!pty.ok())
            GTEST_SKIP() << "no pseudo-terminal or no description " << t.name;
        // A click, three steps down and one up between, then a second click.
        ASSERT_TRUE(pty.arrive(left_report(t.sgr, true, 40, 12) + left_report(t.sgr, false, 40, 12)));
        ASSERT_TRUE(pty.arrive(wheel_report(t.sgr, 65, 30, 5) + wheel_report(t.sgr, 65, 30, 5)));
        ASSERT_TRUE(pty.arrive(wheel_report(t.sgr, 64, 30, 5)));
        ASSERT_TRUE(pty.arrive(wheel_report(t.sgr, 65, 31, 6)));
        ASSERT_TRUE(pty.arrive(left_report(t.sgr, true, 40, 12) + left_report(t.sgr, false, 40, 12)));
        PcRegs w = call(0x11);
        EXPECT_EQ(static_cast<int16_t>(w.bx), 2) << t.name << ": rows turned down";
        EXPECT_EQ(w.cx, 0) << t.name;
        EXPECT_EQ(w.si, 31 * 8) << t.name << ": the cell of the last turn";
        EXPECT_EQ(w.di, 6 * 8) << t.name;
        EXPECT_EQ(call(0x05, 0).bx, 2) << t.name << ": the two clicks, nothing more";
        EXPECT_EQ(call(0x05, 1).bx, 0) << t.name;
        EXPECT_EQ(call(0x05, 2).bx, 0) << t.name;
        EXPECT_EQ(call(0x03).bx, 0) << t.name << ": no button left down";
        if (t.sgr) {
            // Shift turns it sideways (the older encoding cannot say which way).
            ASSERT_TRUE(pty.arrive(wheel_report(true, 69, 30, 5) + wheel_report(true, 69, 30, 5)));
            ASSERT_TRUE(pty.arrive(wheel_report(true, 68, 30, 5)));
            w = call(0x11);
            EXPECT_EQ(w.bx, 0);
            EXPECT_EQ(static_cast<int16_t>(w.cx), 1) << "columns turned right";
            // The sideways wheel (66 left, 67 right) is a turn, not a right-button press.
            ASSERT_TRUE(pty.arrive(wheel_report(true, 67, 30, 5) + wheel_report(true, 67, 30, 5)));
            ASSERT_TRUE(pty.arrive(wheel_report(true, 66, 30, 5) + wheel_report(true, 67, 30, 5)));
            w = call(0x11);
            EXPECT_EQ(w.bx, 0);
            EXPECT_EQ(static_cast<int16_t>(w.cx), 2);
            EXPECT_EQ(call(0x05, 1).bx, 0) << "no right-button press";
            EXPECT_EQ(call(0x03).bx, 0) << "no button held down";
        }
    }
}
