// bench_lookup.cpp: in-process lookups through the lookup library (open both
// files, read the chain, block search, record read, close: one whole lookup
// each time, warm page cache). For each query set: median and 99th
// percentile per lookup over 100k lookups, and index blocks, index bytes and
// data bytes read per lookup.
// Usage: tavlin-bench-lookup DBDIR QUERYDIR [google benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lookup/lookup_index.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_run.h"

namespace {

// Set by main from its first two arguments before any benchmark runs; run_set and load read them
// on every run.
std::string g_db;
std::string g_queries;
// Number of timed lookups per query set. The query list is cycled with i % q.size(), so a
// 1000-line file is looked up 100 times over.
constexpr size_t LOOKUPS = 100000;

// Reads one query file from the query directory, one callsign per line, and drops empty lines. A
// missing or unreadable file gives an empty vector, which run_set turns into a skipped benchmark.
std::vector<std::string> load(const std::string& name)
{
    std::vector<std::string> v;
    std::ifstream f(g_queries + "/" + name);
    for (std::string l; std::getline(f, l);)
        if (!l.empty())
            v.push_back(l);
    return v;
}

void run_set(benchmark::State& state, const char* file, bool expect_found)
{
    std::vector<std::string> q = load(file);
    if (q.empty()) {
        state.SkipWithError((std::string("no queries in ") + file).c_str());
        return;
    }
    // Microseconds of each timed lookup, sorted after the loop. With 100 000 entries the median is
    // index 50 000 and the 99th percentile index 99 000.
    std::vector<double> us(LOOKUPS);
    size_t wrong = 0;
    lookup::LkpStats before{}, after{};
    // Each benchmark is registered with Iterations(1), so this body runs once per query set.
    for (auto _ : state) {
        lookup::lookup_reset();
        s_calldat out;
        char msg[256];
        for (size_t i = 0; i < 1000; ++i)  // warm-up
            lookup::lkp_lookup(g_db.c_str(), q[i % q.size()].c_str(), &out, msg);
        // Snapshot taken after the 1000 warm-up lookups, so their reads do not enter the
        // per-lookup counters.
        before = lookup::lkp_stats;
        for (size_t i = 0; i < LOOKUPS; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            int rc = lookup::lkp_lookup(g_db.c_str(), q[i % q.size()].c_str(), &out, msg);
            auto t1 = std::chrono::steady_clock::now();
            us[i] = std::chrono::duration<double, std::micro>(t1 - t0).count();
            // A return of LKP_MSG_NONE counts as found. Any lookup whose outcome differs from the
            // set's expectation is counted as wrong.
            if ((rc == lookup::LKP_MSG_NONE) != expect_found)
                ++wrong;
        }
        after = lookup::lkp_stats;
    }
    std::sort(us.begin(), us.end());
    // Counter difference spread over all timed lookups. For example, 300 000 index reads over 100
    // 000 lookups gives 3 blocks per lookup.
    auto per = [](long a, long b) { return static_cast<double>(a - b) / LOOKUPS; };
    state.counters["median_us"] = us[LOOKUPS / 2];
    state.counters["p99_us"] = us[LOOKUPS * 99 / 100];
    state.counters["idx_blocks"] = per(after.index_reads, before.index_reads);
    state.counters["idx_bytes"] = per(after.index_bytes, before.index_bytes);
    state.counters["probes"] = per(after.probes, before.probes);
    state.counters["cache_hits"] = per(after.cache_hits, before.cache_hits);
    state.counters["data_bytes"] = per(after.data_bytes, before.data_bytes);
    // The counters above are still set, but the whole run is reported as an error.
    if (wrong)
        state.SkipWithError((std::to_string(wrong) + " lookups gave the wrong outcome").c_str());
}

void BM_found(benchmark::State& s) { run_set(s, "found.txt", true); }
void BM_not_found(benchmark::State& s) { run_set(s, "missing.txt", false); }
void BM_chain_only(benchmark::State& s) { run_set(s, "chain.txt", true); }
BENCHMARK(BM_found)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_not_found)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chain_only)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Called before the argument check so that the benchmark library takes out its own flags
    // first, leaving DBDIR and QUERYDIR as argv[1] and argv[2].
    benchmark::Initialize(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavlin-bench-lookup DBDIR QUERYDIR [benchmark flags]\n");
        return 2;
    }
    g_db = argv[1];
    g_queries = argv[2];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
