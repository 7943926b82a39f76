// vterm_harness.h - runs a program on a pseudo-terminal and reads its screen
// through libvterm, for end-to-end tests of full-screen programs.
//
// Usage:
//   VtHarness vt(25, 80);                      // rows, columns of the emulated terminal
//   vt.prefill("caller's text\r\n");           // optional: what the terminal showed before
//   vt.unset_env("LANG");                      // optional: environment changes
//   ASSERT_TRUE(vt.start({KOV_BINARY_DIR "/test-programs/pc_paint_demo"}));
//   ASSERT_TRUE(vt.wait_for_text("Ready", 5000));
//   vt.send("q");
//   int code; ASSERT_TRUE(vt.wait_exit(5000, &code));
//
// The child gets the caller's environment with TERM=xterm-256color,
// LANG=C.UTF-8 and LC_ALL=C.UTF-8, then the set_env/unset_env changes.
// Everything waits by polling the pty with a deadline; nothing sleeps a fixed
// time. The harness only ever signals its own child (pid > 0), and kills it in
// the destructor if it still runs.
#pragma once
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One cell of the emulated screen.
struct VtCell {
    std::string text;                      // UTF-8; " " for an empty cell
    uint8_t fg_r = 0, fg_g = 0, fg_b = 0;  // colours as RGB (defaults resolved)
    uint8_t bg_r = 0, bg_g = 0, bg_b = 0;
    int fg_index = -1, bg_index = -1;             // palette index 0-255 when the program chose one, else -1
    bool fg_default = false, bg_default = false;  // the terminal's default colour
    bool bold = false, blink = false, reverse = false, underline = false;
};

class VtHarness {
public:
    VtHarness(int rows = 25, int cols = 80);
    ~VtHarness();
    VtHarness(const VtHarness&) = delete;
    VtHarness& operator=(const VtHarness&) = delete;

    // Before start: environment of the child, and text laid on the emulated
    // screen (written through the emulator, so escape sequences work too).
    void set_env(const std::string& name, const std::string& value);
    void unset_env(const std::string& name);
    void prefill(const std::string& text);
    // The child's standard error goes to a pipe the harness collects
    // (stderr_text) instead of the terminal. Call before start.
    void capture_stderr(bool on = true) { capture_stderr_ = on; }

    // Starts argv[0] (searched in PATH when it has no slash) on the pty.
    // False when the pty or process could not be made; an exec failure shows
    // as exit status 127.
    bool start(const std::vector<std::string>& argv);
    pid_t pid() const { return pid_; }

    // Input to the program: raw bytes, or keys and mouse events encoded by
    // libvterm as xterm would in the modes the program switched on.
    void send(const std::string& bytes);
    void send_key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
    void send_char(uint32_t ch, VTermModifier mod = VTERM_MOD_NONE);
    // row, col 0-based; button 1 left, 2 middle, 3 right.
    void send_mouse(int row, int col, int button, bool pressed, VTermModifier mod = VTERM_MOD_NONE);

    // Reads what the program wrote for up to timeout_ms (returns early after
    // the first read that finds data). True when anything arrived.
    bool pump(int timeout_ms);
    // Pumps until pred() holds (checked after every read) or the time is up.
    bool wait_for(const std::function<bool()>& pred, int timeout_ms);
    // Until the text appears anywhere on the screen (within one row).
    bool wait_for_text(const std::string& text, int timeout_ms);
    // Until the program has written nothing for quiet_ms (false at timeout_ms).
    bool wait_quiet(int quiet_ms, int timeout_ms);

    // The screen as the emulator holds it.
    VtCell cell(int row, int col);
    std::string row_text(int row);  // all columns, UTF-8, empty cells as spaces
    std::string screen_text();      // rows joined with '\n'
    bool screen_contains(const std::string& text);
    int cursor_row();
    int cursor_col();
    bool cursor_visible() const { return cursor_visible_; }
    bool altscreen() const { return altscreen_; }
    bool altscreen_ever() const { return altscreen_ever_; }  // was it switched on at any time
    // The mouse reporting the program has switched on, read from what it
    // wrote (libvterm takes only the first mode of a combined DECSET such as
    // ESC [ ? 1006 ; 1000 h): the highest of the modes 9, 1000, 1002 and 1003
    // that is on, or 0 when mouse reporting is off.
    int mouse_mode() const;
    // The pty's terminal modes now (echo, canonical input...); after the
    // program has ended, the modes it left. False when they cannot be read.
    bool pty_modes(struct termios* modes) const;
    int bells() const { return bells_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // Bytes the program wrote to the terminal: a mark, and what came after it.
    size_t mark() const { return received_.size(); }
    std::string bytes_since(size_t mark) const;
    // What the child wrote to standard error (with capture_stderr).
    const std::string& stderr_text() const { return stderr_; }

    // Resizes the emulated terminal and the pty (the child gets SIGWINCH).
    void resize(int rows, int cols);

    // Waits for the child to end; *exit_code is its exit status, or 128 +
    // signal when a signal ended it. False at the timeout (the child runs on).
    bool wait_exit(int timeout_ms, int* exit_code);
    // Signals the child (never anything else).
    void kill_child(int sig);

private:
    static int on_settermprop(VTermProp prop, VTermValue* val, void* user);
    static int on_bell(void* user);
    static void on_output(const char* s, size_t len, void* user);
    void feed(const char* data, size_t len);
    bool read_available(int timeout_ms);
    bool reap(int* exit_code);

    int rows_, cols_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    int stderr_fd_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int exit_code_ = -1;
    bool capture_stderr_ = false;
    bool cursor_visible_ = true, altscreen_ = false, altscreen_ever_ = false;
    int bells_ = 0;
    struct termios last_modes_ {};
    bool have_last_modes_ = false;
    std::string received_;
    std::string stderr_;
    std::map<std::string, std::string> env_set_;
    std::vector<std::string> env_unset_;
};
