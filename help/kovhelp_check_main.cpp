// kovhelp_check_main.cpp - kovhelp-check FILE...: checks help files as the
// viewer loads them and prints every finding as FILE:LINE: message.
#include <cstdio>
#include <string>
#include <vector>

#include "help/help_check.h"
#include "help/help_doc.h"
#include "pc/pc.h"

int main(int argc, char** argv)
{
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs(
            "usage: kovhelp-check FILE...\n"
            "Checks help files as kovhelp loads them (names relative to the current directory,\n"
            "then in $KOVHELP) and prints each finding as FILE:LINE: message. Exit status 1\n"
            "when any error was found, 2 on a usage error, else 0. Nothing in the files runs.\n",
            argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // The loader runs on the virtual PC; here it has no screen and its own clock.
    PcOptions options;
    options.backend = PcBackend::Headless;
    options.clock = PcClockKind::Manual;
    std::string why;
    if (pc_start(options, &why) != 0) {
        std::fprintf(stderr, "kovhelp-check: %s\n", why.c_str());
        return 2;
    }
    hlp_reset();
    int errors = 0;
    for (int i = 1; i < argc; i++) {
        std::vector<HlpFinding> findings;
        errors += hlp_check_file(argv[i], &findings);
        for (const HlpFinding& f : findings) std::printf("%s\n", hlp_finding_text(f).c_str());
    }
    pc_stop();
    std::fflush(stdout);
    return errors > 0 ? 1 : 0;
}
