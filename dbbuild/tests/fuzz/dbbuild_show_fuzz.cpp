// dbbuild_show_fuzz.cpp: libFuzzer target for the result-file printer. The
// input is the result file; only a 256-byte one is printed, and only as
// printable text in lines, whatever bytes the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dbbuild/dbbuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out;
    int rc = dbb_show(data, size, out);
    if (size != LKP_RESULT_SIZE && rc != -1) std::abort();
    if (size == LKP_RESULT_SIZE && rc != 0) std::abort();
    for (char c : out)
        if (c != '\n' && (c < 0x20 || c > 0x7E)) std::abort();
    return 0;
}
