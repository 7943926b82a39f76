// help_check_fuzz.cpp: libFuzzer target for the checker for help authors: a
// help file of any bytes checked as kovhelp-check checks it (the loader and
// its line watch, the command walk of every line, the keyword targets in this
// file and in the files they name), with the findings formatted.
// The file is written group-writable, so nothing in it could run; a DELAY in
// it is renamed before it is written, so that no time passes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "help/help_check.h"
#include "help/help_doc.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"
#include "testing/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = fuzz_scratch_dir("help_check_fuzz");
    static const bool entered = chdir(dir.c_str()) == 0;
    if (!entered)
        std::abort();
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i + 5 <= text.size(); i++)
        if (strncasecmp(text.data() + i, "DELAY", 5) == 0)
            text[i + 4] = 'X';
    fuzz_put(dir + "/FUZZ.HLP", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    chmod((dir + "/FUZZ.HLP").c_str(), 0666);

    if (pc_test_start(25) != 0)
        std::abort();
    hlp_reset();
    std::vector<HlpFinding> findings;
    const int errors = hlp_check_file("FUZZ.HLP", &findings);
    int counted = 0;
    for (const HlpFinding& f : findings) {
        counted += f.error;
        if (f.line < 0 || hlp_finding_text(f).find("FUZZ.HLP") != 0)
            std::abort();
    }
    if (counted != errors)
        std::abort();
    pc_stop();
    return 0;
}
