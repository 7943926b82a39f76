// viewer_scenario.cpp - the scenario fixture: scratch directory, headless
// PC, the viewer run with its steps fired from the idle hook.
#include "viewer_scenario.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/console_input.h"
#include "forms/forms.h"
#include "help/help_cmdline.h"
#include "help/help_testing.h"
#include "help/help_viewer.h"
#include "pc/pc.h"
#include "pc/pc_headless.h"
#include "pc/pc_mouse.h"
#include "pc/pc_testing.h"
#include "pc/pc_timer.h"

ViewerScenario* ViewerScenario::current_ = nullptr;

namespace {
// A viewer that loops without ever waiting for input never reaches the idle
// hook; the alarm ends such a test instead of letting it hang.
constexpr unsigned HANG_SECONDS = 60;
void on_hang(int)
{
    const char msg[] = "viewer scenario: no progress for 60 s, the viewer loops without waiting\n";
    (void)!write(2, msg, sizeof msg - 1);
    _exit(1);
}
// Idle passes with nothing queued before a step fires: longer than any pause
// the viewer makes by itself (the repeat pause is at most 50 passes).
constexpr int SETTLE_PASSES = 120;
// A scenario that has not ended after this many idle passes is stuck.
constexpr long GIVE_UP_PASSES = 400000;
}  // namespace

void ViewerScenario::SetUp()
{
    char tmpl[] = "/tmp/kovhelp-viewer-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_);
    unsetenv("KOVHELP");
    ASSERT_EQ(hlp_test_start(25), 0);
    pc_mouse_set_installed(true);
    hlp_start_services();
    pc_tones_clear();
    current_ = this;
    kbd_set_idle(&ViewerScenario::idle_hook);
    signal(SIGALRM, on_hang);
    alarm(HANG_SECONDS);
}

void ViewerScenario::TearDown()
{
    alarm(0);
    kbd_set_idle(nullptr);
    current_ = nullptr;
    hlp_stop_services();
    pc_stop();
    pc_mouse_set_installed(false);
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ViewerScenario::write_file(const std::string& name, const std::string& text)
{
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    out << text;
}

void ViewerScenario::run(const char* file, const char* search, int16_t auto_follow)
{
    hlp_run_viewer(0, 0, 79, 24, file, search, auto_follow);
    finish_run();
}

void ViewerScenario::run_in(const char* file, int16_t sx, int16_t sy, int16_t ex, int16_t ey, const char* search)
{
    hlp_run_viewer(sx, sy, ex, ey, file, search, 0);
    finish_run();
}

void ViewerScenario::finish_run()
{
    EXPECT_EQ(next_step_, steps_.size()) << "the viewer ended before every step ran";
    EXPECT_FALSE(gave_up_);
    steps_.clear();
    next_step_ = 0;
    left_over_ = pc_headless_queue_size() - (settle_wait_queued_ ? 1 : 0);
    pc_headless_queue_clear();
    settle_wait_queued_ = false;
    quiet_passes_ = 0;
}

void ViewerScenario::idle_hook()
{
    if (current_ != nullptr)
        current_->on_idle();
}

// The viewer waits for input by passes that each end in an input wait of the
// headless PC, which stops the test when the script has run out. So while
// the viewer settles, each pass gets a one-pass wait of its own; only after
// SETTLE_PASSES passes with nothing else queued does the next step run.
void ViewerScenario::on_idle()
{
    if (++hook_calls_ > GIVE_UP_PASSES && !gave_up_) {
        gave_up_ = true;
        ADD_FAILURE() << "the viewer did not end";
    }
    const int queued = pc_headless_queue_size();
    if (queued == 1 && settle_wait_queued_)
        return;  // our own wait, not yet taken
    settle_wait_queued_ = false;
    if (queued != 0) {
        quiet_passes_ = 0;
        return;
    }
    if (++quiet_passes_ < SETTLE_PASSES) {
        pc_headless_queue_wait(1);
        settle_wait_queued_ = true;
        return;
    }
    quiet_passes_ = 0;
    if (next_step_ < steps_.size() && !gave_up_)
        steps_[next_step_++]();
    else
        keys({KBD_ESC});
    if (pc_headless_queue_size() == 0) {
        // A step that only looks: keep the viewer waiting for the next one.
        pc_headless_queue_wait(1);
        settle_wait_queued_ = true;
    }
}

static uint16_t key_word(uint16_t code) { return code < 0x100 ? code : static_cast<uint16_t>((code - 0x100) << 8); }

void ViewerScenario::keys(std::initializer_list<uint16_t> codes)
{
    for (uint16_t c : codes) pc_headless_queue_key(key_word(c));
}

void ViewerScenario::type(const std::string& text)
{
    for (unsigned char c : text) pc_headless_queue_key(c);
}

// The mouse driver counts 8 units a text column and 8 a row.
void ViewerScenario::click(int col, int row)
{
    pc_headless_queue_mouse(col * 8, row * 8, 1);
    pc_headless_queue_mouse(col * 8, row * 8, 0);
}

void ViewerScenario::double_click(int col, int row)
{
    click(col, row);
    click(col, row);
}

void ViewerScenario::press_and_hold(int col, int row) { pc_headless_queue_mouse(col * 8, row * 8, 1); }
void ViewerScenario::release(int col, int row) { pc_headless_queue_mouse(col * 8, row * 8, 0); }
void ViewerScenario::wait_ticks(int passes) { pc_headless_queue_wait(passes); }

std::string ViewerScenario::row(int r) { return pc_test_row_text(r); }
std::string ViewerScenario::text_row(int page_row) { return pc_test_text(page_row + 1, 1, 78); }

static int number_at(int col)
{
    std::string s = pc_test_text(0, col, col + 3);
    size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos)
        return -1;
    return std::atoi(s.c_str() + start);
}
int ViewerScenario::status_line() { return number_at(66); }
int ViewerScenario::status_col() { return number_at(75); }
uint8_t ViewerScenario::attr(int col, int row) { return pc_test_attr(col, row); }
int ViewerScenario::cursor_col() { return pc_test_cursor().col; }
int ViewerScenario::cursor_row() { return pc_test_cursor().row; }

int ViewerScenario::tone_count() { return static_cast<int>(pc_tones().size()); }

std::string ViewerScenario::tones_played()
{
    std::string out;
    for (const PcTone& tone : pc_tones()) out += (out.empty() ? "" : " ") + std::to_string(tone.hz);
    return out;
}
