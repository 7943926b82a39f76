// dbbuild_check_fuzz.cpp: libFuzzer target for the database check over
// damaged databases. The input holds the table and the index: a 32-bit
// little-endian length gives the table, the rest is the index. The check
// must answer DBB_OK or DBB_ERR_DATABASE; the sanitizers report the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dbbuild/dbbuild.h"
#include "testing/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = fuzz_scratch_dir("dbbuild_check_fuzz");
    if (size < 4)
        return 0;
    size_t tlen = size_t(data[0]) | (size_t(data[1]) << 8) | (size_t(data[2]) << 16) | (size_t(data[3]) << 24);
    data += 4;
    size -= 4;
    if (tlen > size)
        tlen = size;
    fuzz_put(dbb_join(dir, LKP_DATA_FILE), data, tlen);
    fuzz_put(dbb_join(dir, LKP_INDEX_FILE), data + tlen, size - tlen);
    dbb_diag d;
    std::string summary;
    int rc = dbb_check(dir, d, summary);
    if (rc != DBB_OK && rc != DBB_ERR_DATABASE)
        std::abort();
    return 0;
}
