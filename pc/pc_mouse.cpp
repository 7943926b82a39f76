// pc_mouse.cpp - the mouse driver: INT 33h functions 0-0Fh and the reports
// of the pointing device.
//
// Positions are in driver units (8 per text column, the cell height per row)
// and always lie inside the ranges; a report outside them is clamped. Only the
// main thread calls in: the terminal backend reports while pumping input.
#include <algorithm>

#include "pc/pc_mouse.h"

#include "pc/pc_internal.h"

namespace {

constexpr int kButtons = 3;

struct Counter {
    uint16_t count = 0;
    int x = 0, y = 0;  // where the last one happened
};

struct Driver {
    bool installed = false;
    int x = 0, y = 0;
    uint8_t buttons = 0;
    Counter press[kButtons], release[kButtons];
    int x_min = 0, x_max = 639, y_min = 0, y_max = 199;
    int visible = -1;                // 0 shown, below 0 hidden
    int motion_x = 0, motion_y = 0;  // pixels moved since the last function 0Bh
    int ratio_x = 8, ratio_y = 16;   // mickeys per 8 pixels
    uint16_t cursor_type = 0, screen_mask = 0xFFFF, cursor_mask = 0x7700;
    bool light_pen = true;
    int wheel_down = 0, wheel_right = 0;  // steps turned since function 11h last read them
    int wheel_x = 0, wheel_y = 0;         // where the last turn happened
};

Driver g;

// Back to the state function 0 leaves (presence is the backend's business).
void driver_reset()
{
    bool installed = g.installed;
    g = Driver{};
    g.installed = installed;
    g.x = (g.x_max + 1) / 2;
    g.y = (g.y_max + 1) / 2;
}

void clamp_position()
{
    g.x = std::clamp(g.x, g.x_min, g.x_max);
    g.y = std::clamp(g.y, g.y_min, g.y_max);
}

void set_range(int a, int b, int& lo, int& hi)
{
    lo = std::min(a, b);
    hi = std::max(a, b);
    clamp_position();
}

uint16_t mickeys(int pixels, int ratio) { return static_cast<uint16_t>(static_cast<int16_t>(pixels * ratio / 8)); }

void counter_info(PcRegs& r, Counter* counters)
{
    int b = r.bx;
    r.ax = g.buttons;
    if (b < 0 || b >= kButtons) {
        r.bx = 0;
        r.cx = static_cast<uint16_t>(g.x);
        r.dx = static_cast<uint16_t>(g.y);
        return;
    }
    Counter& c = counters[b];
    r.bx = c.count;
    r.cx = static_cast<uint16_t>(c.x);
    r.dx = static_cast<uint16_t>(c.y);
    c.count = 0;
}

}  // namespace

void pc_int33(PcRegs& r)
{
    if (!g.installed)  // no driver: the vector leads nowhere, registers stay
        return;
    switch (r.ax) {
    case 0x00:
        driver_reset();
        r.ax = 0xFFFF;
        r.bx = kButtons;
        break;
    case 0x01:
        if (g.visible < 0)
            ++g.visible;
        break;
    case 0x02: --g.visible; break;
    case 0x03:
        r.bx = g.buttons;
        r.cx = static_cast<uint16_t>(g.x);
        r.dx = static_cast<uint16_t>(g.y);
        break;
    case 0x04:
        g.x = static_cast<int16_t>(r.cx);
        g.y = static_cast<int16_t>(r.dx);
        clamp_position();
        break;
    case 0x05: counter_info(r, g.press); break;
    case 0x06: counter_info(r, g.release); break;
    case 0x07: set_range(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx), g.x_min, g.x_max); break;
    case 0x08: set_range(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx), g.y_min, g.y_max); break;
    case 0x0A:
        g.cursor_type = r.bx;
        g.screen_mask = r.cx;
        g.cursor_mask = r.dx;
        break;
    case 0x0B:
        r.cx = mickeys(g.motion_x, g.ratio_x);
        r.dx = mickeys(g.motion_y, g.ratio_y);
        g.motion_x = g.motion_y = 0;
        break;
    case 0x0D: g.light_pen = true; break;
    case 0x0E: g.light_pen = false; break;
    case 0x11:
        r.ax = 0x574D;
        r.bx = static_cast<uint16_t>(static_cast<int16_t>(g.wheel_down));
        r.cx = static_cast<uint16_t>(static_cast<int16_t>(g.wheel_right));
        r.si = static_cast<uint16_t>(g.wheel_x);
        r.di = static_cast<uint16_t>(g.wheel_y);
        g.wheel_down = g.wheel_right = 0;
        break;
    case 0x0F:
        if (r.cx > 0 && r.dx > 0) {
            g.ratio_x = std::min<int>(r.cx, 0x7FFF);
            g.ratio_y = std::min<int>(r.dx, 0x7FFF);
        }
        break;
    default: break;  // 09h (graphics cursor), 0Ch (event handler): nothing to keep
    }
}

void pc_mouse_set_installed(bool installed) { g.installed = installed; }

void pc_mouse_report(int x, int y, uint8_t buttons)
{
    int old_x = g.x, old_y = g.y;
    g.x = x;
    g.y = y;
    clamp_position();
    constexpr int kMotionLimit = 1 << 20;  // far beyond any 16-bit answer
    g.motion_x = std::clamp(g.motion_x + g.x - old_x, -kMotionLimit, kMotionLimit);
    g.motion_y = std::clamp(g.motion_y + g.y - old_y, -kMotionLimit, kMotionLimit);
    for (int b = 0; b < kButtons; ++b) {
        bool was = g.buttons & (1 << b), now = buttons & (1 << b);
        Counter* c = nullptr;
        if (now && !was)
            c = &g.press[b];
        else if (was && !now)
            c = &g.release[b];
        if (c) {
            if (c->count < 0xFFFF)
                ++c->count;
            c->x = g.x;
            c->y = g.y;
        }
    }
    g.buttons = buttons & 0x07;
}

void pc_mouse_wheel(int x, int y, int steps_down, int steps_right)
{
    pc_mouse_report(x, y, g.buttons);
    // A storm of turns between two reads adds up; the sum stays a 16-bit answer.
    constexpr int kWheelLimit = 0x7FFF;
    g.wheel_down = std::clamp(g.wheel_down + steps_down, -kWheelLimit, kWheelLimit);
    g.wheel_right = std::clamp(g.wheel_right + steps_right, -kWheelLimit, kWheelLimit);
    g.wheel_x = g.x;
    g.wheel_y = g.y;
}

int pc_mouse_visible_level() { return g.visible; }

bool pc_mouse_press_unread()
{
    for (const Counter& c : g.press)
        if (c.count != 0)
            return true;
    return false;
}

bool pc_mouse_wheel_unread() { return g.wheel_down != 0 || g.wheel_right != 0; }

void pc_mouse_reset_state()
{
    g = Driver{};
    driver_reset();
}
