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

// 1 when the open file is owned by the user running the program or by root
// and neither its group nor others may write it; else 0.
int hlp_file_commands_allowed(int handle);
