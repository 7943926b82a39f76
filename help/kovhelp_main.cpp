// kovhelp_main.cpp - the help viewer program: kovhelp's flow (help_run.h) on
// the real terminal, with the caller's screen from KOVHELP_SCREEN.
#include <cstdlib>

#include "help/help_run.h"

int main(int argc, char** argv)
{
    PcOptions pc;  // the real terminal and clock
    pc.snapshot = std::getenv("KOVHELP_SCREEN");
    return hlp_run(argc, argv, pc);
}
