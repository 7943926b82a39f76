// dosfile_scratch.h: the file layer's tests see files as bytes; a scratch
// directory (testing/'s, removed with everything in it) and whole-file
// helpers in those terms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testing/scratch_dir.h"

namespace dosfile_test {

using Bytes = std::vector<uint8_t>;
using Scratch = ScratchDir;

inline void put_file(const std::string& path, const Bytes& bytes)
{
    write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline Bytes get_file(const std::string& path)
{
    std::string text = read_file(path);
    return Bytes(text.begin(), text.end());
}

}  // namespace dosfile_test
