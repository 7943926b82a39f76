// window_stack_property_test.cpp - random sequences of push, write, raise,
// move and remove over several windows, checked after every step against a
// plain reference composition: each screen cell shows the image cell of the
// topmost window covering it (else the screen from before), every window's
// cover counts equal a recount, its cover flags equal a recomputation,
// the links are consistent and wn_window_at names the topmost window of
// every cell. Repaints from the images (whole stack, a screen row or column)
// are among the steps and must leave the screen as the reference says.
//
// Two settings:
// - "over a background": a full-screen window stays at the bottom and the
//   others, with and without save-under, are raised and removed in any order;
// - "save-under, last in first out": no background, every window saves what
//   it covers, only the top window is removed; cells no window covers must
//   show the screen from before. (Raising is left out here: a raised window's
//   save-under still holds what lay under it when it opened, so closing
//   windows out of order can bring back stale cells.)
// The first setting runs once more in graphics-mode text, where every cell
// of the text buffer must also show on the graphics page as its glyph in its
// colours after every step: a screen write that bypasses the glyph drawer,
// or a glyph skipped as unchanged when it was not, shows there.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pc/pc_video.h"
#include "window/tests/window_test_support.h"
#include "window/window_stack.h"
#include "window/window_vga.h"

namespace {

constexpr int kWindows = 6;
constexpr int kSeeds = 12;
constexpr int kSteps = 250;

struct Setting {
    const char* name;
    bool background;  // a full-screen window at the bottom that never goes
    bool allow_raise;
    bool remove_any;  // any window may be removed (else only the top)
    int save_under;   // 1 all, 0 none, -1 random per window
    bool gtext;       // graphics-mode text on a 640x480 page
    int seeds;
};

void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

class StackProperty : public WindowTest, public testing::WithParamInterface<Setting> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (GetParam().gtext) {
            PcRegs r{.ax = 0x0012};  // 640x480, 16 colours
            pc_int10(r);
            ASSERT_EQ(vid_gtext_init(640, 480, 16, 16, -1, 0), 1);
            pc_test_read_cells_from(con_video, con_columns, con_rows);  // the program's text cells
        }
        paint_pattern();
        before = pc_test_screen_bytes();
    }
    void TearDown() override
    {
        while (wn_top_window != nullptr) wn_remove(wn_top_window);
        WindowTest::TearDown();
    }

    // The screen pattern, also drawn on the graphics page in graphics-mode text.
    static void paint_pattern()
    {
        pc_test_fill_pattern();
        if (!vid_gtext_active)
            return;
        const uint16_t skip = vid_gtext.skip_unchanged;
        vid_gtext.skip_unchanged = 0;
        for (int y = 0; y < con_rows; y++)
            for (int x = 0; x < con_columns; x++) {
                vid_gtext_set_attr(pc_test_attr(x, y));
                vid_gtext_glyph(static_cast<int16_t>(x), static_cast<int16_t>(y), pc_test_char(x, y));
            }
        vid_gtext.skip_unchanged = skip;
    }

    // Every cell of the text buffer shows on the graphics page: glyph pixels
    // in the foreground, the others in the background, plane by plane.
    static testing::AssertionResult page_mirrors_text()
    {
        const uint8_t* font = pc_vga.int43_font;
        for (int y = 0; y < con_rows; y++)
            for (int x = 0; x < con_columns; x++) {
                const uint8_t ch = pc_test_char(x, y), attr = pc_test_attr(x, y);
                for (int line = 0; line < con_glyph_height; line++) {
                    const uint8_t g = font[ch * con_glyph_height + line];
                    const size_t at = static_cast<size_t>(y * con_cell_height + line) * vid_gtext.bytes_per_line + x;
                    for (int p = 0; p < 4; p++) {
                        const uint8_t want =
                            static_cast<uint8_t>(((attr >> p & 1) ? g : 0) | ((attr >> (4 + p) & 1) ? ~g : 0));
                        if (pc_vga.planes[p][at] != want)
                            return testing::AssertionFailure()
                                   << "graphics page at cell " << x << "," << y << " (char " << int(ch) << ", attr "
                                   << int(attr) << ") line " << line << " plane " << p << " is "
                                   << int(pc_vga.planes[p][at]) << ", want " << int(want);
                    }
                }
            }
        return testing::AssertionSuccess();
    }

    Window win[kWindows + 1] = {};  // [kWindows] is the background
    std::string before;
    std::ostringstream log;  // the steps so far, printed with a failure

    std::vector<Window*> stack() const
    {
        std::vector<Window*> v;
        for (Window* w = wn_bottom; w != nullptr; w = w->next) v.push_back(w);
        return v;
    }
    static bool contains(const Window* w, int x, int y)
    {
        return x >= w->rect.left && x <= w->rect.right && y >= w->rect.top && y <= w->rect.bottom;
    }

    testing::AssertionResult check() const
    {
        std::vector<Window*> s = stack();
        // Links and bookkeeping.
        if (s.size() != wn_count)
            return testing::AssertionFailure() << "wn_count " << wn_count << ", list " << s.size();
        if ((s.empty() ? nullptr : s.back()) != wn_top_window)
            return testing::AssertionFailure() << "wn_top_window is not the last";
        for (size_t i = 0; i < s.size(); i++)
            if (s[i]->prev != (i == 0 ? nullptr : s[i - 1]))
                return testing::AssertionFailure() << "prev link of window " << i;
        // Screen against the reference composition.
        for (int y = 0; y < con_rows; y++)
            for (int x = 0; x < con_columns; x++) {
                const uint8_t* want = reinterpret_cast<const uint8_t*>(before.data()) + 2 * (y * con_columns + x);
                const Window* topmost = nullptr;
                for (size_t i = s.size(); i-- > 0;)
                    if (contains(s[i], x, y)) {
                        topmost = s[i];
                        want = s[i]->image + 2 * ((y - s[i]->rect.top) * s[i]->width + (x - s[i]->rect.left));
                        break;
                    }
                if (wn_window_at(static_cast<int16_t>(x), static_cast<int16_t>(y)) != topmost)
                    return testing::AssertionFailure()
                           << "wn_window_at " << x << "," << y << " is not the topmost window there";
                if (pc_test_char(x, y) != want[0] || pc_test_attr(x, y) != want[1])
                    return testing::AssertionFailure()
                           << "screen cell " << x << "," << y << " is " << int(pc_test_char(x, y)) << "/"
                           << int(pc_test_attr(x, y)) << ", want " << int(want[0]) << "/" << int(want[1]);
            }
        // Cover counts and flags against a recount.
        for (size_t i = 0; i < s.size(); i++) {
            const Window* w = s[i];
            uint16_t flags = 0;
            for (size_t j = i + 1; j < s.size(); j++) {
                int rel = rect_relation(w->rect, s[j]->rect);
                if (rel == 1 || rel == 3)
                    flags |= WN_PARTLY_COVERED;
                if (rel == 2)
                    flags |= WN_COVERED;
                if (rel != 0)
                    flags |= WN_OVERLAPPED;
            }
            uint16_t have = w->flags & (WN_COVERED | WN_PARTLY_COVERED | WN_OVERLAPPED);
            if (have != flags)
                return testing::AssertionFailure() << "window " << i << " cover flags " << have << ", want " << flags;
            for (int y = w->rect.top; y <= w->rect.bottom; y++)
                for (int x = w->rect.left; x <= w->rect.right; x++) {
                    int n = 0;
                    for (size_t j = i + 1; j < s.size(); j++) n += contains(s[j], x, y);
                    int c = w->cover[(y - w->rect.top) * w->width + (x - w->rect.left)];
                    if (c != n)
                        return testing::AssertionFailure()
                               << "window " << i << " count at " << x << "," << y << " is " << c << ", want " << n;
                }
        }
        if (vid_gtext_active)
            return page_mirrors_text();
        return testing::AssertionSuccess();
    }

    // One random step; returns false when the step had nothing to act on.
    bool step(std::mt19937& rng, const Setting& set)
    {
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        std::vector<Window*> s = stack();
        std::vector<Window*> movable;  // windows the test itself opened
        for (Window* w : s)
            if (w != &win[kWindows])
                movable.push_back(w);
        int op = pick(11);
        if (op < 3) {  // push
            for (int i = 0; i < kWindows; i++) {
                if (win[i].image != nullptr)
                    continue;
                int16_t l = static_cast<int16_t>(pick(75)), t = static_cast<int16_t>(pick(22));
                int16_t r = static_cast<int16_t>(l + pick(35)), b = static_cast<int16_t>(t + pick(12));
                uint16_t style = static_cast<uint16_t>(pick(3) == 0 ? 0 : 1 + pick(5));
                uint16_t save = static_cast<uint16_t>(set.save_under >= 0 ? set.save_under : pick(2));
                if (wn_create(l, t, r, b, style, save, &win[i]) != 0)
                    return false;
                win[i].attr = static_cast<uint16_t>(0x10 + pick(0x60));
                win[i].title = pick(2) ? "T" : nullptr;
                wn_push(&win[i]);
                log << "push " << i << " (" << win[i].rect.left << "," << win[i].rect.top << ")-(" << win[i].rect.right
                    << "," << win[i].rect.bottom << ") style " << style << " save " << save << "\n";
                return true;
            }
            return false;
        }
        if (movable.empty())
            return false;
        if (op < 6) {  // write into any window, covered or not
            Window* w = s[static_cast<size_t>(pick(static_cast<int>(s.size())))];
            int inner_w = (w->flags & WN_BORDER) ? w->width - 2 : w->width;
            int inner_h = (w->flags & WN_BORDER) ? w->height - 2 : w->height;
            w->cur_x = static_cast<int16_t>(pick(inner_w));
            w->cur_y = static_cast<int16_t>(pick(inner_h));
            uint16_t attr = w->attr;
            w->attr = static_cast<uint16_t>(pick(256));
            char text[6];
            int n = 1 + pick(5);
            for (int i = 0; i < n; i++) text[i] = static_cast<char>('a' + pick(26));
            text[n] = 0;
            wn_puts(text, w);
            w->attr = attr;
            log << "write \"" << text << "\" at " << w->cur_x << "," << w->cur_y << "\n";
            return true;
        }
        if (op < 7) {  // raise
            if (!set.allow_raise)
                return false;
            Window* w = s[static_cast<size_t>(pick(static_cast<int>(s.size())))];
            int r = wn_raise(w);
            log << "raise -> " << r << "\n";
            return true;
        }
        if (op < 9) {  // move the top window
            Window* w = wn_top_window;
            if (w == &win[kWindows])
                return false;
            int16_t count = static_cast<int16_t>(1 + pick(4));
            static const char* names[] = {"left", "right", "up", "down"};
            int dir = pick(4);
            void (*moves[])(int16_t, Window*) = {wn_move_left, wn_move_right, wn_move_up, wn_move_down};
            moves[dir](count, w);
            log << "move " << names[dir] << " " << count << "\n";
            return true;
        }
        if (op == 10) {  // repaint from the images: what shows must not change
            int what = pick(3);
            if (what == 0) {
                wn_redraw_all();
                log << "redraw all\n";
            } else if (what == 1) {
                int16_t y = static_cast<int16_t>(pick(con_rows));
                wn_redraw_screen_row(y);
                log << "redraw screen row " << y << "\n";
            } else {
                int16_t x = static_cast<int16_t>(pick(con_columns));
                wn_redraw_screen_column(x);
                log << "redraw screen column " << x << "\n";
            }
            return true;
        }
        // remove
        Window* w =
            set.remove_any ? movable[static_cast<size_t>(pick(static_cast<int>(movable.size())))] : wn_top_window;
        if (w == &win[kWindows])
            return false;
        wn_remove(w);
        log << "remove\n";
        return true;
    }
};

