// nlist_undump_fuzz.cpp: libFuzzer target for the dump reader. The input is
// the dump file. A file that loads is walked node by node and dumped again:
// the new file must be the loaded part of the input, byte for byte. Every
// refusal must be one of the documented codes and leave no list behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "nlist/nlist.h"
#include "testing/fuzz_files.h"

namespace {

std::string g_in, g_out;

std::vector<uint8_t> get(const std::string& path)
{
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        std::abort();
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_in.empty()) {
        g_in = fuzz_scratch_dir("nlist_undump_fuzz") + "/in.dmp";
        g_out = fuzz_scratch_dir("nlist_undump_fuzz") + "/out.dmp";
    }
    lReset();
    fuzz_put(g_in, data, size);
    int id = lUndump(g_in.c_str());
    if (id < 0) {
        if (id != L_ERR_FILE && id != -1 && id != -2 && id != -17)
            std::abort();
        lReset();
        return 0;
    }
    int16_t sd = 0, cc = 0, n = 0;
    if (lInfo(static_cast<int16_t>(id), &sd, &cc, &n) != 0)
        std::abort();
    size_t consumed = 6;
    for (int16_t i = 1; i <= n; i++) {
        int16_t nsize = -1, flag = 0;
        if (lInfoIndxNode(static_cast<int16_t>(id), i, &nsize, &flag) != 0 || nsize < 0)
            std::abort();
        std::vector<uint8_t> buf(static_cast<size_t>(nsize) + 1);
        int pos = lGetIndxNode(static_cast<int16_t>(id), i, buf.data(), nsize);
        if (pos < 0)
            std::abort();
        if (consumed + 4 + static_cast<size_t>(nsize) > size)
            std::abort();
        if (std::memcmp(buf.data(), data + consumed + 4, static_cast<size_t>(nsize)) != 0)
            std::abort();
        consumed += 4 + static_cast<size_t>(nsize);
    }
    unlink(g_out.c_str());
    if (lDump(static_cast<int16_t>(id), g_out.c_str()) != 0)
        std::abort();
    std::vector<uint8_t> back = get(g_out);
    unlink(g_out.c_str());
    if (back.size() != consumed || std::memcmp(back.data(), data, consumed) != 0)
        std::abort();
    lReset();
    return 0;
}
