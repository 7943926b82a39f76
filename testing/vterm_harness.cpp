// vterm_harness.cpp - a program on a pty, its output fed to libvterm.
#include "testing/vterm_harness.h"

#include "testing/program_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Remaining time in whole milliseconds, rounded down and clamped at 0; callers treat 0 as a passed
// deadline, so 0.9 ms left already counts as timed out.
int ms_left(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void append_utf8(std::string* out, uint32_t c)
{
    // Encodes one code point as 1 to 4 UTF-8 bytes; for example, U+00E9 gives 0xC0|(0xE9>>6)=0xC3,
    // then 0x80|(0xE9&0x3F)=0xA9.
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

VtHarness::VtHarness(int rows, int cols) : rows_(rows), cols_(cols)
{
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &VtHarness::on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    // Static, so the struct handed to libvterm stays valid as long as any harness lives; every
    // instance shares it and differs only in the user pointer.
    static VTermScreenCallbacks callbacks = {};
    callbacks.settermprop = &VtHarness::on_settermprop;
    callbacks.bell = &VtHarness::on_bell;
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this, a program switching to the alternate screen would produce no ALTSCREEN
    // property change, and altscreen() would never turn true.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // Defaults that set_env or unset_env called later may override.
    env_set_["TERM"] = "xterm-256color";
    env_set_["LANG"] = "C.UTF-8";
    env_set_["LC_ALL"] = "C.UTF-8";
}

VtHarness::~VtHarness()
{
    // The child is killed and reaped so no zombie outlives the harness; waitpid is retried when a
    // signal interrupts it.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (master_ >= 0)
        close(master_);
    if (stderr_fd_ >= 0)
        close(stderr_fd_);
    vterm_free(vt_);
}

void VtHarness::set_env(const std::string& name, const std::string& value)
{
    // Dropping the name from the unset list makes the last call for a name win: unset then set
    // leaves it set.
    env_set_[name] = value;
    std::erase(env_unset_, name);
}

void VtHarness::unset_env(const std::string& name)
{
    // Likewise, set then unset leaves it unset; a name may appear more than once in env_unset_.
    env_set_.erase(name);
    env_unset_.push_back(name);
}

// Goes straight to the emulator, not through feed(), so prefilled text is neither in received_ nor
// seen by mouse_mode or bytes_since.
void VtHarness::prefill(const std::string& text) { vterm_input_write(vt_, text.data(), text.size()); }

int VtHarness::on_settermprop(VTermProp prop, VTermValue* val, void* user)
{
    auto* self = static_cast<VtHarness*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE)
        self->cursor_visible_ = val->boolean;
    else if (prop == VTERM_PROP_ALTSCREEN) {
        self->altscreen_ = val->boolean;
        // altscreen_ever_ only ever latches on; leaving the alternate screen clears altscreen_
        // alone.
        if (val->boolean)
            self->altscreen_ever_ = true;
    }
    return 1;
}

int VtHarness::mouse_mode() const
{
    // Every private mode set or reset (CSI ? Pn ; ... h / l) in the order written.
    bool on[4] = {false, false, false, false};
    // The modes are in ascending order, so the backward scan at the end picks the highest mode
    // that is on.
    const int modes[4] = {9, 1000, 1002, 1003};
    const std::string& b = received_;
    // For example, "\x1b[?1000;1006h" gives params {1000, 1006} and turns 1000 on; a later
    // "\x1b[?1000l" turns it off again, so the result is 0.
    for (size_t i = 0; i + 2 < b.size(); ++i) {
        if (b[i] != '\x1b' || b[i + 1] != '[' || b[i + 2] != '?')
            continue;
        size_t j = i + 3;
        std::vector<int> params;
        int value = 0;
        bool digits = false;
        for (; j < b.size(); ++j) {
            const char c = b[j];
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                digits = true;
            } else if (c == ';') {
                params.push_back(digits ? value : 0);
                value = 0;
                digits = false;
            } else {
                break;
            }
        }
        // A sequence cut off at the end of received_, or ended by another letter, is skipped; the
        // cut-off one counts once its final byte has arrived.
        if (j >= b.size() || (b[j] != 'h' && b[j] != 'l'))
            continue;
        // An empty parameter, as in "\x1b[?;1000h", counts as 0, which matches no mode.
        params.push_back(digits ? value : 0);
        for (int p : params)
            for (int m = 0; m < 4; ++m)
                if (p == modes[m])
                    on[m] = b[j] == 'h';
        // Continues after the final letter, so the same sequence is never scanned twice.
        i = j;
    }
    for (int m = 3; m >= 0; --m)
        if (on[m])
            return modes[m];
    return 0;
}

