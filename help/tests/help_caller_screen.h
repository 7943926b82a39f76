// help_caller_screen.h - the calling program's screen for kovhelp's tests: a
// 25x80 snapshot in the /dev/vcsa layout with the cursor on the blank before
// the word PRINT on row 3 (column 10).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Writes the snapshot to a file of the test's temporary folder whose name
// starts with stem; its path, or "" when it could not be written.
inline std::string write_caller_screen(const std::string& stem) {
    std::string path = ::testing::TempDir() + stem + "_" + std::to_string(::getpid()) + ".bin";
    std::string data = {25, 80, 10, 3};
    for (int row = 0; row < 25; row++) {
        std::string line = row == 3 ? "C:\\> edit  PRINT statement" : "caller row " + std::to_string(row);
        line.resize(80, ' ');
        for (char ch : line) {
            data += ch;
            data += '\x07';
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return "";
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (std::fclose(f) != 0 || !written) return "";
    return path;
}
