// lookup_options.cpp: the command line of tavlin: options through getopt,
// the usage rules, the -m number and the callsign normalisation.
#include "lookup/lookup_options.h"

#include <cstring>

#include "lookup/lookup_getopt.h"
#include "lookup/lookup_strim.h"

namespace lookup {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void copy_cut(char* dst, size_t cap, const char* src) {
    size_t n = std::strlen(src);
    if (n > cap) n = cap;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

uint32_t lkp_parse_hex(const char* text) {
    const char* p = text;
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0) p += 2;
    uint32_t v = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) v = (v << 4) | static_cast<uint32_t>(d);
    return negative ? static_cast<uint32_t>(0u - v) : v;
}

int lkp_parse_options(int argc, char** argv, LkpOptions* o) {
    *o = LkpOptions{};
    getopt_reset();
    int c;
    while ((c = getopt(argc, argv, LKP_OPTSTRING)) != -1) {
        switch (c) {
        case 'f':
            o->dfile = optarg;
            break;
        case 'p':
            o->path = optarg;
            break;
        case 'm':
            copy_cut(o->addr, LKP_ADDR_MAX, optarg);
            o->addr_value = lkp_parse_hex(o->addr);
            break;
        case 't':
            o->Test = true;
            break;
        case '?':
            ++o->errflg;
            break;
        default:
            break;
        }
    }
    if (optind >= argc) ++o->errflg;
    else o->callarg = argv[optind];
    if (o->path.size() < 2) ++o->errflg;
    if (o->addr[0] == '\0' && o->dfile.empty()) ++o->errflg;
    return o->errflg;
}

void lkp_normalise_call(const char* arg, char Ucall[LKP_CALL_MAX + 1]) {
    std::memset(Ucall, ' ', LKP_CALL_MAX);
    for (size_t i = 0; i < LKP_CALL_MAX && arg[i] != '\0'; ++i) {
        char ch = arg[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        Ucall[i] = ch;
    }
    Ucall[LKP_CALL_MAX] = '\0';
    strim(Ucall);
}

}  // namespace lookup
