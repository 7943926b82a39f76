// dbbuild_fcc.cpp: reads the public US amateur licence data (pipe-delimited
// HD.dat, EN.dat and AM.dat joined on the unique system identifier) into
// table records. Only active licences unless asked; of several licences of
// one callsign an active one wins, then the newest grant. Text goes into
// code page 437. Licence-data fields longer than the table's are cut to fit
// (the data's names run longer); a street is cut at a word boundary, and an
// address that does not fit the two lines is reported.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "dbbuild/dbbuild.h"
#include "dbbuild/dbbuild_progress.h"

namespace {

// HD.dat (licence header), 1-based field numbers of the published layout.
constexpr size_t HD_USI = 2, HD_CALL = 5, HD_STATUS = 6, HD_GRANT = 8, HD_EXPIRED = 9;
// EN.dat (entity).
constexpr size_t EN_USI = 2, EN_TYPE = 6, EN_ENTITY = 8, EN_FIRST = 9, EN_MI = 10, EN_LAST = 11, EN_SUFFIX = 12,
                 EN_STREET = 16, EN_CITY = 17, EN_STATE = 18, EN_ZIP = 19, EN_POBOX = 20;
// AM.dat (amateur).
constexpr size_t AM_USI = 2, AM_CLASS = 6, AM_PREVIOUS = 16;

struct Candidate {
    uint64_t usi;
    bool active;     // licence status A
    uint32_t grant;  // YYYYMMDD, 0 when unknown
    uint32_t line;   // in HD.dat
    std::string call, expires;
    dbb_record rec;
    int en_kind = 0;                          // 0 no EN row yet, 1 some entity row, 2 the licensee's row
    size_t en_replaced = 0, am_replaced = 0;  // characters stored as '?'
    std::string address_note;                 // where and what of the address did not fit
};

// Of two licences of one callsign, whether c replaces old: an active licence
// wins over any other; among equals the newest grant, then the later record.
bool replaces(const Candidate& c, const Candidate& old)
{
    if (c.active != old.active)
        return c.active;
    if (c.grant != old.grant)
        return c.grant > old.grant;
    return c.usi > old.usi;
}

class LineReader {
public:
    LineReader(const std::string& path, dbb_progress* progress)
        : f_(std::fopen(path.c_str(), "rb")), progress_(progress)
    {
    }
    ~LineReader()
    {
        if (f_)
            std::fclose(f_);
        std::free(buf_);
    }
    bool ok() const { return f_ != nullptr; }
    // Next line without its line end; false at the end of the file.
    bool next(std::string& out)
    {
        ssize_t n = getline(&buf_, &cap_, f_);
        if (n < 0)
            return false;
        ++line;
        dbb_progress_read(progress_, static_cast<uint64_t>(n), 1);
        while (n > 0 && (buf_[n - 1] == '\n' || buf_[n - 1] == '\r')) --n;
        out.assign(buf_, static_cast<size_t>(n));
        if (line == 1 && out.compare(0, 3, "\xEF\xBB\xBF") == 0)
            out.erase(0, 3);  // byte-order mark
        return true;
    }
    bool failed() const { return f_ && std::ferror(f_); }
    uint32_t line = 0;

private:
    FILE* f_;
    dbb_progress* progress_;
    char* buf_ = nullptr;
    size_t cap_ = 0;
};

void split(const std::string& s, std::vector<std::string>& out)
{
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

// Field n (1-based), trimmed, as it stands in the file.
std::string fld(const std::vector<std::string>& v, size_t n)
{
    return n <= v.size() ? dbb_trim(v[n - 1]) : std::string();
}

// Field n as table text: code page 437, '?' (counted) where it has none.
std::string text(const std::vector<std::string>& v, size_t n, size_t& replaced)
{
    return dbb_to_cp437(fld(v, n), &replaced);
}

bool parse_usi(const std::string& s, uint64_t& v)
{
    if (s.empty() || s.size() > 18)
        return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// MM/DD/YYYY as YYYYMMDD; "" gives 0; false when malformed.
bool parse_grant(const std::string& s, uint32_t& v)
{
    v = 0;
    if (s.empty())
        return true;
    std::string mmyy;
    if (s.size() != 10 || dbb_norm_date(s, mmyy) != 0 || s[2] != '/')
        return false;
    auto digits = [&](size_t from, size_t n) {
        uint32_t x = 0;
        for (size_t i = from; i < from + n; ++i) x = x * 10 + static_cast<uint32_t>(s[i] - '0');
        return x;
    };
    v = digits(6, 4) * 10000 + digits(0, 2) * 100 + digits(3, 2);  // checked digits above
    return true;
}

void put(dbb_record& r, int f, const std::string& v) { dbb_set_field(r, f, v); }

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The box as an address line: "PO BOX 77" from "77", and a field that names
// the box already ("PO Box 77", "P.O. BOX 77", "BOX 77") as it stands.
std::string box_line(const std::string& pobox)
{
    if (pobox.empty())
        return "";
    std::string start;  // letters and digits of its start, upper case
    for (char c : pobox) {
        if (c == '.' || c == ' ')
            continue;
        start += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (start.size() == 6)
            break;
    }
    bool named = start.rfind("POBOX", 0) == 0 ||
                 (start.rfind("BOX", 0) == 0 && (start.size() == 3 || (start[3] >= '0' && start[3] <= '9')));
    return named ? pobox : "PO BOX " + pobox;
}

// Splits text into a head of at most width characters, broken at the last
// blank that allows (a single longer word is cut), and the rest.
void break_words(const std::string& text, size_t width, std::string& head, std::string& rest)
{
    if (text.size() <= width) {
        head = text;
        rest.clear();
        return;
    }
    size_t cut = text.rfind(' ', width);
    if (cut == std::string::npos || cut == 0)
        cut = width;
    head = dbb_trim(text.substr(0, cut));
    rest = dbb_trim(text.substr(cut));
}

// Street and post-office box onto the two address lines (20 and 15
// characters): the street first, broken at word boundaries, then the box on
// the second line when that is free. left_out receives what did not fit.
void address(const std::string& street, const std::string& pobox, std::string& a1, std::string& a2,
             std::string& left_out)
{
    const size_t w1 = LKP_FIELDS[DBB_F_ADDR1].width, w2 = LKP_FIELDS[DBB_F_ADDR2].width;
    std::string box = box_line(pobox), rest;
    a1.clear();
    a2.clear();
    left_out.clear();
    if (street.empty()) {
        break_words(box, w1, a1, rest);
        if (!rest.empty())
            break_words(rest, w2, a2, left_out);
        return;
    }
    break_words(street, w1, a1, rest);
    if (rest.empty()) {
        break_words(box, w2, a2, left_out);
        return;
    }
    break_words(rest, w2, a2, left_out);
    if (!box.empty())
        left_out += (left_out.empty() ? "" : ", ") + box;
}

int open_all(const std::string& dir, const char* name, LineReader*& r, dbb_diag& d)
{
    std::string p = dbb_join(dir, name);
    r = new LineReader(p, d.progress);
    if (!r->ok()) {
        dbb_report(d, p + ": cannot open (" + std::strerror(errno) + ")");
        return DBB_ERR_INPUT;
    }
    return DBB_OK;
}

}  // namespace

int dbb_read_fcc(const std::string& dir, bool all_status, dbb_input& in, dbb_diag& d)
{
    LineReader *hd = nullptr, *en = nullptr, *am = nullptr;
    int rc = open_all(dir, "HD.dat", hd, d);
    if (rc == DBB_OK)
        rc = open_all(dir, "EN.dat", en, d);
    if (rc == DBB_OK)
        rc = open_all(dir, "AM.dat", am, d);
    struct Closer {
        LineReader** r[3];
        ~Closer()
        {
            for (auto p : r) delete *p;
        }
    } closer{{&hd, &en, &am}};
    if (rc != DBB_OK)
        return rc;

    const std::string hd_name = dbb_join(dir, "HD.dat"), en_name = dbb_join(dir, "EN.dat"),
                      am_name = dbb_join(dir, "AM.dat");
    auto at = [](const std::string& f, uint32_t l) { return f + ":" + std::to_string(l); };

    // Pass 1: the licences, newest grant per callsign.
    std::vector<Candidate> cand;
    std::unordered_map<std::string, size_t> by_call;
    std::string line;
    std::vector<std::string> v;
    while (hd->next(line)) {
        if (line.empty())
            continue;
        split(line, v);
        if (v.size() < HD_EXPIRED || v[0] != "HD") {
            dbb_bad_row(d, at(hd_name, hd->line), "not a licence (HD) row of at least 9 fields");
            continue;
        }
        bool active = fld(v, HD_STATUS) == "A";
        if (!all_status && !active) {
            ++in.skipped_inactive;
            continue;
        }
        Candidate c;
        c.active = active;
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
            dbb_bad_row(d, at(hd_name, hd->line), "expiry date \"" + fld(v, HD_EXPIRED) + "\" is not MM/DD/YYYY");
            continue;
        }
        c.line = hd->line;
        auto [it, fresh] = by_call.emplace(c.call, cand.size());
        if (fresh) {
            cand.push_back(std::move(c));
        } else {
            Candidate& old = cand[it->second];
            if (replaces(c, old))
                old = std::move(c);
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
        if (line.empty())
            continue;
        split(line, v);
        if (v.size() < EN_POBOX || v[0] != "EN") {
            dbb_bad_row(d, at(en_name, en->line), "not an entity (EN) row of at least 20 fields");
            continue;
        }
        uint64_t usi;
        if (!parse_usi(fld(v, EN_USI), usi))
            continue;
        auto it = by_usi.find(usi);
        if (it == by_usi.end())
            continue;
        Candidate& c = cand[it->second];
        int kind = fld(v, EN_TYPE) == "L" ? 2 : 1;
        if (kind <= c.en_kind)
            continue;
        c.en_kind = kind;
        dbb_record& r = c.rec;
        size_t& rep = c.en_replaced;
        rep = 0;
        std::string last = text(v, EN_LAST, rep);
        if (last.empty())
            last = text(v, EN_ENTITY, rep);  // clubs and other stations
        put(r, DBB_F_LASTNAME, last);
        put(r, DBB_F_FIRSTNAME, text(v, EN_FIRST, rep));
        put(r, DBB_F_INITIAL, upper(text(v, EN_MI, rep)));
        put(r, DBB_F_SUFFIX, text(v, EN_SUFFIX, rep));
        std::string a1, a2, left_out;
        address(text(v, EN_STREET, rep), text(v, EN_POBOX, rep), a1, a2, left_out);
        put(r, DBB_F_ADDR1, a1);
        put(r, DBB_F_ADDR2, a2);
        c.address_note.clear();
        if (!left_out.empty())
            c.address_note = at(en_name, en->line) + ": " + c.call +
                             ": the address does not fit its two lines; left out: " + left_out;
        put(r, DBB_F_CITY, text(v, EN_CITY, rep));
        put(r, DBB_F_STATE, upper(text(v, EN_STATE, rep)));
        put(r, DBB_F_ZIP, dbb_norm_zip(text(v, EN_ZIP, rep)));
    }
    if (en->failed()) {
        dbb_report(d, en_name + ": read error");
        return DBB_ERR_INPUT;
    }

    // Pass 3: operator class and previous callsign.
    while (am->next(line)) {
        if (line.empty())
            continue;
        split(line, v);
        if (v.size() < AM_PREVIOUS || v[0] != "AM") {
            dbb_bad_row(d, at(am_name, am->line), "not an amateur (AM) row of at least 16 fields");
            continue;
        }
        uint64_t usi;
        if (!parse_usi(fld(v, AM_USI), usi))
            continue;
        auto it = by_usi.find(usi);
        if (it == by_usi.end())
            continue;
        Candidate& c = cand[it->second];
        dbb_record& r = c.rec;
        c.am_replaced = 0;
        put(r, DBB_F_LCLASS, upper(text(v, AM_CLASS, c.am_replaced)));
        std::string prev, err;
        if (!fld(v, AM_PREVIOUS).empty() &&
            dbb_norm_call(fld(v, AM_PREVIOUS), LKP_FIELDS[DBB_F_OLDCALL].width, prev, err) == 0)
            put(r, DBB_F_OLDCALL, prev);
    }
    if (am->failed()) {
        dbb_report(d, am_name + ": read error");
        return DBB_ERR_INPUT;
    }

    if (in.sources.size() >= 0xFFFF)
        return DBB_ERR_INPUT;
    uint16_t source = static_cast<uint16_t>(in.sources.size());
    in.sources.push_back(hd_name);
    std::unordered_map<std::string, size_t> known;
    for (size_t i = 0; i < in.records.size(); ++i) known.emplace(dbb_get_field(in.records[i], DBB_F_CALL), i);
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
        in.replaced_chars += c.en_replaced + c.am_replaced;
        if (!c.address_note.empty()) {
            ++in.cut_addresses;
            ++d.warnings;
            dbb_report(d, c.address_note);
        }
    }
    return DBB_OK;
}
