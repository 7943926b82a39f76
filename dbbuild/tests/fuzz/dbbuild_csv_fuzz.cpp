// dbbuild_csv_fuzz.cpp: libFuzzer target for the CSV reader. The input is the
// CSV file. Rows that read build a database (in /dev/shm when it exists, so
// the flushes cost little), which must then check clean; appending the same
// file again must add nothing, since every callsign is already there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dbbuild/dbbuild.h"
#include "testing/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = fuzz_scratch_dir("dbbuild_csv_fuzz");
    dbb_io_reset();
    const std::string csv = dir + "/in.csv";
    fuzz_put(csv, data, size);
    unlink(dbb_join(dir, LKP_DATA_FILE).c_str());
    unlink(dbb_join(dir, LKP_INDEX_FILE).c_str());

    dbb_input in;
    dbb_diag d;
    int rc = dbb_read_csv(csv, in, d);
    if (rc > 0)
        std::abort();
    if (rc != DBB_OK || in.records.empty())
        return 0;
    for (const dbb_record& r : in.records) {
        std::string call = dbb_get_field(r, DBB_F_CALL);
        std::string norm, err;
        if (dbb_norm_call(call, 7, norm, err) != 0 || norm != call)
            std::abort();
    }
    rc = dbb_build(dir, in, d);
    if (rc == DBB_ERR_FULL)
        return 0;
    if (rc != DBB_OK)
        std::abort();
    std::string summary;
    dbb_diag cd;
    if (dbb_check(dir, cd, summary) != DBB_OK || !cd.messages.empty()) {
        for (const std::string& m : cd.messages) std::fprintf(stderr, "%s\n", m.c_str());
        std::abort();
    }
    dbb_diag ad;
    dbb_append_result res;
    res.written = 99;
    rc = dbb_append(dir, in, ad, &res);
    if (rc != DBB_OK && rc != DBB_ERR_EMPTY)
        std::abort();
    if (rc == DBB_OK && res.written != 0)
        std::abort();
    return 0;
}
