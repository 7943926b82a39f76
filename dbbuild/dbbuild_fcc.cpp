// dbbuild_fcc.cpp: reads the public US amateur licence data (pipe-delimited
// HD.dat, EN.dat and AM.dat joined on the unique system identifier) into
// table records. Only active licences unless asked; of several licences of
// one callsign the newest grant wins. Licence-data fields longer than the
// table's are cut to fit (the data's names and streets run longer).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "dbbuild/dbbuild.h"

namespace {

// HD.dat (licence header), 1-based field numbers of the published layout.
constexpr size_t HD_USI = 2, HD_CALL = 5, HD_STATUS = 6, HD_GRANT = 8, HD_EXPIRED = 9;
// EN.dat (entity).
constexpr size_t EN_USI = 2, EN_TYPE = 6, EN_ENTITY = 8, EN_FIRST = 9, EN_MI = 10,
                 EN_LAST = 11, EN_SUFFIX = 12, EN_STREET = 16, EN_CITY = 17,
                 EN_STATE = 18, EN_ZIP = 19, EN_POBOX = 20;
// AM.dat (amateur).
constexpr size_t AM_USI = 2, AM_CLASS = 6, AM_PREVIOUS = 16;

struct Candidate {
    uint64_t usi;
    uint32_t grant;  // YYYYMMDD, 0 when unknown
    uint32_t line;   // in HD.dat
    std::string call, expires;
    dbb_record rec;
    int en_kind = 0;  // 0 no EN row yet, 1 some entity row, 2 the licensee's row
};

class LineReader {
public:
    explicit LineReader(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}
    ~LineReader() {
        if (f_) std::fclose(f_);
        std::free(buf_);
    }
    bool ok() const { return f_ != nullptr; }
    // Next line without its line end; false at the end of the file.
    bool next(std::string& out) {
        ssize_t n = getline(&buf_, &cap_, f_);
        if (n < 0) return false;
        ++line;
        while (n > 0 && (buf_[n - 1] == '\n' || buf_[n - 1] == '\r')) --n;
        out.assign(buf_, static_cast<size_t>(n));
        return true;
    }
    bool failed() const { return f_ && std::ferror(f_); }
    uint32_t line = 0;

private:
    FILE* f_;
    char* buf_ = nullptr;
    size_t cap_ = 0;
};

void split(const std::string& s, std::vector<std::string>& out) {
    out.clear();
    size_t b = 0;
    for (;;) {
        size_t e = s.find('|', b);
        if (e == std::string::npos) {
            out.push_back(s.substr(b));
            return;
        }
        out.push_back(s.substr(b, e - b));
        b = e + 1;
    }
}

// Field n (1-based), trimmed, with anything unprintable turned into '?'.
std::string fld(const std::vector<std::string>& v, size_t n) {
    std::string s = n <= v.size() ? dbb_trim(v[n - 1]) : std::string();
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return s;
}

bool parse_usi(const std::string& s, uint64_t& v) {
    if (s.empty() || s.size() > 18) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// MM/DD/YYYY as YYYYMMDD; "" gives 0; false when malformed.
bool parse_grant(const std::string& s, uint32_t& v) {
    v = 0;
    if (s.empty()) return true;
    std::string mmyy;
    if (s.size() != 10 || dbb_norm_date(s, mmyy) != 0 || s[2] != '/') return false;
    auto digits = [&](size_t from, size_t n) {
        uint32_t x = 0;
        for (size_t i = from; i < from + n; ++i) x = x * 10 + static_cast<uint32_t>(s[i] - '0');
        return x;
    };
    v = digits(6, 4) * 10000 + digits(0, 2) * 100 + digits(3, 2);  // checked digits above
    return true;
}

void put(dbb_record& r, int f, const std::string& v) { dbb_set_field(r, f, v); }

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Street and post-office box onto the two address lines (20 and 15 bytes):
// a long street breaks at its last blank that fits, the box goes to the
// second line when that is free.
void address(const std::string& street, const std::string& pobox, std::string& a1, std::string& a2) {
    std::string box = pobox.empty() ? "" : "PO BOX " + pobox;
    a1.clear();
    a2.clear();
    if (street.empty()) {
        a1 = box;
        return;
    }
    const size_t w1 = LKP_FIELDS[DBB_F_ADDR1].width;
    if (street.size() <= w1) {
        a1 = street;
        a2 = box;
        return;
    }
    size_t cut = street.rfind(' ', w1);
    if (cut == std::string::npos || cut == 0) cut = w1;
    a1 = dbb_trim(street.substr(0, cut));
    a2 = dbb_trim(street.substr(cut));
}

int open_all(const std::string& dir, const char* name, LineReader*& r, dbb_diag& d) {
    std::string p = dbb_join(dir, name);
    r = new LineReader(p);
    if (!r->ok()) {
        dbb_report(d, p + ": cannot open (" + std::strerror(errno) + ")");
        return DBB_ERR_INPUT;
    }
    return DBB_OK;
}

}  // namespace

int dbb_read_fcc(const std::string& dir, bool all_status, dbb_input& in, dbb_diag& d) {
    LineReader *hd = nullptr, *en = nullptr, *am = nullptr;
    int rc = open_all(dir, "HD.dat", hd, d);
    if (rc == DBB_OK) rc = open_all(dir, "EN.dat", en, d);
    if (rc == DBB_OK) rc = open_all(dir, "AM.dat", am, d);
    struct Closer {
        LineReader** r[3];
        ~Closer() {
            for (auto p : r) delete *p;
        }
    } closer{{&hd, &en, &am}};
    if (rc != DBB_OK) return rc;

    const std::string hd_name = dbb_join(dir, "HD.dat"), en_name = dbb_join(dir, "EN.dat"),
                      am_name = dbb_join(dir, "AM.dat");
    auto at = [](const std::string& f, uint32_t l) { return f + ":" + std::to_string(l); };

    // Pass 1: the licences, newest grant per callsign.
    std::vector<Candidate> cand;
    std::unordered_map<std::string, size_t> by_call;
    std::string line;
    std::vector<std::string> v;
    while (hd->next(line)) {
        if (line.empty()) continue;
        split(line, v);
        if (v.size() < HD_EXPIRED || v[0] != "HD") {
            dbb_bad_row(d, at(hd_name, hd->line), "not a licence (HD) row of at least 9 fields");
            continue;
        }
        if (!all_status && fld(v, HD_STATUS) != "A") {
            ++in.skipped_inactive;
            continue;
        }
        Candidate c;
        std::string err;
        if (!parse_usi(fld(v, HD_USI), c.usi)) {
            dbb_bad_row(d, at(hd_name, hd->line), "unique system identifier is not a number");
            continue;
        }
        if (dbb_norm_call(fld(v, HD_CALL), DBB_KEY_LEN, c.call, err) != 0) {
            dbb_bad_row(d, at(hd_name, hd->line), err);
            continue;
        }
        if (!parse_grant(fld(v, HD_GRANT), c.grant)) {
            dbb_bad_row(d, at(hd_name, hd->line), "grant date \"" + fld(v, HD_GRANT) + "\" is not MM/DD/YYYY");
            continue;
        }
        if (dbb_norm_date(fld(v, HD_EXPIRED), c.expires) != 0) {
            dbb_bad_row(d, at(hd_name, hd->line),
                        "expiry date \"" + fld(v, HD_EXPIRED) + "\" is not MM/DD/YYYY");
            continue;
        }
        c.line = hd->line;
        auto [it, fresh] = by_call.emplace(c.call, cand.size());
        if (fresh) {
            cand.push_back(std::move(c));
        } else {
            Candidate& old = cand[it->second];
            if (c.grant > old.grant || (c.grant == old.grant && c.usi > old.usi)) old = std::move(c);
        }
    }
    if (hd->failed()) {
        dbb_report(d, hd_name + ": read error");
        return DBB_ERR_INPUT;
    }
    std::unordered_map<uint64_t, size_t> by_usi;
    by_usi.reserve(cand.size());
    for (size_t i = 0; i < cand.size(); ++i) {
        dbb_record_clear(cand[i].rec);
        put(cand[i].rec, DBB_F_CALL, cand[i].call);
        put(cand[i].rec, DBB_F_EXPDATE, cand[i].expires);
        by_usi.emplace(cand[i].usi, i);
    }

    // Pass 2: names and addresses. The licensee's row (entity type L) wins
    // over any other entity row of the same licence.
    while (en->next(line)) {
        if (line.empty()) continue;
        split(line, v);
        if (v.size() < EN_POBOX || v[0] != "EN") {
            dbb_bad_row(d, at(en_name, en->line), "not an entity (EN) row of at least 20 fields");
            continue;
        }
        uint64_t usi;
        if (!parse_usi(fld(v, EN_USI), usi)) continue;
        auto it = by_usi.find(usi);
        if (it == by_usi.end()) continue;
        Candidate& c = cand[it->second];
        int kind = fld(v, EN_TYPE) == "L" ? 2 : 1;
        if (kind <= c.en_kind) continue;
        c.en_kind = kind;
        dbb_record& r = c.rec;
        std::string last = fld(v, EN_LAST);
        if (last.empty()) last = fld(v, EN_ENTITY);  // clubs and other stations
        put(r, DBB_F_LASTNAME, last);
        put(r, DBB_F_FIRSTNAME, fld(v, EN_FIRST));
        put(r, DBB_F_INITIAL, upper(fld(v, EN_MI)));
        put(r, DBB_F_SUFFIX, fld(v, EN_SUFFIX));
        std::string a1, a2;
        address(fld(v, EN_STREET), fld(v, EN_POBOX), a1, a2);
        put(r, DBB_F_ADDR1, a1);
        put(r, DBB_F_ADDR2, a2);
        put(r, DBB_F_CITY, fld(v, EN_CITY));
        put(r, DBB_F_STATE, upper(fld(v, EN_STATE)));
        put(r, DBB_F_ZIP, dbb_norm_zip(fld(v, EN_ZIP)));
    }
    if (en->failed()) {
        dbb_report(d, en_name + ": read error");
        return DBB_ERR_INPUT;
    }

    // Pass 3: operator class and previous callsign.
    while (am->next(line)) {
        if (line.empty()) continue;
        split(line, v);
        if (v.size() < AM_PREVIOUS || v[0] != "AM") {
            dbb_bad_row(d, at(am_name, am->line), "not an amateur (AM) row of at least 16 fields");
            continue;
        }
        uint64_t usi;
        if (!parse_usi(fld(v, AM_USI), usi)) continue;
        auto it = by_usi.find(usi);
        if (it == by_usi.end()) continue;
        dbb_record& r = cand[it->second].rec;
        put(r, DBB_F_LCLASS, upper(fld(v, AM_CLASS)));
        std::string prev, err;
        if (!fld(v, AM_PREVIOUS).empty() &&
            dbb_norm_call(fld(v, AM_PREVIOUS), LKP_FIELDS[DBB_F_OLDCALL].width, prev, err) == 0)
            put(r, DBB_F_OLDCALL, prev);
    }
    if (am->failed()) {
        dbb_report(d, am_name + ": read error");
        return DBB_ERR_INPUT;
    }

    if (in.sources.size() >= 0xFFFF) return DBB_ERR_INPUT;
    uint16_t source = static_cast<uint16_t>(in.sources.size());
    in.sources.push_back(hd_name);
    std::unordered_map<std::string, size_t> known;
    for (size_t i = 0; i < in.records.size(); ++i)
        known.emplace(dbb_get_field(in.records[i], DBB_F_CALL), i);
    in.records.reserve(in.records.size() + cand.size());
    for (Candidate& c : cand) {
        if (c.en_kind == 0) {
            dbb_bad_row(d, at(hd_name, c.line), "no entity (EN) row for " + c.call);
            continue;
        }
        if (known.count(c.call)) {
            dbb_bad_row(d, at(hd_name, c.line), "callsign " + c.call + " already read from another input");
            continue;
        }
        c.rec.line = c.line;
        c.rec.source = source;
        in.records.push_back(c.rec);
    }
    return DBB_OK;
}
