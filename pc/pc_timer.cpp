// pc_timer.cpp - the interval timer (channels 0 and 2), the speaker gate, the
// interrupt controller's acknowledge, the interrupt flag and the BIOS tick.
//
// Everything the timer thread and the program share is atomic or guarded by
// the interrupt-flag mutex: a tick is delivered while holding it, so pc_cli()
// returns only when no handler is running and none will start until pc_sti().
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "pc/pc_dos.h"
#include "pc/pc_internal.h"
#include "pc/pc_ports.h"
#include "pc/pc_terminal.h"
#include "pc/pc_timer.h"
#include "pc/pc_timer_clock.h"

namespace {

// One 8254 channel as the program sees it through its data port.
struct Channel {
    uint8_t access = 3;  // 1 low byte only, 2 high byte only, 3 low then high
    uint8_t mode = 3;
    bool restart = false;    // a mode write waits for its count: counting restarts with it
    bool high_next = false;  // low/high sequencing of a two-byte access
    uint8_t pending_low = 0;
    uint16_t count = 0;   // last count loaded (0 = 65536)
    bool loaded = false;  // a whole count has been written since reset
    bool read_high_next = false;
};

std::mutex g_state;  // ports, channels and the tone log
Channel g_ch0, g_ch2;
std::atomic<uint16_t> g_divisor{0};
uint8_t g_port61 = 0;

// The speaker as last told to the terminal.
bool g_sounding = false;
uint32_t g_sounding_hz = 0;
std::vector<PcTone> g_tones;

std::atomic<uint64_t> g_interrupts{0};
std::atomic<uint32_t> g_bios_ticks{0};
std::atomic<uint64_t> g_acks{0};

// The interrupt flag. Ticks that find it clear on the manual clock are kept
// and delivered by pc_sti(); the real thread waits instead.
std::mutex g_if_mutex;
std::condition_variable g_if_cv;
bool g_if_disabled = false;
uint32_t g_if_pending = 0;
thread_local bool t_in_interrupt = false;

std::atomic<PcClockKind> g_clock_kind{PcClockKind::Manual};

uint32_t tone_hz(uint16_t count)
{
    uint32_t c = count == 0 ? 65536u : count;
    return PC_TIMER_HZ / c;
}

// Brings the tone log and the terminal in line with the gate bits and the
// channel 2 count. Called with g_state held.
void update_speaker_locked()
{
    bool on = (g_port61 & 0x03) == 0x03 && g_ch2.loaded;
    uint32_t hz = on ? tone_hz(g_ch2.count) : 0;
    if (on == g_sounding && hz == g_sounding_hz)
        return;
    uint64_t now = g_interrupts.load();
    if (g_sounding && !g_tones.empty() && g_tones.back().end == 0)
        g_tones.back().end = now;
    g_sounding = on;
    g_sounding_hz = hz;
    if (on)
        g_tones.push_back(PcTone{hz, now, 0});
    if (PcTerminal* t = pc_terminal())
        t->tone(hz);
}

void channel_write(Channel& ch, uint8_t value, bool is_ch0)
{
    bool complete = false;
    switch (ch.access) {
    case 1:
        ch.count = static_cast<uint16_t>((ch.count & 0xFF00) | value);
        complete = true;
        break;
    case 2:
        ch.count = static_cast<uint16_t>((ch.count & 0x00FF) | (value << 8));
        complete = true;
        break;
    default:
        if (!ch.high_next) {
            ch.pending_low = value;
            ch.high_next = true;
        } else {
            ch.count = static_cast<uint16_t>((value << 8) | ch.pending_low);
            ch.high_next = false;
            complete = true;
        }
        break;
    }
    if (!complete)
        return;
    ch.loaded = true;
    bool restart = ch.restart;
    ch.restart = false;
    if (is_ch0) {
        g_divisor.store(ch.count);
        if (restart)
            pc_timer_real_rearm();
    } else
        update_speaker_locked();
}

uint8_t channel_read(Channel& ch)
{
    switch (ch.access) {
    case 1: return pc_lo(ch.count);
    case 2: return pc_hi(ch.count);
    default: {
        bool high = ch.read_high_next;
        ch.read_high_next = !high;
        return high ? pc_hi(ch.count) : pc_lo(ch.count);
    }
    }
}

void mode_write(uint8_t value)
{
    int sel = value >> 6;
    uint8_t access = (value >> 4) & 3;
    Channel* ch = sel == 0 ? &g_ch0 : sel == 2 ? &g_ch2 : nullptr;
    if (!ch || access == 0)  // channel 1, read-back or a latch: nothing to keep
        return;
    ch->access = access;
    ch->mode = (value >> 1) & 7;
    ch->high_next = false;
    ch->read_high_next = false;
    ch->restart = true;
    if (ch == &g_ch2) {  // a new mode holds the counter until its count is loaded
        ch->loaded = false;
        update_speaker_locked();
    }
}

}  // namespace

