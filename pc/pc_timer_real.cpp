// pc_timer_real.cpp - the real clock: a thread that delivers INT 08h at
// 1,193,181 / divisor per second.
//
// The thread follows the schedule of pc_tick_schedule.h (absolute deadlines,
// bounded catch-up, re-arm) on the steady clock, and sleeps in ppoll() on an
// eventfd: one system call per tick while idle, and the program can wake it
// at once (to stop, or because channel 0 was reprogrammed).
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "pc/pc_internal.h"
#include "pc/pc_tick_schedule.h"
#include "pc/pc_timer.h"
#include "pc/pc_timer_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

std::thread g_thread;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_rearm{false};
std::atomic<int> g_wake_fd{-1};

int64_t now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int64_t tick_period_ns() { return pc_tick_period_ns(pc_timer_divisor()); }

void wake_thread()
{
    int fd = g_wake_fd.load();
    if (fd >= 0) {
        uint64_t one = 1;
        ssize_t r = write(fd, &one, sizeof one);
        (void)r;  // a full counter already means "wake up"
    }
}

// Sleeps for ns nanoseconds or until a wake-up, whichever comes first.
void sleep_for(int64_t ns, int fd)
{
    if (ns <= 0)
        return;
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
    PcTickSchedule schedule;
    pc_tick_rearm(schedule, now_ns(), tick_period_ns());
    while (!g_stop.load()) {
        sleep_for(pc_tick_wait_ns(schedule, now_ns()), fd);
        if (g_stop.load())
            break;
        if (g_rearm.exchange(false)) {
            pc_tick_rearm(schedule, now_ns(), tick_period_ns());
            continue;
        }
        if (pc_tick_wait_ns(schedule, now_ns()) > 0)
            continue;
        std::unique_lock<std::mutex> lock(m);
        while (pc_timer_if_disabled_locked() && !g_stop.load()) cv.wait(lock);
        if (g_stop.load())
            break;
        pc_timer_deliver_locked();
        lock.unlock();
        pc_tick_delivered(schedule, now_ns(), tick_period_ns());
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
        return;  // no tick then; the run-time clock stands still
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
