// help_caller_screen.h - the calling program's screen for kovhelp's tests: a
// 25x80 snapshot in the /dev/vcsa layout with the cursor on the blank before
// the word PRINT on row 3 (column 10).
#pragma once
#include <string>

#include "testing/scratch_dir.h"

// Writes the snapshot into dir; its path, or "" when it could not be written.
inline std::string write_caller_screen(const ScratchDir& dir)
{
    std::string data = {25, 80, 10, 3};
    for (int row = 0; row < 25; row++) {
        std::string line = row == 3 ? "C:\\> edit  PRINT statement" : "caller row " + std::to_string(row);
        line.resize(80, ' ');
        for (char ch : line) {
            data += ch;
            data += '\x07';
        }
    }
    const std::string path = dir / "caller_screen.bin";
    return write_file(path, data) ? path : "";
}
