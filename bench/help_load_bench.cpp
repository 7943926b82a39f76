// help_load_bench.cpp - times loading a help file into a document, as a view
// does (find, open, read, expand, markup, store), on the headless virtual PC.
//
//   help-bench-load FILE [RUNS]   median and fastest of RUNS loads (default 50)
//   help-bench-load FILE --once   one load; peak memory of the process before and after
//
// After the timed loads it also times a search from the top of the document
// for the text of its last line (case-insensitive, commands stepped over).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "help/help_doc.h"
#include "help/help_search.h"
#include "pc/pc.h"
#include "pc/pc_testing.h"

static long peak_kib()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// CPU time of this process in milliseconds: on a busy machine the wall
// clock also counts the time other programs had the processor.
static double cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// One load; false when the file could not be loaded.
static bool load_once(HelpDoc* doc, const char* file, int16_t* lines, int16_t* keywords)
{
    hlp_init_document(doc, file, "");
    const int handle = hlp_open_document(doc);
    if (handle < 0)
        return false;
    int16_t widest = 0;
    if (hlp_load_document(doc, handle, 21, &widest) != 1)
        return false;
    *lines = doc->line_count;
    *keywords = doc->keyword_count;
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: help-bench-load FILE [RUNS | --once]\n");
        return 2;
    }
    if (pc_test_start(25) != 0)
        return 1;
    HelpDoc doc;
    int16_t lines = 0, keywords = 0;

    if (argc > 2 && std::strcmp(argv[2], "--once") == 0) {
        const long before = peak_kib();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu_ms();
        if (!load_once(&doc, argv[1], &lines, &keywords))
            return 1;
        const double cpu = cpu_ms() - c0;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("lines %d keywords %d first_load_ms %.2f cpu_ms %.2f peak_kib_before %ld peak_kib_after %ld\n",
                    lines, keywords, wall, cpu, before, peak_kib());
        hlp_free_document(&doc);
        pc_stop();
        return 0;
    }

    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    std::vector<double> load_ms, load_cpu_ms, free_ms;
    for (int i = 0; i < runs; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu_ms();
        if (!load_once(&doc, argv[1], &lines, &keywords))
            return 1;
        load_cpu_ms.push_back(cpu_ms() - c0);
        const auto t1 = std::chrono::steady_clock::now();
        hlp_free_document(&doc);
        const auto t2 = std::chrono::steady_clock::now();
        load_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        free_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    // Search from line 0 for the last line's first word, as Repeat does.
    if (!load_once(&doc, argv[1], &lines, &keywords))
        return 1;
    std::string last = doc.lines[doc.line_count - 1];
    for (int16_t i = doc.line_count - 1; i >= 0 && last.empty(); i--) last = doc.lines[i];  // page fill lines are empty
    const size_t word = last.find_first_not_of(' ');
    const std::string pattern = last.substr(word, last.find(' ', word) - word);
    std::vector<double> search_ms, search_cpu_ms;
    int16_t found = HLP_NOT_FOUND;
    for (int i = 0; i < runs; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu_ms();
        int16_t col = 0;
        found = hlp_search_lines(pattern.c_str(), 0, &col, doc.lines, doc.line_count, HLP_SEARCH_FORWARD,
                                 HLP_CASE_INSENSITIVE);
        search_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        search_cpu_ms.push_back(cpu_ms() - c0);
    }
    hlp_free_document(&doc);
    std::sort(search_ms.begin(), search_ms.end());
    std::sort(search_cpu_ms.begin(), search_cpu_ms.end());
    std::printf("search \"%s\" found on line %d: search_ms median %.2f fastest %.2f cpu_ms median %.2f\n",
                pattern.c_str(), found, search_ms[search_ms.size() / 2], search_ms[0],
                search_cpu_ms[search_cpu_ms.size() / 2]);

    std::sort(load_ms.begin(), load_ms.end());
    std::sort(free_ms.begin(), free_ms.end());
    std::sort(load_cpu_ms.begin(), load_cpu_ms.end());
    std::printf(
        "lines %d keywords %d runs %d load_ms median %.2f fastest %.2f cpu_ms median %.2f "
        "free_ms median %.2f\n",
        lines, keywords, runs, load_ms[load_ms.size() / 2], load_ms[0], load_cpu_ms[load_cpu_ms.size() / 2],
        free_ms[free_ms.size() / 2]);
    pc_stop();
    return 0;
}
