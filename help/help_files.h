// help_files.h - finding a help file by name in a directory, and whether an
// open help file may run the commands written in it.
#pragma once
#include <string>

// Stores in *found the path under which name exists in directory dir (empty
// dir: name as it stands, relative to the current directory; a dir ending in
// "/" gets no second one): name as written, else the entry of that
// directory whose name matches it regardless of case. Returns 1, or 0 when
// there is no such file (*found unchanged).
int hlp_find_file(const std::string& dir, const std::string& name, std::string* found);

// Where a help file named in the viewer is looked for, in this order (each
// with hlp_find_file): as named, relative to the current directory; the
// directory named by "KOVHELP" when it is set; and for a bare name (no "/"),
// the places kovhelp's own manual is installed: beside the running program,
// <program's directory>/../share/kovhelp (an installed tree moved as a
// whole) and the data directory the build was configured with. Returns 1
// with the path in *found, or 0 when none has it (*found unchanged).
int hlp_locate_file(const std::string& name, std::string* found);

// kovhelp's own manual: its first page, and whether a file name (any
// directory, any case) is one of the manual's pages.
constexpr const char* HLP_MANUAL_FILE = "XW_HELP0.HLP";
int hlp_is_manual_file(const char* file_name);

// 1 when the open file is owned by the user running the program or by root
// and neither its group nor others may write it; else 0.
int hlp_file_commands_allowed(int handle);
