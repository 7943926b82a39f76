// input_e2e_test.cpp - keys and mouse presses through a real terminal
// emulator: the keyshow test program on a pty under libvterm shows the code
// of each key and each press, under the xterm (SGR mouse) and tmux (X10
// mouse) terminal descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <dirent.h>
#include <unistd.h>

#include "testing/vterm_harness.h"

namespace {

const std::string kKeyshow = KOV_BINARY_DIR "/test-programs/keyshow";

// Deadlines for waiting on the program. Waits end as soon as the screen shows
// what they wait for, so these only matter on a slow, loaded machine (CI runs
// the suite under the sanitizers, two tests at a time on two cores).
constexpr int kInputStartMs = 30000;
constexpr int kInputEventMs = 20000;
constexpr int kExitMs = 20000;

struct KeyCase {
    const char* what;
    std::function<void(VtHarness&)> send;
    uint16_t code;
};

std::function<void(VtHarness&)> key(VTermKey k, VTermModifier mod = VTERM_MOD_NONE)
{
    return [=](VtHarness& vt) { vt.send_key(k, mod); };
}

std::function<void(VtHarness&)> ch(uint32_t c, VTermModifier mod = VTERM_MOD_NONE)
{
    return [=](VtHarness& vt) { vt.send_char(c, mod); };
}

std::function<void(VtHarness&)> bytes(const std::string& s)
{
    return [=](VtHarness& vt) { vt.send(s); };
}

const VTermModifier CTRL = VTERM_MOD_CTRL, ALT = VTERM_MOD_ALT, SHIFT = VTERM_MOD_SHIFT;

std::vector<KeyCase> key_cases()
{
    std::vector<KeyCase> cases = {
        {"a", ch('a'), 97},
        {"Shift-A", ch('A'), 65},
        {"digit 7", ch('7'), '7'},
        {"Enter", key(VTERM_KEY_ENTER), 13},
        {"Ctrl-Enter", key(VTERM_KEY_ENTER, CTRL), 10},
        {"Ctrl-J", bytes("\n"), 10},
        {"Backspace", key(VTERM_KEY_BACKSPACE), 8},
        {"Tab", key(VTERM_KEY_TAB), 9},
        {"Shift-Tab", key(VTERM_KEY_TAB, SHIFT), 0x10F},
        {"Up", key(VTERM_KEY_UP), 0x148},
        {"Down", key(VTERM_KEY_DOWN), 0x150},
        {"Left", key(VTERM_KEY_LEFT), 0x14B},
        {"Right", key(VTERM_KEY_RIGHT), 0x14D},
        {"Home", key(VTERM_KEY_HOME), 0x147},
        {"End", key(VTERM_KEY_END), 0x14F},
        {"PgUp", key(VTERM_KEY_PAGEUP), 0x149},
        {"PgDn", key(VTERM_KEY_PAGEDOWN), 0x151},
        {"Ctrl-Home", key(VTERM_KEY_HOME, CTRL), 0x177},
        {"Ctrl-End", key(VTERM_KEY_END, CTRL), 0x175},
        {"Ctrl-PgUp", key(VTERM_KEY_PAGEUP, CTRL), 0x184},
        {"Ctrl-PgDn", key(VTERM_KEY_PAGEDOWN, CTRL), 0x176},
        {"Ctrl-Left", key(VTERM_KEY_LEFT, CTRL), 0x173},
        {"Ctrl-Right", key(VTERM_KEY_RIGHT, CTRL), 0x174},
        {"Ins", key(VTERM_KEY_INS), 0x152},
        {"Del", key(VTERM_KEY_DEL), 0x153},
        {"Ctrl-O", ch('o', CTRL), 15},
        {"Ctrl-Y", ch('y', CTRL), 25},
        {"Ctrl-C stays a key", ch('c', CTRL), 3},
        {"Ctrl-S stays a key", ch('s', CTRL), 19},
        {"Ctrl-A", ch('a', CTRL), 1},
        {"Ctrl-Z", ch('z', CTRL), 26},
    };
    for (int f = 1; f <= 10; ++f)
        cases.push_back({"F-key", key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(f))), static_cast<uint16_t>(0x13A + f)});
    cases.push_back({"F11", key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(11))), 0x185});
    cases.push_back({"F12", key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(12))), 0x186});
    // Alt-letters: the PC scan codes of the QWERTY rows.
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const uint16_t first[] = {0x110, 0x11E, 0x12C};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            cases.push_back(
                {"Alt-letter", ch(static_cast<uint32_t>(rows[r][i]), ALT), static_cast<uint16_t>(first[r] + i)});
    return cases;
}