TEST_P(StackProperty, ScreenCountsAndFlagsMatchAReference)
{
    const Setting set = GetParam();
    int steps = 0;
    for (int seed = 1; seed <= set.seeds; seed++) {
        std::mt19937 rng(static_cast<unsigned>(seed * 7919));
        log.str("");
        if (set.background) {
            ASSERT_EQ(wn_create(0, 0, 79, 24, 0, 0, &win[kWindows]), 0);
            win[kWindows].attr = 0x07;
            wn_push(&win[kWindows]);
        }
        for (int i = 0; i < kSteps; i++) {
            if (!step(rng, set))
                continue;
            steps++;
            ASSERT_TRUE(check()) << set.name << ", seed " << seed << ", after:\n" << log.str();
        }
        while (wn_top_window != nullptr) {
            wn_remove(wn_top_window);
            if (set.background && win[kWindows].image == nullptr)
                break;  // it saved nothing to give back
            ASSERT_TRUE(check()) << set.name << ", seed " << seed << ", closing down after:\n" << log.str();
        }
        if (!set.background) {
            ASSERT_TRUE(pc_test_screen_bytes() == before) << "with every window gone the screen is as it was";
        }
        paint_pattern();
    }
    RecordProperty("steps", steps);
    std::printf("%s: %d random steps checked\n", set.name, steps);
}

std::string setting_name(const testing::TestParamInfo<Setting>& info)
{
    static const char* const names[] = {"BackgroundMixedSaveUnder", "BackgroundNoSaveUnder", "SaveUnderLastInFirstOut",
                                        "GraphicsModeText"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StackProperty,
    testing::Values(Setting{"over a background, mixed save-under", true, true, true, -1, false, kSeeds},
                    Setting{"over a background, no save-under", true, true, true, 0, false, kSeeds},
                    Setting{"save-under, last in first out", false, false, false, 1, false, kSeeds},
                    Setting{"graphics-mode text, over a background, mixed save-under", true, true, true, -1, true, 4}),
    setting_name);

}  // namespace