void pc_timer_port_out(uint16_t port, uint8_t value)
{
    if (port == 0x20) {
        if (value == 0x20)
            g_acks.fetch_add(1);
        return;
    }
    std::lock_guard<std::mutex> lock(g_state);
    switch (port) {
    case 0x40: channel_write(g_ch0, value, true); break;
    case 0x42: channel_write(g_ch2, value, false); break;
    case 0x43: mode_write(value); break;
    case 0x61:
        g_port61 = value;
        update_speaker_locked();
        break;
    default: break;
    }
}

uint8_t pc_timer_port_in(uint16_t port)
{
    std::lock_guard<std::mutex> lock(g_state);
    switch (port) {
    case 0x40: return channel_read(g_ch0);
    case 0x42: return channel_read(g_ch2);
    case 0x61: return g_port61;
    default: return 0xFF;
    }
}

// Delivers one timer interrupt; the caller holds g_if_mutex.
void pc_timer_deliver_locked()
{
    g_interrupts.fetch_add(1);
    t_in_interrupt = true;
    pc_interrupt(0x08);
    t_in_interrupt = false;
}

std::mutex& pc_timer_if_mutex() { return g_if_mutex; }
std::condition_variable& pc_timer_if_cv() { return g_if_cv; }
bool pc_timer_if_disabled_locked() { return g_if_disabled; }

void pc_cli()
{
    if (t_in_interrupt)  // a handler already runs with interrupts off
        return;
    std::lock_guard<std::mutex> lock(g_if_mutex);
    g_if_disabled = true;
}

void pc_sti()
{
    if (t_in_interrupt)
        return;
    std::unique_lock<std::mutex> lock(g_if_mutex);
    g_if_disabled = false;
    while (g_if_pending > 0) {
        --g_if_pending;
        pc_timer_deliver_locked();
    }
    lock.unlock();
    g_if_cv.notify_all();
}

void pc_bios_int08()
{
    g_bios_ticks.fetch_add(1);
    pc_out(0x20, 0x20);
}

uint32_t pc_clock() { return g_bios_ticks.load(); }

void pc_clock_use(PcClockKind kind) { g_clock_kind.store(kind); }
PcClockKind pc_clock_kind() { return g_clock_kind.load(); }

void pc_clock_advance(uint32_t interrupts)
{
    std::lock_guard<std::mutex> lock(g_if_mutex);
    for (uint32_t i = 0; i < interrupts; ++i) {
        if (g_if_disabled)
            ++g_if_pending;
        else
            pc_timer_deliver_locked();
    }
}

uint16_t pc_timer_divisor() { return g_divisor.load(); }

std::vector<PcTone> pc_tones()
{
    std::lock_guard<std::mutex> lock(g_state);
    return g_tones;
}

void pc_tones_clear()
{
    std::lock_guard<std::mutex> lock(g_state);
    g_tones.clear();
    if (g_sounding)  // the tone still sounding starts the new log
        g_tones.push_back(PcTone{g_sounding_hz, g_interrupts.load(), 0});
}

uint64_t pc_timer_interrupts() { return g_interrupts.load(); }
uint64_t pc_timer_acks() { return g_acks.load(); }

void pc_timer_reset()
{
    pc_timer_stop_real();
    {
        std::lock_guard<std::mutex> lock(g_state);
        g_ch0 = Channel{};
        g_ch2 = Channel{};
        g_divisor.store(0);
        g_port61 = 0;
        g_sounding = false;
        g_sounding_hz = 0;
        g_tones.clear();
    }
    {
        std::lock_guard<std::mutex> lock(g_if_mutex);
        g_if_disabled = false;
        g_if_pending = 0;
    }
    g_interrupts.store(0);
    g_bios_ticks.store(0);
    g_acks.store(0);
    pc_vector_set(0x08, pc_bios_int08);
}
