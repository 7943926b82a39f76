// dbbuild_show_fuzz.cpp: libFuzzer target for the result-file printer. The
// input is the result file; only a 256-byte one is printed, and only as
// lines of text without control characters (UTF-8: code page 437's letters
// and signs are multi-byte there), whatever bytes the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dbbuild/dbbuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string out;
    int rc = dbb_show(data, size, out);
    if (size != LKP_RESULT_SIZE && rc != -1)
        std::abort();
    if (size == LKP_RESULT_SIZE && rc != 0)
        std::abort();
    for (char c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u != '\n' && (u < 0x20 || u == 0x7F))
            std::abort();
    }
    return 0;
}
