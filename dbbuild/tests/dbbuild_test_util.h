// dbbuild_test_util.h: small helpers for the builder's tests: writing and
// reading files, and databases built from CSV text. Scratch directories and
// the program runner are testing/'s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "dbbuild/dbbuild.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

// A program of the build, by name (tavlin, tavlin-build).
inline std::string bin(const char* name) { return std::string(KOV_BINARY_DIR) + "/bin/" + name; }

inline void write_text(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(write_file(path, text)) << path;
}

inline std::string read_all(const std::string& path)
{
    std::string out, err;
    dbb_read_file(path, out, err);
    return out;
}

// Names in a directory (without . and ..), sorted.
inline std::vector<std::string> dir_names(const std::string& dir)
{
    std::vector<std::string> v;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                v.push_back(n);
        }
        closedir(d);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Runs tavlin in dir, looking up call into dir/x.res; returns its exit status.
inline int lookup_in(const std::string& tavlin, const std::string& dir, const std::string& call)
{
    ProgramOptions in_dir;
    in_dir.cwd = dir;
    return run_program({tavlin, "-p", dir, "-f", "x.res", call}, in_dir).status;
}

inline bool file_exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline const char* CSV_HEADER =
    "CALL,LASTNAME,SUFFIX,FIRSTNAME,INITIAL,EXPDATE,BIRDATE,ADDR1,ADDR2,CITY,STATE,ZIP,LCLASS,OLDCALL,DELETED\n";

// Builds a database in dir from CSV text; returns the builder's result.
inline int build_from_csv(const std::string& dir, const std::string& csv, dbb_diag& d, bool append = false)
{
    std::string path = dir + "/input.csv";
    write_text(path, csv);
    dbb_input in;
    int rc = dbb_read_csv(path, in, d);
    if (rc != DBB_OK)
        return rc;
    return append ? dbb_append(dir, in, d) : dbb_build(dir, in, d);
}

// n distinct realistic callsigns, in no particular order.
inline std::vector<std::string> make_calls(size_t n, unsigned seed = 1)
{
    std::vector<std::string> v;
    const char* pre[] = {"K", "W", "N", "KA", "KB", "WA", "AA", "KD"};
    unsigned x = seed * 2654435761u + 12345u;
    for (size_t i = 0; v.size() < n; ++i) {
        x = x * 1103515245u + 12345u;
        std::string c = pre[(x >> 8) % 8];
        c += static_cast<char>('0' + (x >> 12) % 10);
        size_t len = 1 + (x >> 16) % 3;
        unsigned y = static_cast<unsigned>(i) * 7919u + seed;
        for (size_t k = 0; k < len; ++k) {
            c += static_cast<char>('A' + y % 26);
            y /= 26;
        }
        bool dup = false;
        for (const auto& s : v) dup = dup || s == c;
        if (!dup)
            v.push_back(c);
    }
    return v;
}

inline std::string csv_of(const std::vector<std::string>& calls)
{
    std::string s = CSV_HEADER;
    for (const auto& c : calls) s += c + ",NAME" + c + ",,FIRST,,,,1 MAIN ST,,TOWN,OH,45000,E,,\n";
    return s;
}