class InputE2e : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (access(kKeyshow.c_str(), X_OK) != 0)
            GTEST_SKIP() << "keyshow not built: " << kKeyshow;
        vt_.set_env("TERM", GetParam());
        ASSERT_TRUE(vt_.start({kKeyshow}));
        ASSERT_TRUE(vt_.wait_for_text("KEYSHOW READY", kInputStartMs)) << vt_.screen_text();
    }
    void TearDown() override
    {
        if (vt_.pid() <= 0)
            return;
        vt_.send("~~.");
        int code = -1;
        EXPECT_TRUE(vt_.wait_exit(kExitMs, &code));
        EXPECT_EQ(code, 0);
    }

    // The next event line keyshow shows must start with `want`.
    ::testing::AssertionResult expect_event(const std::string& want, int timeout_ms = kInputEventMs)
    {
        char serial[8];
        std::snprintf(serial, sizeof serial, "#%04u ", ++serial_);
        std::string line = serial + want;
        if (vt_.wait_for([&] { return vt_.row_text(1).rfind(line, 0) == 0; }, timeout_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "wanted \"" << line << "\", row 1 shows \"" << vt_.row_text(1) << "\"";
    }

    // A left-button report as the terminal encodes it: SGR, or the X10 form
    // whose release (button code 3) names no button.
    static std::string left_report(bool sgr, bool down, int row, int col)
    {
        if (sgr)
            return "\x1b[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + (down ? "M" : "m");
        return std::string("\x1b[M") + static_cast<char>(down ? 32 : 35) + static_cast<char>(33 + col) +
               static_cast<char>(33 + row);
    }

    static std::string key_line(uint16_t code)
    {
        char b[16];
        std::snprintf(b, sizeof b, "KEY %04X", code);
        return b;
    }

    VtHarness vt_{25, 80};
    unsigned serial_ = 0;
};

}  // namespace

TEST_P(InputE2e, EveryKeyArrivesWithItsCode)
{
    for (const KeyCase& c : key_cases()) {
        c.send(vt_);
        EXPECT_TRUE(expect_event(key_line(c.code))) << c.what;
    }
}

TEST_P(InputE2e, LoneEscArrivesAtOnceAndDoesNotSwallowTheNextKey)
{
    // The quickest of a few tries: a busy machine can hold up any one of
    // them, while a long escape delay would hold up every one.
    double fastest = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        vt_.send_key(VTERM_KEY_ESCAPE);
        ASSERT_TRUE(expect_event(key_line(27)));
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        fastest = std::min(fastest, ms);
        vt_.send_char('x');
        ASSERT_TRUE(expect_event(key_line('x'))) << "the key after Esc is itself, not Alt-x";
    }
    std::printf("lone Esc shown after %.1f ms at best (%s)\n", fastest, GetParam());
    EXPECT_LT(fastest, 1000.0) << "not after a long escape delay";
}

TEST_P(InputE2e, ClickAndDoubleClickArriveWithTheirCountAtTheCell)
{
    ASSERT_TRUE(vt_.screen_contains("KEYSHOW READY MOUSE")) << "the terminal reports the mouse";
    // Both encodings are exercised: SGR where the description has it, X10 otherwise.
    bool sgr = vt_.bytes_since(0).find("\x1b[?1006") != std::string::npos;
    EXPECT_EQ(sgr, std::string(GetParam()) == "xterm-256color");
    vt_.send_mouse(5, 10, 1, true);
    vt_.send_mouse(5, 10, 1, false);
    EXPECT_TRUE(expect_event("MOUSE B0 C10 R05 N1"));

    // The second press must land within the 4-tick wait after the first is
    // seen, so the whole double click goes out in one write: a busy machine
    // cannot stretch the gap between the presses.
    std::string twice;
    for (int i = 0; i < 2; ++i) twice += left_report(sgr, true, 12, 40) + left_report(sgr, false, 12, 40);
    vt_.send(twice);
    EXPECT_TRUE(expect_event("MOUSE B0 C40 R12 N2"));

    vt_.send_mouse(24, 79, 3, true);
    vt_.send_mouse(24, 79, 3, false);
    EXPECT_TRUE(expect_event("MOUSE B1 C79 R24 N1")) << "right button in the last cell";
}

