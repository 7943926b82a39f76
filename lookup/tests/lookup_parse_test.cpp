// lookup_parse_test.cpp: the command-line pieces of tavlin: getopt, strim,
// the -m number, the usage rules and the callsign normalisation.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "lookup/lookup_getopt.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_run.h"
#include "lookup/lookup_strim.h"

namespace {

using namespace lookup;

// Argument vector with writable strings, as main receives it.
struct Argv {
    // The strings are moved into store before any pointer is taken, so ptrs point at store's own
    // buffers; the trailing null mirrors argv[argc] as main receives it.
    explicit Argv(std::vector<std::string> a) : store(std::move(a))
    {
        for (auto& s : store) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    // Counts store, not ptrs, so the closing null is not an argument.
    int argc() const { return static_cast<int>(store.size()); }
    char** argv() { return ptrs.data(); }
    std::vector<std::string> store;
    std::vector<char*> ptrs;
};

// Runs fn with standard error captured into the returned text.
template <typename F>
std::string capture_stderr(F fn)
{
    // Flushing first sends anything already buffered to the real standard error rather than into
    // the capture.
    std::fflush(stderr);
    FILE* tmp = std::tmpfile();
    // The duplicate keeps the original descriptor 2 so it can be put back after fn runs.
    int saved = dup(2);
    // From here until the restore, every write to descriptor 2 lands in the temporary file.
    dup2(fileno(tmp), 2);
    fn();
    dup2(saved, 2);
    close(saved);
    // The file position sits at the end of what fn wrote; rewinding lets the loop read all of it.
    std::rewind(tmp);
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) text.append(buf, n);
    std::fclose(tmp);
    return text;
}

struct GetoptCase {
    std::vector<std::string> args;
    // For example "t p=C:\\DB ." means 't', then 'p' with optarg "C:\\DB", then -1.
    std::string expect;  // each result: the character, with "=optarg"; '.' for -1
    int optind_after;
    std::string err;
};

TEST(LookupGetopt, ParsesAsTheClassicParser)
{
    // Traced: "-tp C:\\DB W1AW" gives t, then p takes the next word as its argument, leaving
    // optind 3 at W1AW. A callsign first stops parsing at optind 1; a lone "-" is an operand; "--"
    // is consumed, so optind is 2. The message uses the program name lower-cased.
    const GetoptCase cases[] = {
        {{"tavlin", "-tp", "C:\\DB", "W1AW"}, "t p=C:\\DB .", 3, ""},
        {{"tavlin", "-pC:\\DB", "W1AW"}, "p=C:\\DB .", 2, ""},
        {{"tavlin", "-t", "-f", "out", "-m", "1a", "K1"}, "t f=out m=1a .", 6, ""},
        {{"tavlin", "-x", "K1"}, "? .", 2, "tavlin: illegal option -- x\n"},
        {{"tavlin", "-tx", "K1"}, "t ? .", 2, "tavlin: illegal option -- x\n"},
        {{"tavlin", "-:"}, "? .", 2, "tavlin: illegal option -- :\n"},
        {{"tavlin", "-t", "-p"}, "t ? .", 3, "tavlin: option requires an argument -- p\n"},
        {{"tavlin", "W1AW", "-p", "db"}, ".", 1, ""},
        {{"tavlin", "-", "-t"}, ".", 1, ""},
        {{"tavlin", "--", "-t"}, ".", 2, ""},
        {{"tavlin"}, ".", 1, ""},
        {{"TAVLIN.EXE", "-q"}, "? .", 2, "tavlin.exe: illegal option -- q\n"},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        // The parser keeps its position between calls, so each case starts from a reset.
        getopt_reset();
        std::string got;
        std::string err = capture_stderr([&] {
            for (;;) {
                int r = lookup::getopt(a.argc(), a.argv(), "f:p:m:t");
                if (!got.empty())
                    got += ' ';
                if (r == -1) {
                    got += '.';
                    break;
                }
                got += static_cast<char>(r);
                // optarg is not read after '?', so an error result never carries an argument in
                // the trace.
                if (r != '?' && lookup::optarg != nullptr)
                    got += "=" + std::string(lookup::optarg);
            }
        });
        std::string joined;
        for (const auto& s : c.args) joined += s + " ";
        EXPECT_EQ(got, c.expect) << joined;
        EXPECT_EQ(lookup::optind, c.optind_after) << joined;
        EXPECT_EQ(err, c.err) << joined;
    }
}

TEST(LookupGetopt, SilentWhenOpterrIsClearAndRecordsOptopt)
{
    Argv a({"tavlin", "-z"});
    getopt_reset();
    // With opterr cleared the bad option is still returned as '?', but no message is printed.
    lookup::opterr = 0;
    std::string err = capture_stderr([&] { EXPECT_EQ(lookup::getopt(a.argc(), a.argv(), "t"), '?'); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(lookup::optopt, 'z');
    // The lower-cased name in messages must not be written back into argv[0].
    EXPECT_EQ(a.store[0], "tavlin");
    getopt_reset();
}

TEST(LookupStrim, RemovesOnlyTrailingBlanks)
{
    // Only spaces are trimmed: in "x \t " the last space goes and the tab stops the trim.
    const std::pair<std::string, std::string> cases[] = {
        {"W1AW   ", "W1AW"}, {"   ", ""},       {"", ""},         {" a b ", " a b"},
        {"tab\t", "tab\t"},  {"x \t ", "x \t"}, {"full", "full"},
    };
    for (const auto& [in, want] : cases) {
        std::string buf = in;
        char* r = strim(buf.data());
        EXPECT_EQ(std::string(r), want) << '"' << in << '"';
        // strim trims in place and returns the same pointer it was given.
        EXPECT_EQ(r, buf.data());
    }
}

TEST(LookupOptions, ReadsTheHexadecimalNumberAsScanfDoes)
{
    struct Case {
        const char* text;
        int ok;
        uint32_t want;
    } cases[] = {
        {"0", 1, 0},
        {"1a", 1, 0x1a},
        {"0x1A", 1, 0x1a},
        {"0X1a", 1, 0x1a},
        {"  \tff", 1, 0xff},
        {"12g4", 1, 0x12},
        {"-1", 1, 0xFFFFFFFFu},
        {"+10", 1, 0x10},
        {"0xg", 1, 0},
        {"B8000000", 1, 0xB8000000u},
        {"FFFFFFFF", 1, 0xFFFFFFFFu},
        {"00000000000000000000002a", 1, 0x2a},
        // No hexadecimal digit, or a number beyond 32 bits: names no segment.
        {"zz", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"0x", 1, 0},
        {" x1", 0, 0},
        {"123456789", 0, 0},
        {"100000000", 0, 0},
        {"-1FFFFFFFF", 0, 0},
    };
    for (const auto& c : cases) {
        // 77 is a marker: every case, refused ones included, must leave v at its expected value, 0
        // for a refusal.
        uint32_t v = 77;
        EXPECT_EQ(lkp_parse_hex(c.text, &v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.want) << '"' << c.text << '"';
    }
}

struct UsageCase {
    std::vector<std::string> args;
    int errflg;
};

TEST(LookupOptions, CountsUsageErrors)
{
    // Each missing requirement adds one: bare "tavlin" lacks a callsign, -p and -m/-f, giving 3. A
    // callsign first ends option parsing, so -p and -f go unseen.
    const UsageCase cases[] = {
        {{"tavlin"}, 3},                                 // no call, no -p, no -m/-f
        {{"tavlin", "-p", "db", "-f", "o"}, 1},          // options only
        {{"tavlin", "-p", "C", "-f", "o", "W1AW"}, 1},   // one-character directory
        {{"tavlin", "-p", "db", "W1AW"}, 1},             // neither -m nor -f
        {{"tavlin", "W1AW", "-p", "db", "-f", "o"}, 2},  // callsign first: -p, -f unseen
        {{"tavlin", "-p", "db", "-m", "0", "W1AW"}, 0},  // -m 0 counts as given
        {{"tavlin", "-p", "db", "-m", "", "W1AW"}, 1},   // an empty -m text does not
        {{"tavlin", "-p", "db", "-f", "o", "-x", "W1AW"}, 1},
        {{"tavlin", "-p", "db", "-f", "o", "W1AW", "extra"}, 0},
        {{"tavlin", "-p", "db", "-m", "zzz", "W1AW"}, 1},  // names no segment
        {{"tavlin", "-p", "db", "-m", "100000000", "-f", "o", "W1AW"}, 1},
        {{"tavlin", "-p", "db", "-m", "zzz", "-m", "1f", "W1AW"}, 0},  // the last -m counts
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        LkpOptions o;
        std::string joined;
        for (const auto& s : c.args) joined += s + " ";
        // Capturing keeps the usage messages off the test output; only the count is checked.
        capture_stderr([&] { EXPECT_EQ(lkp_parse_options(a.argc(), a.argv(), &o), c.errflg) << joined; });
    }
}

TEST(LookupOptions, KeepsTheTextsTheirWidthsAllow)
{
    std::string longdir(300, 'd');
    std::string longfile = "/tmp/" + std::string(250, 'f');
    // The directory and file name are far longer than the -m text, and both are kept whole.
    Argv a({"tavlin", "-t", "-p", longdir, "-f", longfile, "-m", "  0x2A and a long text beyond 31 chars", "w1aw"});
    LkpOptions o;
    ASSERT_EQ(lkp_parse_options(a.argc(), a.argv(), &o), 0);
    EXPECT_TRUE(o.Test);
    EXPECT_EQ(o.path, longdir);
    EXPECT_EQ(o.dfile, longfile);
    // The -m text is cut to 31 characters, yet its value is still read from the leading "  0x2A".
    EXPECT_STREQ(o.addr, "  0x2A and a long text beyond 3");
    EXPECT_EQ(o.addr_value, 0x2Au);
    EXPECT_STREQ(o.callarg, "w1aw");
}

TEST(LookupOptions, NormalisesTheCallsign)
{
    // Letters are upper-cased and trailing blanks dropped; leading and inner blanks, punctuation
    // and the byte 0xE9 stay as they are, and no length limit applies.
    const std::pair<const char*, const char*> cases[] = {
        {"w1aw", "W1AW"},
        {"ab1cdefgh", "AB1CDEFGH"},
        {"kh6abcde", "KH6ABCDE"},
        {" w1", " W1"},
        {"w1aw   x", "W1AW   X"},
        {"", ""},
        {"ab1cdef", "AB1CDEF"},
        {"9z{~", "9Z{~"},
        {"\xe9t", "\xe9T"},
        {"w1aw      ", "W1AW"},
        {"   ", ""},
    };
    for (const auto& [arg, want] : cases) EXPECT_EQ(lkp_normalise_call(arg), want) << '"' << arg << '"';
}

}  // namespace
