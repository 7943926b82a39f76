// dbbuild_fcc_fuzz.cpp: libFuzzer target for the licence-data reader. The
// input holds the three files EN.dat, AM.dat and HD.dat: two 16-bit
// little-endian lengths give the first two, the rest is the third. Every
// record read must carry a valid callsign and fields without control
// characters (text is in code page 437, so bytes 80h to FFh are letters).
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
    const std::string& dir = fuzz_scratch_dir("dbbuild_fcc_fuzz");
    if (size < 5)
        return 0;
    const bool all_status = data[0] & 1;
    size_t len[3];
    len[0] = size_t(data[1]) | (size_t(data[2]) << 8);
    len[1] = size_t(data[3]) | (size_t(data[4]) << 8);
    data += 5;
    size -= 5;
    if (len[0] > size)
        len[0] = size;
    if (len[1] > size - len[0])
        len[1] = size - len[0];
    len[2] = size - len[0] - len[1];
    const char* names[3] = {"EN.dat", "AM.dat", "HD.dat"};
    for (int i = 0; i < 3; i++) {
        fuzz_put(dir + "/" + names[i], data, len[i]);
        data += len[i];
    }
    dbb_input in;
    dbb_diag d;
    int rc = dbb_read_fcc(dir, all_status, in, d);
    if (rc > 0)
        std::abort();
    for (const dbb_record& r : in.records) {
        std::string call = dbb_get_field(r, DBB_F_CALL);
        std::string norm, err;
        if (dbb_norm_call(call, 7, norm, err) != 0 || norm != call)
            std::abort();
        for (int f = 0; f < DBB_NFIELDS; f++)
            if (dbb_has_control(dbb_get_field(r, f)))
                std::abort();
    }
    return 0;
}
