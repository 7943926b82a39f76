// viewer_scenario.h - scenario tests of the viewer on the headless PC: help
// files written to a scratch directory, the viewer run over them, and a list
// of steps, each run once the viewer has taken all queued input and waits
// for more. A step looks at the screen and queues the next input. When the
// steps are used up the viewer is sent Esc until it ends.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ViewerScenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a help file into the scratch directory (the current directory
    // while the test runs).
    void write_file(const std::string& name, const std::string& text);
    // Adds a step.
    void step(std::function<void()> fn) { steps_.push_back(std::move(fn)); }
    // Runs the viewer over the full 80x25 screen or a rectangle; expects
    // every step to have run.
    void run(const char* file, const char* search = "", int16_t auto_follow = 0);
    void run_in(const char* file, int16_t sx, int16_t sy, int16_t ex, int16_t ey, const char* search = "");
    // Input items still queued when the last run ended (they are dropped).
    int left_over() const { return left_over_; }

public:
    // Input for the next step.
    static void keys(std::initializer_list<uint16_t> codes);
    static void type(const std::string& text);
    static void click(int col, int row);
    static void double_click(int col, int row);
    static void press_and_hold(int col, int row);
    static void release(int col, int row);
    static void wait_ticks(int passes);

    // What the screen shows.
    static std::string row(int r);              // text of a screen row
    static std::string text_row(int page_row);  // the text area's row, as shown (78 columns)
    static int status_line();                   // the Line number on the frame, -1 when blank
    static int status_col();
    static uint8_t attr(int col, int row);
    // Screen cell of the hardware cursor.
    static int cursor_col();
    static int cursor_row();
    // Tones started since the viewer began.
    static int tone_count();
    // Their frequencies in Hz, separated by blanks ("512").
    static std::string tones_played();

protected:
    std::string dir_;

private:
    void on_idle();
    void finish_run();
    int left_over_ = 0;
    static void idle_hook();
    static ViewerScenario* current_;
    std::string old_cwd_;
    std::vector<std::function<void()>> steps_;
    size_t next_step_ = 0;
    int quiet_passes_ = 0;
    bool settle_wait_queued_ = false;
    long hook_calls_ = 0;
    bool gave_up_ = false;
};

// Key codes the tests press that the console layer has no name for.
constexpr uint16_t KEY_CTRL_O = 15, KEY_CTRL_Y = 25;
constexpr uint16_t KEY_ALT_S = 0x11F, KEY_ALT_R = 0x113, KEY_ALT_P = 0x119, KEY_ALT_I = 0x117, KEY_ALT_Q = 0x110,
                   KEY_ALT_F = 0x121, KEY_ALT_E = 0x112;
