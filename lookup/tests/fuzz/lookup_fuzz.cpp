// lookup_fuzz.cpp: libFuzzer target for the index and data readers. The
// input is split into an index file and a data file (the first two bytes
// give the index length, little-endian); a few callsigns are looked up in
// them. Any outcome is a message of the table; the sanitizers report the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"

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
        char tmpl[] = "/tmp/lookup_fuzz_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        g_dir = tmpl;
    }
    if (size < 2) return 0;
    size_t ilen = size_t(data[0]) | (size_t(data[1]) << 8);
    data += 2;
    size -= 2;
    if (ilen > size) ilen = size;
    put(g_dir + "/tavlin_c.idx", data, ilen);
    put(g_dir + "/callsign.dat", data + ilen, size - ilen);

    lookup::lookup_reset();
    for (const char* call : {"W1AW", "K1ABCDE", "A", "ZZ9ZZZ"}) {
        char msg[256];
        s_calldat d;
        int r = lookup::lkp_lookup(g_dir.c_str(), call, &d, msg);
        if (r < lookup::LKP_MSG_NONE || r >= lookup::LKP_MSG_COUNT) std::abort();
    }
    return 0;
}
