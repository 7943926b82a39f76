// dbbuild_test_util.h: small helpers for the builder's tests: a scratch
// directory removed afterwards, file writing and reading, running a command.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dbbuild/dbbuild.h"

struct ScratchDir {
    std::string path;
    ScratchDir() {
        char tmpl[] = "/tmp/dbbuild_test.XXXXXX";
        const char* p = mkdtemp(tmpl);
        path = p ? p : "";
    }
    ~ScratchDir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void write_text(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline std::string read_all(const std::string& path) {
    std::string out, err;
    dbb_read_file(path, out, err);
    return out;
}

// Names in a directory (without . and ..), sorted.
inline std::vector<std::string> dir_names(const std::string& dir) {
    std::vector<std::string> v;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") v.push_back(n);
        }
        closedir(d);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Runs a shell command; returns its exit status (-1 when it did not exit) and
// its standard output in out.
inline int run_cmd(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

inline bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline const char* CSV_HEADER =
    "CALL,LASTNAME,SUFFIX,FIRSTNAME,INITIAL,EXPDATE,BIRDATE,ADDR1,ADDR2,CITY,STATE,ZIP,LCLASS,OLDCALL,DELETED\n";

// Builds a database in dir from CSV text; returns the builder's result.
inline int build_from_csv(const std::string& dir, const std::string& csv, dbb_diag& d, bool append = false) {
    std::string path = dir + "/input.csv";
    write_text(path, csv);
    dbb_input in;
    int rc = dbb_read_csv(path, in, d);
    if (rc != DBB_OK) return rc;
    return append ? dbb_append(dir, in, d) : dbb_build(dir, in, d);
}

// n distinct realistic callsigns, in no particular order.
inline std::vector<std::string> make_calls(size_t n, unsigned seed = 1) {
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
        if (!dup) v.push_back(c);
    }
    return v;
}

inline std::string csv_of(const std::vector<std::string>& calls) {
    std::string s = CSV_HEADER;
    for (const auto& c : calls) s += c + ",NAME" + c + ",,FIRST,,,,1 MAIN ST,,TOWN,OH,45000,E,,\n";
    return s;
}
