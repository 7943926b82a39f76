// pc_dos.cpp - DOS services of the virtual PC: INT 21h, the interrupt vector
// table, the environment and the command interpreter.
#include "pc/pc_dos.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pc/pc.h"
#include "pc/pc_internal.h"
#include "pc/pc_keyboard.h"
#include "pc/pc_terminal.h"

extern char** environ;

static PcIsr pc_vectors[256];
static uint8_t pc_break_flag;
static PcDosError pc_last_error;
uint8_t* pc_desqview_shadow;  // non-null: a DESQview that answers, with this shadow buffer

void pc_dos_reset()
{
    for (auto& v : pc_vectors) v = nullptr;
    pc_break_flag = 0;  // DOS starts with BREAK=OFF
    pc_last_error = PcDosError{};
    pc_desqview_shadow = nullptr;
}

void pc_dos_set_desqview(uint8_t* shadow) { pc_desqview_shadow = shadow; }

PcIsr pc_vector_get(uint8_t n) { return pc_vectors[n]; }
void pc_vector_set(uint8_t n, PcIsr handler) { pc_vectors[n] = handler; }

void pc_interrupt(uint8_t n)
{
    if (PcIsr isr = pc_vectors[n])
        isr();
}

uint8_t pc_dos_break_flag() { return pc_break_flag; }

void pc_dos_set_extended_error(const PcDosError& error) { pc_last_error = error; }

void pc_int21(PcRegs& r)
{
    const uint8_t ah = pc_hi(r.ax);
    const uint8_t al = pc_lo(r.ax);
    switch (ah) {
    case 0x0B: pc_set_lo(r.ax, pc_kbd_waiting() ? 0xFF : 0x00); break;
    case 0x25: pc_vectors[al] = r.isr; break;
    case 0x35: r.isr = pc_vectors[al]; break;
    case 0x2B:
        // Set date. The DESQview check (CX="DE", DX="SQ") lands here too; with
        // no DESQview DOS rejects the date: AL = FFh. DESQview answers with its
        // version in BX and AL = 0.
        if (al == 0x01 && r.cx == 0x4445 && r.dx == 0x5351 && pc_desqview_shadow) {
            pc_set_lo(r.ax, 0x00);
            r.bx = 0x0200;
        } else {
            pc_set_lo(r.ax, 0xFF);
        }
        break;
    case 0x33:
        if (al == 0x00)
            pc_set_lo(r.dx, pc_break_flag);
        else if (al == 0x01)
            pc_break_flag = pc_lo(r.dx) ? 1 : 0;
        break;
    case 0x59:
        r.ax = pc_last_error.code;
        r.bx = pc_word(pc_last_error.error_class, pc_last_error.action);
        pc_set_hi(r.cx, pc_last_error.locus);
        break;
    default: break;
    }
}

const char* pc_dos_getenv(const char* name) { return name ? std::getenv(name) : nullptr; }

static const char* nonempty_env(const char* name)
{
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// An interactive shell with job control moves the terminal to its own process
// group; should it not hand it back on leaving, our reads would stop us.
static void reclaim_terminal()
{
    if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == getpgrp())
        return;
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &old, nullptr);
}

// Runs argv on the terminal and waits for it. The caller's SIGINT/SIGQUIT are
// ignored meanwhile (Ctrl-C on the terminal is for the child, as system() does);
// the child gets the default actions back.
static int run_child(char* const argv[])
{
    pc_present();
    PcTerminal* term = pc_terminal();
    if (term)
        term->suspend();

    struct sigaction ignore {
    }, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int result = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, &attr, argv, environ) == 0 && pid > 0) {
        int status = 0;
        pid_t w;
        do w = waitpid(pid, &status, 0);
        while (w < 0 && errno == EINTR);
        if (w == pid) {
            if (WIFEXITED(status))
                result = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                result = 128 + WTERMSIG(status);
        }
    }
    posix_spawnattr_destroy(&attr);
    reclaim_terminal();
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);

    if (term)
        term->resume();
    return result;
}

int pc_dos_run_command(const std::string& line)
{
    const char* interpreter = nonempty_env("COMSPEC");
    std::string prog = interpreter ? interpreter : "/bin/sh";
    std::string flag = "-c";
    std::string text = line;
    char* argv[] = {prog.data(), flag.data(), text.data(), nullptr};
    return run_child(argv);
}

int pc_dos_run_shell()
{
    const char* interpreter = nonempty_env("COMSPEC");
    if (!interpreter)
        interpreter = nonempty_env("SHELL");
    std::string prog = interpreter ? interpreter : "/bin/sh";
    char* argv[] = {prog.data(), nullptr};
    return run_child(argv);
}
