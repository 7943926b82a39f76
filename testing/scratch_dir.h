// scratch_dir.h - a private directory for a test's files, removed with all
// it holds when the test is done, and whole-file reads and writes.
//
//   ScratchDir dir("lookup_test");
//   ASSERT_TRUE(dir.ok());
//   write_file(dir / "input.csv", "CALL,...\n");
//
// The directory is made under the system's temporary directory (TMPDIR when
// set, else /tmp) with a unique name, and removed through std::filesystem:
// no shell ever sees a path.
#pragma once
#include <string>
#include <string_view>

class ScratchDir {
public:
    // Makes NAME_XXXXXX. When that fails, ok() is false and path is empty.
    explicit ScratchDir(const std::string& name = "kov_test");
    // Removes the directory and everything in it, folders the test made
    // read-only included; links are removed, never followed.
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path.empty(); }
    // The path of a name inside the directory (which need not exist).
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }

    std::string path;  // absolute; empty when the directory could not be made
};

// Writes bytes to path, replacing what was there. False when the file could
// not be written completely.
bool write_file(const std::string& path, std::string_view bytes);
// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);
