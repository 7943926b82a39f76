// forms_e2e_test.cpp - the search dialog of the forms layer on a real pty
// under libvterm, driven with real key sequences and SGR mouse reports, gives
// the same form results and shows the same cells (glyphs and colours) as the
// same script run on the headless terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/vterm_harness.h"

namespace {

const std::string kDemo = KOV_BINARY_DIR "/test-programs/forms_dialog_demo";

// Deadlines only: every wait ends as soon as the screen shows what it waits for.
constexpr int kStartMs = 30000;
constexpr int kEventMs = 20000;

// One input step, sent to the terminal as it would come from a user and
// written for the headless run as key codes and mouse reports.
struct Step {
    enum Kind { Char, Tab, Enter, Click, Await } kind;
    int a = 0, b = 0;       // character; or column, row
    const char* text = "";  // Await: the terminal shows this before the next step
};
Step chr(char c) { return {Step::Char, static_cast<unsigned char>(c)}; }
Step click(int col, int row) { return {Step::Click, col, row}; }

// Each segment ends the form once, with the result given.
struct Segment {
    std::vector<Step> steps;
    int result;
};

// The dialog's corner is (20, 7): Global at row 11, Case Sensitive at row 13,
// OK at row 15 from column 41.
std::vector<Segment> segments()
{
    return {
        {{chr('b')}, 7},       // hot key: Backward
        {{click(43, 11)}, 8},  // press: Global
        // Edit the field, then press Case Sensitive once the text shows (a
        // press before the edit started would be dropped with the presses
        // the edit discards when it starts).
        {{chr('s'), chr('h'), chr('e'), chr('l'), chr('l'), chr('o'), {Step::Await, 0, 0, "hello_"}, click(30, 13)},
         11},
        {{{Step::Tab}, {Step::Tab}, {Step::Enter}}, 5},  // focus to Forward, switch it on
        {{click(47, 15)}, 10},                           // OK
    };
}

void send(VtHarness& vt, const Step& s)
{
    switch (s.kind) {
    case Step::Char: vt.send_char(static_cast<uint32_t>(s.a)); break;
    case Step::Tab: vt.send_key(VTERM_KEY_TAB); break;
    case Step::Enter: vt.send_key(VTERM_KEY_ENTER); break;
    case Step::Click:
        vt.send_mouse(s.b, s.a, 1, true);
        vt.send_mouse(s.b, s.a, 1, false);
        break;
    case Step::Await:
        EXPECT_TRUE(vt.wait_for_text(s.text, kEventMs)) << "waiting for \"" << s.text << "\"\n" << vt.screen_text();
        break;
    }
}

std::string headless_script()
{
    std::ostringstream out;
    for (const Segment& seg : segments())
        for (const Step& s : seg.steps) switch (s.kind) {
            case Step::Char: out << "key " << s.a << "\n"; break;
            case Step::Tab: out << "key 9\n"; break;
            case Step::Enter: out << "key 13\n"; break;
            case Step::Await: break;
            case Step::Click:
                // The wait gives the mouse poll, which looks at most every
                // 3 clock ticks, its turn before the keys typed next, as a
                // user's pause would on the terminal.
                out << "mouse " << s.a << " " << s.b << " 1\nmouse " << s.a << " " << s.b << " 0\nwait 8\n";
                break;
            }
    return out.str();
}

struct Cell {
    int row, col, fg, bg;
    std::string text;
};
struct Snapshot {
    int result;
    std::vector<Cell> cells;
};

// Runs the demo headless on the script; its snapshots and its last line.
bool run_headless(std::vector<Snapshot>* shots, std::string* done)
{
    char dir[] = "/tmp/forms_e2e_XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return false;
    std::string script = std::string(dir) + "/script";
    std::ofstream(script) << headless_script();
    FILE* p = popen((kDemo + " --headless " + script).c_str(), "r");
    if (p == nullptr)
        return false;
    char line[256];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        Cell c;
        int used = 0;
        if (std::sscanf(s.c_str(), "cell %d %d %d %d %n", &c.row, &c.col, &c.fg, &c.bg, &used) == 4 &&
            !shots->empty()) {
            c.text = s.substr(static_cast<size_t>(used));
            if (c.text.empty())
                c.text = " ";
            shots->back().cells.push_back(c);
        } else if (s.rfind("result ", 0) == 0) {
            shots->push_back(Snapshot{std::atoi(s.c_str() + 7), {}});
        } else if (s.rfind("Done", 0) == 0) {
            *done = s;
        }
    }
    int status = pclose(p);
    std::remove(script.c_str());
    rmdir(dir);
    return status == 0;
}

void expect_same_cells(VtHarness& vt, const Snapshot& shot, int run)
{
    int differ = 0;
    for (const Cell& c : shot.cells) {
        VtCell got = vt.cell(c.row, c.col);
        bool same = got.text == c.text && got.fg_index == c.fg && got.bg_index == c.bg;
        if (!same && ++differ <= 10)
            ADD_FAILURE() << "after run " << run << ", cell row " << c.row << " col " << c.col << ": terminal '"
                          << got.text << "' " << got.fg_index << "/" << got.bg_index << ", headless '" << c.text << "' "
                          << c.fg << "/" << c.bg;
    }
    EXPECT_EQ(differ, 0) << "cells that differ after run " << run << "\n" << vt.screen_text();
}

TEST(FormsE2e, SearchDialogMatchesTheHeadlessRun)
{
    std::vector<Snapshot> shots;
    std::string done;
    ASSERT_TRUE(run_headless(&shots, &done));
    const std::vector<Segment> segs = segments();
    ASSERT_EQ(shots.size(), segs.size());
    for (size_t i = 0; i < segs.size(); i++) EXPECT_EQ(shots[i].result, segs[i].result) << "headless run " << i + 1;
    EXPECT_EQ(done, "Done accepted=1 value=hello direction=1 origin=3 case=1");

    VtHarness vt(25, 80);
    ASSERT_TRUE(vt.start({kDemo}));
    ASSERT_TRUE(vt.wait_for_text("Ready", kStartMs)) << vt.screen_text();
    for (size_t i = 0; i < segs.size(); i++) {
        for (const Step& s : segs[i].steps) send(vt, s);
        // The last run closes the dialog at once and shows its outcome; the
        // others leave the dialog showing with the run's result below.
        const bool last = i + 1 == segs.size();
        const std::string want = last ? done : "run " + std::to_string(i + 1) + ": " + std::to_string(segs[i].result);
        ASSERT_TRUE(vt.wait_for_text(want, kEventMs)) << "waiting for \"" << want << "\"\n" << vt.screen_text();
        if (!last) {
            ASSERT_TRUE(vt.wait_quiet(50, kEventMs));
            expect_same_cells(vt, shots[i], static_cast<int>(i + 1));
        }
    }
    vt.send("q");
    int code = -1;
    ASSERT_TRUE(vt.wait_exit(kEventMs, &code));
    EXPECT_EQ(code, 0);
}

}  // namespace