INSTANTIATE_TEST_SUITE_P(Terminals, InputE2e, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

namespace {

// CPU seconds all threads of the process have run, from the scheduler's
// nanosecond counts (/proc/PID/task/TID/schedstat); the tick-based counts of
// /proc/PID/stat are too coarse for a figure this small.
double cpu_seconds(pid_t pid)
{
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return -1;
    double total = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream f(dir + "/" + e->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (f >> ns)
            total += static_cast<double>(ns) / 1e9;
    }
    closedir(d);
    return total;
}

}  // namespace

TEST(InputE2eIdle, WaitingForInputCostsAlmostNoCpu)
{
    if (access(kKeyshow.c_str(), X_OK) != 0)
        GTEST_SKIP() << "keyshow not built: " << kKeyshow;
    VtHarness vt(25, 80);
    ASSERT_TRUE(vt.start({kKeyshow}));
    ASSERT_TRUE(vt.wait_for_text("KEYSHOW READY", kInputStartMs));
    vt.wait_quiet(200, 2000);
    double before = cpu_seconds(vt.pid());
    ASSERT_GE(before, 0);
    // One second of waiting is about 91 idle passes: enough to tell a
    // program that sleeps in poll() from one that spins.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) vt.pump(100);
    double used = cpu_seconds(vt.pid()) - before;
    std::printf("CPU while waiting 1 s in kbd_wait_event: %.3f s\n", used);
    RecordProperty("idle_cpu_seconds", std::to_string(used));
    EXPECT_LT(used, 0.2) << "a waiting program sleeps in poll(); a busy loop would use about 1 s";
    vt.send("~~.");
    int code = -1;
    EXPECT_TRUE(vt.wait_exit(kExitMs, &code));
}

TEST(InputE2eNoMouse, TerminalWithoutMouseReportingMeansNoDriver)
{
    if (access(kKeyshow.c_str(), X_OK) != 0)
        GTEST_SKIP() << "keyshow not built: " << kKeyshow;
    VtHarness vt(25, 80);
    vt.set_env("TERM", "vt100");
    ASSERT_TRUE(vt.start({kKeyshow}));
    ASSERT_TRUE(vt.wait_for_text("KEYSHOW READY", kInputStartMs)) << vt.screen_text();
    EXPECT_TRUE(vt.screen_contains("KEYSHOW READY NOMOUSE"));
    vt.send("a");
    EXPECT_TRUE(vt.wait_for_text("#0001 KEY 0061", kInputEventMs)) << "keys still arrive";
    vt.send("~~.");
    int code = -1;
    EXPECT_TRUE(vt.wait_exit(kExitMs, &code));
    EXPECT_EQ(code, 0);
}

TEST(InputE2eTypeAhead, KeysTypedWhileTheProgramIsBusyAreAllKeptInOrder)
{
    if (access(kKeyshow.c_str(), X_OK) != 0)
        GTEST_SKIP() << "keyshow not built: " << kKeyshow;
    VtHarness vt(25, 80);
    ASSERT_TRUE(vt.start({kKeyshow, "pause"}));
    ASSERT_TRUE(vt.wait_for_text("KEYSHOW READY", kInputStartMs));
    const std::string typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";  // far more than the BIOS buffer's 15
    vt.send(typed);
    ASSERT_TRUE(vt.wait_for_text("#0040 KEY 004E", kInputEventMs)) << vt.screen_text();
    for (int i = 0; i < 20; ++i) {
        char want[32];
        std::snprintf(want, sizeof want, "#%04d KEY %04X", 40 - i, typed[39 - i]);
        EXPECT_EQ(vt.row_text(1 + i).rfind(want, 0), 0u) << "row " << 1 + i << ": " << vt.row_text(1 + i);
    }
    vt.send("~~.");
    int code = -1;
    EXPECT_TRUE(vt.wait_exit(kExitMs, &code));
}
