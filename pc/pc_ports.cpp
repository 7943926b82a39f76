// pc_ports.cpp - routes port accesses to the module that owns the port.
#include "pc/pc_ports.h"

#include "pc/pc_internal.h"

// Ports 3C0h-3DFh belong to the VGA; every other port goes to the timer module.
static bool is_vga_port(uint16_t port) { return port >= 0x3C0 && port <= 0x3DF; }

void pc_out(uint16_t port, uint8_t value)
{
    if (is_vga_port(port))
        pc_vga_port_out(port, value);
    else
        pc_timer_port_out(port, value);
}

void pc_outw(uint16_t port, uint16_t value)
{
    // Each byte is routed on its own, low byte first: pc_outw(3CEh, 0508h) writes 08h to 3CEh,
    // then 05h to 3CFh.
    pc_out(port, static_cast<uint8_t>(value & 0xFF));
    pc_out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t pc_in(uint16_t port) { return is_vga_port(port) ? pc_vga_port_in(port) : pc_timer_port_in(port); }
