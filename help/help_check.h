// help_check.h - the checker for help authors (kovhelp-check): reads a help
// file exactly as the viewer loads it and reports what would go wrong or
// surprise when it is viewed.
#pragma once
#include <string>
#include <vector>

// One finding, to be printed as  FILE:LINE: SEVERITY: message  (line 0: the
// file as a whole, printed as FILE: SEVERITY: message).
struct HlpFinding {
    std::string file;
    int line;
    bool error;  // false: a note (what runs, which reading was used)
    std::string message;
};

// Findings of the markup commands of one line as read from the file (before
// tabs are expanded): unknown command names, a missing "(", a missing
// delimiter or closing ")" and a missing ";", colour names the COLOR
// commands do not know, and a note for every DOS command and command keyword. Appends to *out with file and line as
// given.
void hlp_check_commands(const std::string& file, int line, const char* text, std::vector<HlpFinding>* out);

// Checks the help file name, found and loaded as the viewer finds and loads
// it (relative to the current directory, then in "KOVHELP", names in any
// case), with nothing run: its DOS commands and command keywords are only
// reported. Other help files its keywords name are loaded the same way to
// look for their targets. Appends the findings in line order to *out and
// returns the number of errors among them (a file that cannot be opened is
// one). Needs a started virtual PC (the loader's markup runs on it); a DELAY
// in the file waits on its clock.
int hlp_check_file(const std::string& name, std::vector<HlpFinding>* out);

// The finding as one line of the checker's output, without a line end.
std::string hlp_finding_text(const HlpFinding& finding);
