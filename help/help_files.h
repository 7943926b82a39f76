// help_files.h - the help layer's access to files: finding a help or font
// file by name, opening it for reading, reading and closing it, and whether
// the file may run the commands written in it.
#pragma once
#include <cstddef>
#include <string>

// Stores in *found the path under which name exists in directory dir (empty
// dir: the current directory; a dir ending in "/" gets no second one): name
// as written, else the first entry of that directory whose name matches it
// regardless of case. Returns 1, or 0 when there is no such file.
int hlp_find_file(const std::string& dir, const std::string& name, std::string* found);

// Opens an existing regular file for reading. Handle >= 0, or -1.
int hlp_file_open(const std::string& path);
// Reads up to n bytes; the number read (0 at the end), or -1 on an error.
long hlp_file_read(int handle, void* buffer, size_t n);
void hlp_file_close(int handle);

// 1 when the open file is owned by the user running the program or by root
// and neither its group nor others may write it; else 0.
int hlp_file_commands_allowed(int handle);