bool VtHarness::pty_modes(struct termios* modes) const
{
    // Live modes while the master is open; after that, the copy read_available took just before
    // closing it.
    if (master_ >= 0)
        return tcgetattr(master_, modes) == 0;
    if (have_last_modes_)
        *modes = last_modes_;
    return have_last_modes_;
}

int VtHarness::on_bell(void* user)
{
    ++static_cast<VtHarness*>(user)->bells_;
    return 1;
}

// Answers of the emulator (device attributes, cursor reports) go back to the program.
void VtHarness::on_output(const char* s, size_t len, void* user)
{
    auto* self = static_cast<VtHarness*>(user);
    if (self->master_ < 0)
        return;
    // The master is non-blocking, so a full pty gives EAGAIN: wait up to 100 ms for room and
    // retry. A zero-byte write or any other error drops the rest. Bytes sent before start or after
    // the master closed are dropped at the check above.
    while (len > 0) {
        const ssize_t n = write(self->master_, s, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{self->master_, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        if (n <= 0)
            return;
        s += n;
        len -= static_cast<size_t>(n);
    }
}

bool VtHarness::start(const std::vector<std::string>& argv)
{
    // A harness starts at most one child.
    if (argv.empty() || pid_ > 0)
        return false;

    // Everything the child needs is built before fork: no allocation after it.
    const std::vector<std::string> env_strings = environment_with({env_set_.begin(), env_set_.end()}, env_unset_);
    // These pointer arrays point into env_strings and argv, which must stay alive until the exec.
    const std::vector<char*> envp = exec_pointers(env_strings), argp = exec_pointers(argv);

    int err_pipe[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of the program; dup2 below gives the program its own copy
    // without that flag.
    if (capture_stderr_ && pipe2(err_pipe, O_CLOEXEC) != 0)
        return false;

    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    int master = -1;
    // forkpty makes the child a session leader with the pty slave as its standard streams and the
    // window size already set.
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        if (err_pipe[0] >= 0) {
            close(err_pipe[0]);
            close(err_pipe[1]);
        }
        return false;
    }
    if (pid == 0) {
        // Done after forkpty has put the slave on stderr, so only standard error moves to the
        // pipe.
        if (err_pipe[1] >= 0)
            dup2(err_pipe[1], STDERR_FILENO);
        execvpe(argp[0], argp.data(), envp.data());
        // _exit skips the atexit handlers and stdio flushing of the copied test process; 127 is
        // what start's callers see for an exec failure.
        _exit(127);
    }
    pid_ = pid;
    master_ = master;
    // Non-blocking, so read_available can drain until EAGAIN and on_output can notice a full pty.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    if (err_pipe[1] >= 0) {
        // Closing the parent's write end lets the read end see end of file once the child closes
        // its own.
        close(err_pipe[1]);
        stderr_fd_ = err_pipe[0];
        fcntl(stderr_fd_, F_SETFL, fcntl(stderr_fd_, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

void VtHarness::feed(const char* data, size_t len)
{
    // Recorded before emulation for mouse_mode and bytes_since.
    received_.append(data, len);
    vterm_input_write(vt_, data, len);
}

bool VtHarness::read_available(int timeout_ms)
{
    pollfd fds[2];
    int n = 0;
    if (master_ >= 0)
        fds[n++] = pollfd{master_, POLLIN, 0};
    if (stderr_fd_ >= 0)
        fds[n++] = pollfd{stderr_fd_, POLLIN, 0};
    if (n == 0)
        return false;
    // One poll, then each ready descriptor is drained. Returns false on timeout, on a poll error
    // or when nothing is left open.
    if (poll(fds, static_cast<nfds_t>(n), timeout_ms) <= 0)
        return false;
    bool any = false;
    char buf[8192];
    for (int i = 0; i < n; ++i) {
        // POLLHUP and POLLERR are handled as well, so the read below sees the end of file or error
        // and the descriptor gets closed.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        for (;;) {
            const ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                any = true;
                if (fds[i].fd == master_)
                    feed(buf, static_cast<size_t>(got));
                else
                    stderr_.append(buf, static_cast<size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0 || (got < 0 && errno != EAGAIN)) {
                // End of file (pty: EIO once the child is gone): stop polling it.
                if (fds[i].fd == master_) {
                    // The modes the program left the terminal in stay readable.
                    have_last_modes_ = tcgetattr(master_, &last_modes_) == 0;
                    close(master_);
                    master_ = -1;
                } else {
                    close(stderr_fd_);
                    stderr_fd_ = -1;
                }
            }
            break;
        }
    }
    return any;
}

bool VtHarness::pump(int timeout_ms) { return read_available(timeout_ms); }

// Input goes through the same write path as the emulator's own answers.
void VtHarness::send(const std::string& bytes) { on_output(bytes.data(), bytes.size(), this); }

void VtHarness::send_key(VTermKey key, VTermModifier mod) { vterm_keyboard_key(vt_, key, mod); }

void VtHarness::send_char(uint32_t ch, VTermModifier mod) { vterm_keyboard_unichar(vt_, ch, mod); }

void VtHarness::send_mouse(int row, int col, int button, bool pressed, VTermModifier mod)
{
    // The move comes first, so the button event reports the given position.
    vterm_mouse_move(vt_, row, col, mod);
    vterm_mouse_button(vt_, button, pressed, mod);
}

bool VtHarness::wait_for(const std::function<bool()>& pred, int timeout_ms)
{
    // The predicate is checked before every read; each read waits at most 50 ms, so the deadline
    // is overshot by little.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (pred())
            return true;
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        if (master_ < 0 && stderr_fd_ < 0)
            return pred();  // nothing more can arrive
        read_available(std::min(left, 50));
    }
}

bool VtHarness::wait_for_text(const std::string& text, int timeout_ms)
{
    return wait_for([&] { return screen_contains(text); }, timeout_ms);
}

bool VtHarness::wait_quiet(int quiet_ms, int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // Quiet time counts from the start or from the last read that brought data. With quiet_ms 200,
    // data at 150 ms moves the return to 350 ms at the earliest.
    auto last = Clock::now();
    for (;;) {
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        const int since =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last).count());
        if (since >= quiet_ms)
            return true;
        // Waits only for the quiet time still missing, and never past the deadline.
        if (read_available(std::min(left, quiet_ms - since)))
            last = Clock::now();
    }
}

VtCell VtHarness::cell(int row, int col)
{
    VtCell out;
    VTermScreenCell c;
    std::memset(&c, 0, sizeof c);
    VTermPos pos{row, col};
    // Out-of-range positions give a blank cell with the default members.
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_ || !vterm_screen_get_cell(screen_, pos, &c)) {
        out.text = " ";
        return out;
    }
    // -1 marks the right half of a wide character; 0 ends the characters of the cell.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] && c.chars[i] != static_cast<uint32_t>(-1); ++i)
        append_utf8(&out.text, c.chars[i]);
    if (out.text.empty())
        out.text = " ";
    out.fg_default = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
    out.bg_default = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
    if (VTERM_COLOR_IS_INDEXED(&c.fg))
        out.fg_index = c.fg.indexed.idx;
    if (VTERM_COLOR_IS_INDEXED(&c.bg))
        out.bg_index = c.bg.indexed.idx;
    // Converted copies, so the indexed colours read above stay as they are.
    VTermColor fg = c.fg, bg = c.bg;
    vterm_screen_convert_color_to_rgb(screen_, &fg);
    vterm_screen_convert_color_to_rgb(screen_, &bg);
    out.fg_r = fg.rgb.red;
    out.fg_g = fg.rgb.green;
    out.fg_b = fg.rgb.blue;
    out.bg_r = bg.rgb.red;
    out.bg_g = bg.rgb.green;
    out.bg_b = bg.rgb.blue;
    out.bold = c.attrs.bold;
    out.blink = c.attrs.blink;
    out.reverse = c.attrs.reverse;
    out.underline = c.attrs.underline != 0;
    return out;
}

