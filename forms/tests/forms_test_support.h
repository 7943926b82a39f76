// forms_test_support.h - a started headless PC with a mouse (one start-up for
// the forms layer's tests, through forms_reset), input scripts of keys and
// mouse reports, and readers of screen rectangles as character and attribute
// grids. A run that outlives its script stops the test: the headless PC
// aborts a wait for input that can no longer come.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_input.h"
#include "forms/forms.h"
#include "forms/tests/screen_cells.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_mouse.h"
#include "pc/pc_testing.h"
#include "window/window_alloc.h"

// One step of an input script.
struct Ev {
    enum Kind { Key, Move, Press, Release, RightPress, Wait } kind;
    int a = 0, b = 0;  // key code; or column, row; or passes
};
inline Ev key(int code) { return {Ev::Key, code}; }
inline Ev move(int col, int row) { return {Ev::Move, col, row}; }
inline Ev press(int col, int row) { return {Ev::Press, col, row}; }
inline Ev rpress(int col, int row) { return {Ev::RightPress, col, row}; }
inline Ev release(int col, int row) { return {Ev::Release, col, row}; }
inline Ev wait(int passes) { return {Ev::Wait, passes}; }
using Script = std::vector<Ev>;

// Typed text as a run of key steps.
inline Script text(const std::string& s)
{
    Script out;
    for (unsigned char c : s) out.push_back(key(c));
    return out;
}
inline Script operator+(Script a, const Script& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A press and its release on one cell.
inline Script click(int col, int row) { return {press(col, row), release(col, row)}; }

// Driver units per text cell (the console reads rows in con_cell_height units).
inline void queue_script(const Script& script)
{
    for (const Ev& e : script) {
        int ux = e.a * 8, uy = e.b * con_cell_height;
        switch (e.kind) {
        case Ev::Key:
            pc_headless_queue_key(e.a < 0x100 ? static_cast<uint16_t>(e.a) : static_cast<uint16_t>((e.a - 0x100) << 8));
            break;
        case Ev::Move:
        case Ev::Release: pc_headless_queue_mouse(ux, uy, 0); break;
        case Ev::Press: pc_headless_queue_mouse(ux, uy, 1); break;
        case Ev::RightPress: pc_headless_queue_mouse(ux, uy, 2); break;
        case Ev::Wait: pc_headless_queue_wait(e.a); break;
        }
    }
}

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pc_test_start(25), 0);
        forms_reset();
        pc_mouse_set_installed(true);
        mou_init();
        ASSERT_NE(mou_present, 0);
        // The pointer starts off every window, in the bottom-right corner.
        pc_mouse_report(79 * 8, 24 * con_cell_height, 0);
        pc_clock_advance(10);  // past the start-up window of the mouse poll rate limit
        set = WindowSet{};
    }
    void TearDown() override
    {
        for (int16_t i = 0; i < set.count; i++)
            if (set.items[i].type == ITEM_WINDOW)
                set_close_window(&set, i);
        set_free(&set);
        EXPECT_EQ(wn_state_stack.top, 0) << "state stack pushes and pops pair up";
        wn_alloc_fail_after(-1);
        pc_stop();
    }

public:
    WindowSet set{};

    static uint8_t ch_at(int col, int row) { return pc_test_char(col, row); }
    static uint8_t attr_at(int col, int row) { return pc_test_attr(col, row); }
    // Characters of screen rows top..bottom, columns left..right, as the
    // glyphs of code page 437 in UTF-8.
    static std::vector<std::string> chars(int left, int top, int right, int bottom)
    {
        std::vector<std::string> rows;
        for (int r = top; r <= bottom; r++) {
            std::vector<std::string> cells = screen_row_cells(r);
            std::string s;
            for (int c = left; c <= right && c < static_cast<int>(cells.size()); c++) s += cells[c];
            rows.push_back(s);
        }
        return rows;
    }
    // Attributes of the same cells, one letter each through legend
    // ("a=17 b=30 ..."); an attribute missing from it shows as '?'.
    static std::vector<std::string> attrs(int left, int top, int right, int bottom, const std::string& legend)
    {
        std::map<int, char> letter;
        for (size_t i = 0; i + 3 < legend.size() + 1; i++) {
            if (legend[i + 1] == '=' && i + 3 < legend.size() + 1) {
                letter[std::stoi(legend.substr(i + 2, 2), nullptr, 16)] = legend[i];
                i += 3;
            }
        }
        std::vector<std::string> rows;
        for (int r = top; r <= bottom; r++) {
            std::string s;
            for (int c = left; c <= right; c++) {
                auto it = letter.find(attr_at(c, r));
                s += it != letter.end() ? it->second : '?';
            }
            rows.push_back(s);
        }
        return rows;
    }
    // Queues the script and runs the form over the window item at index.
    int16_t run(int16_t index, uint16_t options, const Script& script)
    {
        queue_script(script);
        return frm_run(&set, index, options);
    }
};

// Prints a grid one row a line, for failure messages.
inline std::string show_grid(const std::vector<std::string>& rows)
{
    std::string s;
    for (const auto& r : rows) s += "|" + r + "|\n";
    return s;
}
