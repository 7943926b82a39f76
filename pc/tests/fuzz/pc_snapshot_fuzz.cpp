// pc_snapshot_fuzz.cpp: libFuzzer target for the caller's screen snapshot.
// The first byte picks the screen (25, 43 or 50 rows); the rest is the
// snapshot file, which the virtual PC reads at start-up and then presents.
// The in-memory reader gets the same bytes for a few other screen sizes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "pc/pc.h"
#include "pc/pc_snapshot.h"
#include "testing/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz_scratch_dir("pc_snapshot_fuzz") + "/snapshot";
    if (size < 1)
        return 0;
    static const int kRows[] = {25, 43, 50};
    int rows = kRows[data[0] % 3];
    fuzz_put(path, data + 1, size - 1);

    PcOptions o;
    o.backend = PcBackend::Headless;
    o.clock = PcClockKind::Manual;
    o.headless_rows = rows;
    o.snapshot = path.c_str();
    std::string why;
    if (pc_start(o, &why) != 0)
        std::abort();
    pc_present();
    for (int r : {1, 2, 25, 255, 256})
        for (int c : {1, 80, 132, 255, 256}) pc_snapshot_apply(data + 1, size - 1, r, c);
    pc_snapshot_apply(data + 1, size - 1, -1, 80);
    pc_stop();
    return 0;
}
