// scratch_dir.cpp - scratch directories for tests, and whole-file helpers.
#include "testing/scratch_dir.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

// Go by the code, not the header, on failure: when mkdtemp fails, path stays empty, so ok() is
// false and the destructor removes nothing.
ScratchDir::ScratchDir(const std::string& name)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // temp_directory_path reports an error when TMPDIR names something that is not a directory;
    // /tmp is then used instead.
    if (ec)
        base = "/tmp";
    std::string pattern = (base / (name + "_XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-ended copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr)
        path = buffer.data();
}

// Gives the owner write and search rights on every folder below (a test may
// have taken them away), without following links.
static void open_up(const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    // The walk stops at the first listing error.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            open_up(it->path());
}

ScratchDir::~ScratchDir()
{
    if (path.empty())
        return;
    std::error_code ec;
    // remove_all returns uintmax_t(-1) on error, for example on a folder without write or search
    // rights; rights are restored and the removal is tried once more, and a second failure is
    // ignored so the destructor never throws.
    if (std::filesystem::remove_all(path, ec) == static_cast<std::uintmax_t>(-1) || ec) {
        open_up(path);
        std::filesystem::remove_all(path, ec);
    }
}

bool write_file(const std::string& path, std::string_view bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    // Checking after close() counts a failed final flush as a failed write.
    return !f.fail();
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
