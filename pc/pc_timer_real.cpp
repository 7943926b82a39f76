// pc_timer_real.cpp - the real clock: a thread that delivers INT 08h at
// 1,193,181 / divisor per second.
//
// The thread keeps a schedule of absolute deadlines so the rate does not drift
// with the time the handlers take. When it falls behind (a loaded machine, a
// long stretch with interrupts disabled) it delivers the missed ticks at once,
// but never more than a quarter second's worth: beyond that it starts a new
// schedule, as a PC whose interrupts were masked that long would have lost them.
#include <time.h>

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

Clock::duration tick_period()
{
    uint32_t divisor = pc_timer_divisor();
    if (divisor == 0)
        divisor = 65536;
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(divisor) / PC_TIMER_HZ));
}

// Sleeps until the deadline with one system call per tick (the waiting
// viewer's cost is mostly these wake-ups); a stop request is seen at the
// next tick at the latest.
void sleep_until(Clock::time_point t)
{
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void run()
{
    std::mutex& m = pc_timer_if_mutex();
    std::condition_variable& cv = pc_timer_if_cv();
    Clock::time_point next = Clock::now() + tick_period();
    while (!g_stop.load()) {
        sleep_until(next);
        std::unique_lock<std::mutex> lock(m);
        while (pc_timer_if_disabled_locked() && !g_stop.load())
            cv.wait(lock);
        if (g_stop.load())
            break;
        pc_timer_deliver_locked();
        lock.unlock();
        Clock::duration period = tick_period();
        next += period;
        Clock::time_point now = Clock::now();
        if (now - next > std::chrono::milliseconds(250))
            next = now + period;
    }
}

}  // namespace

void pc_timer_start_real()
{
    if (pc_clock_kind() != PcClockKind::Real || g_thread.joinable())
        return;
    g_stop.store(false);
    g_thread = std::thread(run);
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
    g_thread.join();
}
