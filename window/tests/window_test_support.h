// window_test_support.h - a started headless PC and window-image helpers for
// the window layer's tests (the screen readers are pc/pc_testing.h's).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"
#include "window/window.h"
#include "window/window_alloc.h"
#include "window/window_internal.h"
#include "window/window_testing.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(wn_test_start(25), 0);
        con_init();
    }
    void TearDown() override
    {
        EXPECT_EQ(wn_state_stack.top, 0) << "state stack pushes and pops pair up";
        wn_reset();  // releases what graphics-mode text took
        pc_stop();
    }

public:
    // Characters of the image of win, frame-relative row fy, columns x0..x1.
    static std::string img_text(const Window& w, int fy, int x0, int x1)
    {
        std::string s;
        for (int x = x0; x <= x1; x++) s += static_cast<char>(w.image[2 * (fy * w.width + x)]);
        return s;
    }
    static uint8_t img_ch(const Window& w, int fx, int fy) { return w.image[2 * (fy * w.width + fx)]; }
    static uint8_t img_attr(const Window& w, int fx, int fy) { return w.image[2 * (fy * w.width + fx) + 1]; }
    // Fills the interior rows of win with letters: row r holds 'a' + r in every cell.
    static void fill_rows(Window* w)
    {
        int ih = (w->flags & WN_BORDER) ? w->height - 2 : w->height;
        for (int r = 0; r < ih; r++) {
            w->cur_x = 0;
            w->cur_y = static_cast<int16_t>(r);
            uint16_t f = w->flags;
            w->flags &= static_cast<uint16_t>(~WN_ADVANCE);
            int inner = (w->flags & WN_BORDER) ? w->width - 2 : w->width;
            wn_repeat(static_cast<int16_t>(inner), static_cast<uint8_t>('a' + r), w);
            w->flags = f;
        }
        w->cur_x = 0;
        w->cur_y = 0;
    }
};
