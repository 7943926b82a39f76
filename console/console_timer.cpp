// console_timer.cpp - installing the fast tick, its handler, tones and delays.
//
// A new tone must not be ended by a tick that falls between snd_tone's
// setting of snd_active and of snd_countdown (the old countdown would read 0).
// snd_tone therefore programs the speaker and sets both flags with interrupts
// disabled, countdown first, so a tick sees either no new tone or all of it.
#include "console/console_timer.h"

#include "console/console_input.h"
#include "console/console_internal.h"
#include "pc/pc.h"

std::atomic<uint16_t> tmr_installed{0};
std::atomic<uint32_t> tmr_chain_ratio{1};
std::atomic<uint32_t> tmr_chain_count{0};
std::atomic<uint32_t> tmr_ticks{0};
std::atomic<uint16_t> snd_active{0};
std::atomic<uint16_t> snd_countdown{0};

static std::atomic<PcIsr> tmr_previous{nullptr};

static constexpr uint32_t TMR_INPUT_HZ = 1193181;

void tmr_install(uint16_t divisor)
{
    if (tmr_installed)
        return;
    tmr_installed = 1;
    tmr_previous = con_get_vector(0x08);
    pc_cli();
    tmr_set_rate(divisor);
    // tmr_set_rate enabled interrupts again; the vector changes with them off
    // so a tick never reads it half-written.
    pc_cli();
    con_set_vector(0x08, tmr_tick_handler);
    pc_sti();
}

void tmr_set_rate(uint16_t divisor)
{
    if (!tmr_installed)
        return;
    pc_cli();
    tmr_chain_ratio = divisor == 0 ? 1u : 65535u / divisor;
    pc_out(0x43, 0x36);  // channel 0, low byte then high byte, mode 3, binary
    pc_out(0x40, pc_lo(divisor));
    pc_out(0x40, pc_hi(divisor));
    pc_sti();
}

void tmr_remove()
{
    if (!tmr_installed)
        return;
    pc_cli();
    tmr_set_rate(0);
    pc_cli();
    con_set_vector(0x08, tmr_previous);
    pc_sti();
    tmr_installed = 0;
}

void tmr_tick_handler()
{
    if (snd_countdown != 0)
        --snd_countdown;
    ++tmr_ticks;
    ++tmr_chain_count;
    if (tmr_chain_count >= tmr_chain_ratio) {
        if (PcIsr previous = tmr_previous)
            previous();  // acknowledges the interrupt controller itself
        else
            pc_out(0x20, 0x20);
        tmr_chain_count = 0;
    } else {
        pc_out(0x20, 0x20);
    }
    if (snd_active && snd_countdown == 0)
        snd_off();
}

void snd_tone(uint16_t frequency, uint16_t duration)
{
    if (!tmr_installed || frequency <= 18)
        return;
    uint16_t count = static_cast<uint16_t>(TMR_INPUT_HZ / frequency);
    pc_cli();
    if ((pc_in(0x61) & 0x03) == 0) {
        // Mode first: it stops channel 2 until the new count is in, so
        // opening the gate does not sound the previous tone's pitch meanwhile.
        pc_out(0x43, 0xB6);  // channel 2, low byte then high byte, mode 3, binary
        pc_out(0x61, static_cast<uint8_t>(pc_in(0x61) | 0x03));
    }
    pc_out(0x42, pc_lo(count));
    pc_out(0x42, pc_hi(count));
    snd_countdown = duration;
    snd_active = 1;
    pc_sti();
}

void snd_off()
{
    pc_out(0x61, static_cast<uint8_t>(pc_in(0x61) & 0xFC));
    snd_active = 0;
}

void tmr_delay(int32_t ticks)
{
    uint32_t start = pc_clock();
    for (;;) {
        uint32_t now = pc_clock();
        if (kbd_idle_hook)
            kbd_idle_hook();
        if (static_cast<int32_t>(now - start) >= ticks)
            return;
        pc_idle();
    }
}

void console_timer_reset()
{
    tmr_installed = 0;
    tmr_previous = nullptr;
    tmr_chain_ratio = 1;
    tmr_chain_count = 0;
    tmr_ticks = 0;
    snd_active = 0;
    snd_countdown = 0;
}
