// pc_timer_real.cpp - the real clock: a thread that delivers INT 08h at
// 1,193,181 / divisor per second.
//
// The thread keeps a schedule of absolute deadlines so the rate does not drift
// with the time the handlers take, and sleeps in ppoll() on an eventfd: one
// system call per tick while idle, and the program can wake it at once (to
// stop, or because channel 0 was reprogrammed: a mode write followed by a
// count starts the new rate at once, as on the 8254). When it falls behind (a
// loaded machine, a long stretch with interrupts disabled) it delivers the
// missed ticks at once, but never more than a quarter second's worth: beyond
// that it starts a new schedule, as a PC whose interrupts were masked that
// long would have lost them.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "pc/pc_internal.h"
#include "pc/pc_timer.h"
#include "pc/pc_timer_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

std::thread g_thread;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_rearm{false};
std::atomic<int> g_wake_fd{-1};

Clock::duration tick_period()
{
    uint32_t divisor = pc_timer_divisor();
    if (divisor == 0)
        divisor = 65536;
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(divisor) / PC_TIMER_HZ));
}

void wake_thread()
{
    int fd = g_wake_fd.load();
    if (fd >= 0) {
        uint64_t one = 1;
        ssize_t r = write(fd, &one, sizeof one);
        (void)r;   // a full counter already means "wake up"
    }
}

// Sleeps until the deadline or a wake-up, whichever comes first.
void sleep_until(Clock::time_point deadline, int fd)
{
    Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    pollfd p{fd, POLLIN, 0};
    if (ppoll(&p, 1, &ts, nullptr) > 0) {
        uint64_t count;
        ssize_t r = read(fd, &count, sizeof count);
        (void)r;
    }
}

void run(int fd)
{
    std::mutex& m = pc_timer_if_mutex();
    std::condition_variable& cv = pc_timer_if_cv();
    Clock::time_point next = Clock::now() + tick_period();
    while (!g_stop.load()) {
        sleep_until(next, fd);
        if (g_stop.load())
            break;
        Clock::time_point now = Clock::now();
        if (g_rearm.exchange(false)) {
            next = now + tick_period();
            continue;
        }
        if (now < next)
            continue;
        std::unique_lock<std::mutex> lock(m);
        while (pc_timer_if_disabled_locked() && !g_stop.load())
            cv.wait(lock);
        if (g_stop.load())
            break;
        pc_timer_deliver_locked();
        lock.unlock();
        Clock::duration period = tick_period();
        next += period;
        now = Clock::now();
        if (now - next > std::chrono::milliseconds(250))
            next = now + period;
    }
}

}  // namespace

void pc_timer_real_rearm()
{
    g_rearm.store(true);
    wake_thread();
}

void pc_timer_start_real()
{
    if (pc_clock_kind() != PcClockKind::Real || g_thread.joinable())
        return;
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return;   // no tick then; the run-time clock stands still
    g_stop.store(false);
    g_rearm.store(false);
    g_wake_fd.store(fd);
    g_thread = std::thread(run, fd);
}

void pc_timer_stop_real()
{
    if (!g_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(pc_timer_if_mutex());
        g_stop.store(true);
    }
    pc_timer_if_cv().notify_all();
    wake_thread();
    g_thread.join();
    close(g_wake_fd.exchange(-1));
}
