// pc_dos_test.cpp - INT 21h, the vector table and the command interpreter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_testing.h"
#include "testing/scratch_dir.h"

namespace {

// Builds registers with only AX, CX and DX given (all other fields value-initialised), runs INT
// 21h and hands back the registers as the handler left them.
PcRegs call21(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0)
{
    PcRegs r{.ax = ax, .cx = cx, .dx = dx};
    pc_int21(r);
    return r;
}

// File-scope, so count_hit can be stored as a plain function pointer in PcRegs::isr and still
// reach it.
int hits;
void count_hit() { ++hits; }

// Sets or unsets an environment variable for one test, putting it back after.
class EnvGuard {
public:
    // The old value is read before anything is changed; a null value unsets the variable instead
    // of setting it.
    EnvGuard(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was absent before the test is unset again rather than left empty.
    ~EnvGuard()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace

TEST(PcInt21, InputStatusFollowsTheKeyboardBuffer)
{
    ASSERT_EQ(pc_test_start(), 0);
    // AH=0Bh reports AL 00 while the buffer is empty and FF once a word is waiting.
    EXPECT_EQ(pc_lo(call21(0x0B00).ax), 0x00);
    pc_kbd_push(0x1C0D);
    EXPECT_EQ(pc_lo(call21(0x0B00).ax), 0xFF);
}

TEST(PcInt21, VectorsSetGetAndCall)
{
    ASSERT_EQ(pc_test_start(), 0);
    EXPECT_EQ(pc_vector_get(0x08), &pc_bios_int08) << "the BIOS tick handler at start";
    EXPECT_EQ(pc_vector_get(0x23), nullptr);
    // AH=25h stores r.isr as the vector numbered by AL; AH=35h reads it back into isr.
    PcRegs set{.ax = 0x2523, .isr = count_hit};
    pc_int21(set);
    PcRegs get{.ax = 0x3523};
    pc_int21(get);
    EXPECT_EQ(get.isr, &count_hit);
    hits = 0;
    pc_interrupt(0x23);
    // pc_interrupt on a vector with no handler does nothing, so hits stays at 1 from vector 23h
    // alone.
    pc_interrupt(0x1B);  // unset: nothing happens
    EXPECT_EQ(hits, 1);
}

TEST(PcInt21, DesqviewIsAbsentAndBreakFlagToggles)
{
    ASSERT_EQ(pc_test_start(), 0);
    // The set-date call with these CX and DX values is answered with AL FF.
    EXPECT_EQ(pc_lo(call21(0x2B01, 0x4445, 0x5351).ax), 0xFF);
    // AX=3301h takes the new break flag from DL; AX=3300h reports it in DL.
    call21(0x3301, 0, 1);
    EXPECT_EQ(pc_dos_break_flag(), 1);
    EXPECT_EQ(pc_lo(call21(0x3300).dx), 1);
    call21(0x3301, 0, 0);
    EXPECT_EQ(pc_dos_break_flag(), 0);
    // DL is passed in as FF to show that the read overwrites it.
    EXPECT_EQ(pc_lo(call21(0x3300, 0, 0xFF).dx), 0);
}

TEST(PcInt21, ExtendedErrorReportsTheLastRecordedError)
{
    ASSERT_EQ(pc_test_start(), 0);
    PcDosError e;
    e.code = 0x15;
    e.error_class = 9;
    e.action = 4;
    e.locus = 2;
    pc_dos_set_extended_error(e);
    PcRegs r = call21(0x5900);
    EXPECT_EQ(r.ax, 0x15);
    // BH holds the class and BL the action, so class 9 and action 4 give BX 0x0904; CH holds the
    // locus.
    EXPECT_EQ(r.bx, 0x0904);
    EXPECT_EQ(pc_hi(r.cx), 2);
    // Starting again resets the recorded error, so AX reads back 0.
    ASSERT_EQ(pc_test_start(), 0);
    EXPECT_EQ(call21(0x5900).ax, 0) << "reset clears it";
}

TEST(PcDosCommand, RunsTheLineAsWrittenWithTheInterpreter)
{
    ASSERT_EQ(pc_test_start(), 0);
    ScratchDir dir("pc_dos");
    ASSERT_TRUE(dir.ok());
    const std::string out = dir / "out";
    {
        EnvGuard comspec("COMSPEC", nullptr);
        const int presents = pc_headless_present_count();
        // With COMSPEC unset, the line reaches the interpreter with its quoting intact (the double
        // space survives), and its exit status 7 is returned.
        EXPECT_EQ(pc_dos_run_command("printf '%s|' \"a  b\" 'c' > " + out + "; exit 7"), 7);
        EXPECT_EQ(read_file(out), "a  b|c|");
        EXPECT_GT(pc_headless_present_count(), presents) << "the screen is presented before";
        EXPECT_EQ(pc_headless_suspend_count(), 1);
        EXPECT_EQ(pc_headless_resume_count(), 1);
    }
    {
        // An interpreter of our own that records the arguments it was given.
        const std::string fake = dir / "interp";
        const std::string args = dir / "args";
        {
            std::ofstream f(fake);
            // The script writes each argument it gets in brackets, then exits with 4.
            f << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " << args << "\nexit 4\n";
        }
        // Without the execute bit, the interpreter could not be started.
        chmod(fake.c_str(), 0700);
        EnvGuard comspec("COMSPEC", fake.c_str());
        EXPECT_EQ(pc_dos_run_command("dir  *.TXT \"x y\""), 4);
        // The command line arrives as one argument after -c, spaces and quotes untouched.
        EXPECT_EQ(read_file(args), "[-c][dir  *.TXT \"x y\"]") << "one argument, as written";
    }
    {
        EnvGuard comspec("COMSPEC", "/nonexistent/interpreter");
        EXPECT_EQ(pc_dos_run_command("true"), -1);
        // The count adds up across blocks: one resume from each of the two earlier runs plus this
        // one, even though this interpreter never started and -1 came back.
        EXPECT_EQ(pc_headless_resume_count(), 3) << "the terminal comes back even when nothing ran";
    }
}

// With COMSPEC unset, SHELL is used (/bin/false gives 1); once COMSPEC is set to /bin/true it wins
// over SHELL and gives 0.
TEST(PcDosCommand, ShellPrefersComspecThenShell)
{
    ASSERT_EQ(pc_test_start(), 0);
    EnvGuard comspec("COMSPEC", nullptr);
    EnvGuard shell("SHELL", "/bin/false");
    EXPECT_EQ(pc_dos_run_shell(), 1);
    EnvGuard comspec2("COMSPEC", "/bin/true");
    EXPECT_EQ(pc_dos_run_shell(), 0);
}
