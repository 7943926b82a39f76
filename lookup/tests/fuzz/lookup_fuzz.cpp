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
#include "testing/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = fuzz_scratch_dir("lookup_fuzz");
    if (size < 2)
        return 0;
    size_t ilen = size_t(data[0]) | (size_t(data[1]) << 8);
    data += 2;
    size -= 2;
    if (ilen > size)
        ilen = size;
    fuzz_put(dir + "/tavlin_c.idx", data, ilen);
    fuzz_put(dir + "/callsign.dat", data + ilen, size - ilen);

    lookup::lookup_reset();
    for (const char* call : {"W1AW", "K1ABCDE", "A", "ZZ9ZZZ"}) {
        char msg[256];
        s_calldat d;
        int r = lookup::lkp_lookup(dir.c_str(), call, &d, msg);
        if (r < lookup::LKP_MSG_NONE || r >= lookup::LKP_MSG_COUNT)
            std::abort();
    }
    return 0;
}
