// pc_dos.h - the DOS services of the virtual PC (INT 21h) and the interrupt vectors.
//
// INT 21h functions served: 0Bh standard-input status (AL = FFh when a key word
// waits in the BIOS keyboard buffer, else 0), 25h/35h set/get vector (vector in
// PcRegs::isr), 2B01h with CX=4445h DX=5351h the DESQview check (not present:
// AL = FFh), 3300h/3301h break-check flag, 59h extended error.
//
// None of these report failure except the two that run programs (-1 when the
// program could not be started). Unknown INT 21h functions leave the registers
// as they were, as DOS does.
#pragma once
#include <cstdint>
#include <string>

#include "pc/pc_regs.h"

void pc_int21(PcRegs& r);

// The interrupt vector table (08h, 1Bh, 23h, 24h are used). Unset vectors are null.
PcIsr pc_vector_get(uint8_t n);
void pc_vector_set(uint8_t n, PcIsr handler);
// Calls vector n as the CPU would on INT n (nothing when it is null).
void pc_interrupt(uint8_t n);

uint8_t pc_dos_break_flag();

// Makes a DESQview answer the installation check and hand out `shadow` as the
// task's text buffer (INT 10h AH=FEh); null (the start value) = not present.
// For tests of the multitasker path.
void pc_dos_set_desqview(uint8_t* shadow);

// The extended error INT 21h AH=59h answers (AX code, BH class, BL suggested
// action, CH locus). The file layer records it after a failed DOS call.
struct PcDosError {
    uint16_t code = 0;
    uint8_t error_class = 0;
    uint8_t action = 0;
    uint8_t locus = 0;
};
void pc_dos_set_extended_error(const PcDosError& error);

// The environment ("KOVHELP", "COMSPEC", ...): the process environment.
// Null for a variable that is not set, and for a null name.
const char* pc_dos_getenv(const char* name);

// Runs one command line with the command interpreter (COMSPEC, else /bin/sh,
// as INTERPRETER -c LINE), the terminal suspended meanwhile. Returns the
// interpreter's exit status (128 + signal when a signal ended it), or -1 when
// it could not be started. Ctrl-C meanwhile reaches the command, not us.
int pc_dos_run_command(const std::string& line);
// Starts an interactive command interpreter (COMSPEC, else $SHELL, else /bin/sh)
// and waits until the user leaves it. Returns as pc_dos_run_command.
int pc_dos_run_shell();
