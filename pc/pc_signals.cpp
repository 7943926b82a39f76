// pc_signals.cpp - the signal handling of a program on the real terminal:
// Ctrl-C is a key, and a signal that ends the program first gives the
// terminal back, so that the user's shell is not left on a blank alternate
// screen with echo off.
#include "pc/pc_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int kEndingCount = sizeof kEnding / sizeof kEnding[0];

bool g_taken = false;
struct sigaction g_old_int;
struct sigaction g_old_ending[kEndingCount];

// What the handler uses; written before the handler can see it (the length
// is published last), read only by the handler.
struct termios g_modes_in, g_modes_out;
volatile sig_atomic_t g_have_in = 0, g_have_out = 0;
char g_give_back[512];
std::atomic<size_t> g_give_back_len{0};
std::atomic<int> g_speaker_fd{-1};

// Only async-signal-safe calls from here on.
void write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void on_ending_signal(int sig)
{
    const int saved_errno = errno;
    const int speaker = g_speaker_fd.load();
    if (speaker >= 0)
        ::ioctl(speaker, KIOCSOUND, 0L);
    write_all(STDOUT_FILENO, g_give_back, g_give_back_len.load());
    if (g_have_out)
        ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &g_modes_out);
    if (g_have_in)
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_modes_in);
    // The handler was installed with SA_RESETHAND: the signal raised again is
    // delivered when this handler returns and ends the program as it would
    // have without us (the exit status tells the caller which signal it was).
    ::raise(sig);
    errno = saved_errno;
}

}  // namespace

void pc_signals_take()
{
    if (g_taken)
        return;
    g_give_back_len.store(0);
    g_speaker_fd.store(-1);
    g_have_in = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &g_modes_in) == 0;
    g_have_out = ::isatty(STDOUT_FILENO) && ::tcgetattr(STDOUT_FILENO, &g_modes_out) == 0;

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &g_old_int);

    struct sigaction ending {};
    ending.sa_handler = on_ending_signal;
    sigemptyset(&ending.sa_mask);
    for (int s : kEnding) sigaddset(&ending.sa_mask, s);  // one give-back at a time
    ending.sa_flags = SA_RESETHAND;
    for (int i = 0; i < kEndingCount; ++i) ::sigaction(kEnding[i], &ending, &g_old_ending[i]);
    g_taken = true;
}

void pc_signals_terminal_taken(const std::string& give_back, int speaker_fd)
{
    g_give_back_len.store(0);
    const size_t n = give_back.size() < sizeof g_give_back ? give_back.size() : sizeof g_give_back - 1;
    std::memcpy(g_give_back, give_back.data(), n);
    g_give_back_len.store(n);
    g_speaker_fd.store(speaker_fd);
}

void pc_signals_give_back()
{
    if (!g_taken)
        return;
    for (int i = 0; i < kEndingCount; ++i) ::sigaction(kEnding[i], &g_old_ending[i], nullptr);
    ::sigaction(SIGINT, &g_old_int, nullptr);
    g_give_back_len.store(0);
    g_speaker_fd.store(-1);
    g_taken = false;
}
