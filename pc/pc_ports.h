// pc_ports.h - I/O ports and the interrupt flag of the virtual PC.
//
// Ports: 20h interrupt controller, 40h/42h/43h interval timer, 61h speaker gate,
// 3CEh/3CFh graphics controller. pc_cli/pc_sti stand for CLI/STI: while
// interrupts are disabled the timer thread delivers no tick (it waits).
//
// None of these can fail. A write to a port or register the PC does not have
// is ignored; a read of one answers FFh (0 among the VGA ports 3C0h-3DFh).
#pragma once
#include <cstdint>

void pc_out(uint16_t port, uint8_t value);
void pc_outw(uint16_t port, uint16_t value);  // low byte to port, high byte to port+1
uint8_t pc_in(uint16_t port);

void pc_cli();
void pc_sti();
