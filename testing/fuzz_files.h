// fuzz_files.h - scratch files for the libFuzzer targets. Header only, so a
// fuzz target of any layer can include it without linking anything more.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A directory of this fuzzing process's own. KOV_FUZZ_SCRATCH names one
// when set (scripts/fuzz-run.sh makes it and removes it afterwards); else one
// is made on first use in /dev/shm when there is one (the targets write files
// for every input), named after the target. Paths in it stay short: the help
// viewer keeps only 40 characters of a file name.
inline const std::string& fuzz_scratch_dir(const char* name)
{
    static std::string dir;
    if (dir.empty()) {
        const char* given = std::getenv("KOV_FUZZ_SCRATCH");
        if (given != nullptr && given[0] != '\0') {
            dir = given;
            return dir;
        }
        struct stat st;
        std::string tmpl = std::string(stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp") + "/" + name + "_XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        dir = tmpl;
    }
    return dir;
}

// Writes n bytes to path. A file that cannot be written is a fault of the
// fuzzing set-up, not of the code under test: the run stops.
inline void fuzz_put(const std::string& path, const uint8_t* p, size_t n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (n > 0 && std::fwrite(p, 1, n, f) != n)
        std::abort();
    std::fclose(f);
}
