// lookup_options.cpp: the command line of tavlin: options through getopt,
// the usage rules, the -m number and the callsign normalisation.
#include "lookup/lookup_options.h"

#include <cstring>

#include "lookup/lookup_getopt.h"

namespace lookup {

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void copy_cut(char* dst, size_t cap, const char* src)
{
    size_t n = std::strlen(src);
    if (n > cap)
        n = cap;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

int lkp_parse_hex(const char* text, uint32_t* value)
{
    *value = 0;
    const char* p = text;
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0)
        p += 2;
    if (hex_digit(*p) < 0)
        return 0;
    uint32_t v = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) {
        if (v > 0x0FFFFFFFu)
            return 0;  // a fifth hex digit beyond 32 bits
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    *value = negative ? static_cast<uint32_t>(0u - v) : v;
    return 1;
}

int lkp_parse_options(int argc, char** argv, LkpOptions* o)
{
    *o = LkpOptions{};
    getopt_reset();
    int c;
    while ((c = getopt(argc, argv, LKP_OPTSTRING)) != -1) {
        switch (c) {
        case 'f': o->dfile = optarg; break;
        case 'p': o->path = optarg; break;
        case 'm':
            // The number is read from the whole text: cut to its 31
            // characters kept, it could name another segment.
            copy_cut(o->addr, LKP_ADDR_MAX, optarg);
            o->addr_text = optarg;
            o->addr_bad = !lkp_parse_hex(optarg, &o->addr_value);
            break;
        case 't': o->Test = true; break;
        case 'b': o->batch = true; break;
        case '?': ++o->errflg; break;
        default: break;
        }
    }
    if (o->path.size() < 2)
        ++o->errflg;
    if (o->batch) {
        // The answers go to standard output, the callsigns come from
        // standard input: anything else is a mistake worth saying.
        if (optind < argc)
            ++o->errflg;
        if (o->addr[0] != '\0' || o->addr_bad || !o->dfile.empty() || o->Test)
            ++o->errflg;
        return o->errflg;
    }
    if (optind >= argc)
        ++o->errflg;
    else
        o->callarg = argv[optind];
    if (o->addr[0] == '\0' && o->dfile.empty())
        ++o->errflg;
    // An empty -m text is the rule above (no -m and no -f) when no -f came.
    if (o->addr_bad && o->addr[0] != '\0')
        ++o->errflg;
    return o->errflg;
}

std::string lkp_normalise_call(const std::string& arg)
{
    std::string Ucall = arg;
    for (char& ch : Ucall)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    while (!Ucall.empty() && Ucall.back() == ' ') Ucall.pop_back();
    return Ucall;
}

}  // namespace lookup
