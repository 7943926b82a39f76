// help_command.cpp - running a help file's command lines through the
// command interpreter, and the repaint request that follows.
#include "help/help_doc.h"
#include "help/help_markup.h"
#include "pc/pc_dos.h"

uint16_t repaint_pending;

int hlp_run_command(const HelpDoc* doc, const char* line)
{
    if (!doc || !doc->commands_allowed || !line)
        return 0;
    const int status = pc_dos_run_command(line);
    repaint_pending = 1;  // the command may have drawn anywhere: even when it failed
    return status >= 0 ? 1 : 0;
}
