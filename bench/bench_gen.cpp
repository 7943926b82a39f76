// bench_gen.cpp: writes a seeded synthetic callsign data set of realistic US
// shapes (1x2, 1x3, 2x1, 2x2, 2x3 with the call-area digit) and fictional
// names, for the benchmark:
//   base.csv      the records tavlin-build turns into a database
//   extra.csv     records appended afterwards (found only through the chain)
//   sorted.txt    every record as one "CALL|fields" line, sorted bytewise for look(1)
//   found.txt, missing.txt, chain.txt   query callsigns, one a line
//   batch.txt     100 000 callsigns of the database in random order, for tavlin -b
// Usage: tavlin-bench-gen OUTDIR [COUNT [SEED [EXTRA]]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const char* LAST[] = {"SMITH",  "JOHNSON",  "WILLIAMS", "BROWN",    "JONES",  "MILLER", "DAVIS",   "GARCIA",
                      "WILSON", "ANDERSON", "TAYLOR",   "THOMAS",   "MOORE",  "MARTIN", "JACKSON", "WHITE",
                      "HARRIS", "CLARK",    "LEWIS",    "ROBINSON", "WALKER", "YOUNG",  "ALLEN",   "KING",
                      "WRIGHT", "SCOTT",    "HILL",     "GREEN",    "ADAMS",  "BAKER",  "NELSON",  "CARTER"};
const char* FIRST[] = {"JAMES", "MARY",      "ROBERT",  "PATRICIA", "JOHN",    "JENNIFER", "MICHAEL", "LINDA",
                       "DAVID", "ELIZABETH", "WILLIAM", "BARBARA",  "RICHARD", "SUSAN",    "JOSEPH",  "JESSICA"};
const char* STREET[] = {"MAIN ST", "OAK AVE", "PINE RD", "MAPLE DR", "CEDAR LN", "ELM ST", "LAKE RD", "HILL ST"};
const char* CITY[] = {"SPRINGFIELD", "FRANKLIN", "GREENVILLE", "CLINTON", "SALEM", "FAIRVIEW", "MADISON", "GEORGETOWN"};
const char* STATE[] = {"CT", "NY", "PA", "NC", "CA", "TX", "OR", "MI", "OH", "CO"};  // by call area 1..9, 0
const char CLASSES[] = "EEGGTTTTAN";

struct Gen {
    std::mt19937_64 rng;
    explicit Gen(uint64_t seed) : rng(seed) {}
    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    char letter() { return static_cast<char>('A' + below(26)); }
    std::string call()
    {
        int area = below(10);
        std::string c;
        switch (below(10)) {
        case 0: c = std::string(1, "KWN"[below(3)]) + char('0' + area) + letter() + letter(); break;  // 1x2
        case 1:
        case 2:
        case 3: c = std::string(1, "KWN"[below(3)]) + char('0' + area) + letter() + letter() + letter(); break;  // 1x3
        case 4: c = std::string("A") + char('A' + below(12)) + char('0' + area) + letter(); break;               // 2x1
        case 5:
        case 6: c = std::string(1, "KWNA"[below(4)]) + letter() + char('0' + area) + letter() + letter(); break;  // 2x2
        default:
            c = std::string(1, "KWN"[below(3)]) + letter() + char('0' + area) + letter() + letter() + letter();  // 2x3
        }
        return c;
    }
    std::string record(const std::string& call)
    {
        int area = call[call.find_first_of("0123456789")] - '0';
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s,%s,,%s,%c,%02d/%02d/%d,,%d %s,,%s,%s,%05d,%c,,", call.c_str(),
                      LAST[below(32)], FIRST[below(16)], letter(), 1 + below(12), 1 + below(28), 2026 + below(10),
                      1 + below(9899), STREET[below(8)], CITY[below(8)], STATE[area == 0 ? 9 : area - 1], below(99999),
                      CLASSES[below(10)]);
        return buf;
    }
};

const char HEADER[] =
    "CALL,LASTNAME,SUFFIX,FIRSTNAME,INITIAL,EXPDATE,BIRDATE,ADDR1,ADDR2,CITY,STATE,ZIP,LCLASS,OLDCALL,DELETED\n";

FILE* open_out(const std::string& dir, const char* name)
{
    std::string p = dir + "/" + name;
    FILE* f = std::fopen(p.c_str(), "w");
    if (!f) {
        std::perror(p.c_str());
        std::exit(1);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavlin-bench-gen OUTDIR [COUNT [SEED [EXTRA]]]\n");
        return 2;
    }
    std::string dir = argv[1];
    size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1500000;
    uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 42;
    size_t extra = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 200;
    Gen g(seed);
    std::unordered_set<std::string> seen;
    seen.reserve((count + extra) * 2);
    std::vector<std::string> calls;
    while (calls.size() < count + extra) {
        std::string c = g.call();
        if (seen.insert(c).second)
            calls.push_back(c);
    }
    FILE* base = open_out(dir, "base.csv");
    FILE* more = open_out(dir, "extra.csv");
    std::fputs(HEADER, base);
    std::fputs(HEADER, more);
    std::vector<std::string> lines;
    lines.reserve(calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        std::string r = g.record(calls[i]);
        std::fprintf(i < count ? base : more, "%s\n", r.c_str());
        std::string l = r;
        std::replace(l.begin(), l.end(), ',', '|');
        lines.push_back(l);
    }
    std::fclose(base);
    std::fclose(more);
    std::sort(lines.begin(), lines.end());  // bytewise, as LC_ALL=C sort would
    FILE* sorted = open_out(dir, "sorted.txt");
    for (const auto& l : lines) std::fprintf(sorted, "%s\n", l.c_str());
    std::fclose(sorted);

    // Queries: callsigns of the sorted blocks, callsigns not present, and the
    // appended ones.
    FILE* found = open_out(dir, "found.txt");
    for (int i = 0; i < 1000; ++i)
        std::fprintf(found, "%s\n", calls[static_cast<size_t>(g.below(static_cast<int>(count)))].c_str());
    std::fclose(found);
    FILE* missing = open_out(dir, "missing.txt");
    for (int i = 0; i < 1000;) {
        std::string c = g.call();
        if (!seen.count(c)) {
            std::fprintf(missing, "%s\n", c.c_str());
            ++i;
        }
    }
    std::fclose(missing);
    FILE* chain = open_out(dir, "chain.txt");
    for (size_t i = count; i < calls.size(); ++i) std::fprintf(chain, "%s\n", calls[i].c_str());
    std::fclose(chain);
    // Drawn last, so that the files above stay as they were for a seed.
    FILE* batch = open_out(dir, "batch.txt");
    for (int i = 0; i < 100000; ++i)
        std::fprintf(batch, "%s\n", calls[static_cast<size_t>(g.below(static_cast<int>(calls.size())))].c_str());
    std::fclose(batch);
    return 0;
}