std::string VtHarness::row_text(int row)
{
    std::string s;
    for (int col = 0; col < cols_; ++col) {
        VTermScreenCell c;
        std::memset(&c, 0, sizeof c);
        // A failing lookup ends the row early.
        if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &c))
            break;
        // Skipping it makes a double-width character count once, so the string has fewer
        // characters than cols_.
        if (c.chars[0] == static_cast<uint32_t>(-1))
            continue;  // the right half of a wide character
        if (c.chars[0] == 0)
            s += ' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] && c.chars[i] != static_cast<uint32_t>(-1); ++i)
            append_utf8(&s, c.chars[i]);
    }
    return s;
}

std::string VtHarness::screen_text()
{
    std::string s;
    for (int r = 0; r < rows_; ++r) {
        if (r)
            s += '\n';
        s += row_text(r);
    }
    return s;
}

bool VtHarness::screen_contains(const std::string& text)
{
    // Each row is searched alone, so text wrapped over two rows is not found.
    for (int r = 0; r < rows_; ++r)
        if (row_text(r).find(text) != std::string::npos)
            return true;
    return false;
}

int VtHarness::cursor_row()
{
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int VtHarness::cursor_col()
{
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

std::string VtHarness::bytes_since(size_t mark) const
{
    return mark < received_.size() ? received_.substr(mark) : std::string();
}

void VtHarness::resize(int rows, int cols)
{
    rows_ = rows;
    cols_ = cols;
    // Emulator first, then the pty; TIOCSWINSZ makes the kernel send SIGWINCH to the pty's
    // foreground process group.
    vterm_set_size(vt_, rows, cols);
    if (master_ >= 0) {
        struct winsize ws {};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
}

bool VtHarness::reap(int* exit_code)
{
    if (exited_) {
        *exit_code = exit_code_;
        return true;
    }
    if (pid_ <= 0)
        return false;
    int status = 0;
    // WNOHANG: 0 while the child runs, -1 on error; neither counts as an exit.
    const pid_t w = waitpid(pid_, &status, WNOHANG);
    if (w != pid_)
        return false;
    exited_ = true;
    // A child can be reaped only once, so the result is cached for later calls. Killed by SIGKILL
    // (9), the code is 128 + 9 = 137; -1 only when neither case holds.
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    *exit_code = exit_code_;
    return true;
}

bool VtHarness::wait_exit(int timeout_ms, int* exit_code)
{
    int dummy = 0;
    if (!exit_code)
        exit_code = &dummy;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (reap(exit_code)) {
            // Zero-timeout reads collect what the child wrote just before it ended.
            while (read_available(0)) {  // what it wrote last
            }
            return true;
        }
        const int left = ms_left(deadline);
        if (left == 0)
            return false;
        // With both descriptors closed, read_available returns at once; a poll on no descriptors
        // then waits a few milliseconds, up to the deadline, instead of spinning.
        if (!read_available(std::min(left, 10)) && master_ < 0 && stderr_fd_ < 0) {
            // Nothing left to read: wait for the exit itself in small steps.
            pollfd none{-1, 0, 0};
            poll(&none, 0, std::min(left, 5));
        }
    }
}

void VtHarness::kill_child(int sig)
{
    // After the reap, the pid may belong to another process, so the child is no longer signalled.
    if (pid_ > 0 && !exited_)
        kill(pid_, sig);
}
