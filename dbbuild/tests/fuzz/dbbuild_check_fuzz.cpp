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

namespace {

std::string g_dir;

void put(const std::string& path, const uint8_t* p, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (n > 0 && std::fwrite(p, 1, n, f) != n) std::abort();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_dir.empty()) {
        char tmpl[] = "/tmp/dbbuild_check_fuzz_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        g_dir = tmpl;
    }
    if (size < 4) return 0;
    size_t tlen = size_t(data[0]) | (size_t(data[1]) << 8) | (size_t(data[2]) << 16) |
                  (size_t(data[3]) << 24);
    data += 4;
    size -= 4;
    if (tlen > size) tlen = size;
    put(dbb_join(g_dir, LKP_DATA_FILE), data, tlen);
    put(dbb_join(g_dir, LKP_INDEX_FILE), data + tlen, size - tlen);
    dbb_diag d;
    std::string summary;
    int rc = dbb_check(g_dir, d, summary);
    if (rc != DBB_OK && rc != DBB_ERR_DATABASE) std::abort();
    return 0;
}
