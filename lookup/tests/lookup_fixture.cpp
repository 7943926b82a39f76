// lookup_fixture.cpp: the test database writer and the programs under test.
#include "lookup/tests/lookup_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace fx {

namespace {

// put_field appends exactly width bytes: the text cut at width, then blanks.
void put_field(Bytes& out, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : ' ');
}

// Only trailing blanks are removed; leading and inner blanks stay.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// For example, padded("K1", 7) gives "K1" followed by five blanks, and a text longer than width is
// cut to width.
std::string padded(const std::string& s, size_t width)
{
    std::string r = s.substr(0, std::min(s.size(), width));
    r.resize(width, ' ');
    return r;
}

}  // namespace

// The 14 pointers must follow LKP_FIELDS' order, because field i is written with
// LKP_FIELDS[i].width.
Bytes record_bytes(const Record& r)
{
    Bytes b;
    b.push_back(uint8_t(r.mark));
    const std::string* f[] = {&r.call,  &r.last,  &r.suffix, &r.first, &r.initial, &r.exp,    &r.bir,
                              &r.addr1, &r.addr2, &r.city,   &r.state, &r.zip,     &r.lclass, &r.oldc};
    for (size_t i = 0; i < 14; ++i) put_field(b, *f[i], LKP_FIELDS[i].width);
    return b;
}

Bytes data_file(const std::vector<Record>& recs, uint16_t l_hdr, uint16_t l_rec)
{
    // The default header length is 32 + 32 * 14 + 1 = 481: the fixed part, one descriptor per
    // field, and the terminator. A smaller l_hdr makes the resize below cut into the descriptors.
    const uint16_t hdr = l_hdr ? l_hdr : uint16_t(32 + 32 * 14 + 1);
    const uint16_t len = l_rec ? l_rec : uint16_t(DB_MIN_RECORD_LEN);
    Bytes b(32, 0);
    b[0] = 0x03;
    b[1] = 126;
    b[2] = 6;
    b[3] = 1;
    put_le32(&b[DBH_OFF_NO_RECORDS], uint32_t(recs.size()));
    put_le16(&b[DBH_OFF_L_HDR], hdr);
    put_le16(&b[DBH_OFF_L_REC], len);
    for (const auto& f : LKP_FIELDS) {
        uint8_t d[32] = {};
        std::memcpy(d, f.name, std::strlen(f.name));
        // Each descriptor holds its NUL-padded name at byte 0, type 'C' at byte 11 and the width
        // at byte 16; every other byte is zero.
        d[11] = 'C';
        d[16] = f.width;
        b.insert(b.end(), d, d + 32);
    }
    b.push_back(0x0D);
    b.resize(hdr, 0);
    for (const auto& r : recs) {
        Bytes rb = record_bytes(r);
        // Each record is cut or blank-padded to len, so a record length shorter than record_bytes'
        // output truncates the fields.
        rb.resize(len, ' ');
        b.insert(b.end(), rb.begin(), rb.end());
    }
    b.push_back(0x1A);
    return b;
}

// The offset table has n + 1 slots starting at IDXB_OFF_IND, and the entries follow right after
// it, IDX_ENTRY_SIZE apart. The extra slot points at the link word. With n = 2 the table is 6
// bytes long, so entry 0 sits at IDXB_OFF_IND + 6.
Bytes block(const std::vector<Entry>& entries, uint32_t link)
{
    Bytes b(IDX_BLOCK_SIZE, 0);
    const size_t n = entries.size();
    put_le16(&b[0], uint16_t(n));
    size_t off = IDXB_OFF_IND + 2 * (n + 1);
    for (size_t i = 0; i <= n; ++i) {
        put_le16(&b[IDXB_OFF_IND + 2 * i], uint16_t(off));
        if (i < n) {
            put_le32(&b[off + SIDX_OFF_POINTER], entries[i].rec);
            std::string key = padded(entries[i].call, IDX_KEY_LEN);
            std::memcpy(&b[off + SIDX_OFF_CALL], key.data(), IDX_KEY_LEN);
            b[off + SIDX_OFF_VALID] = 'V';
        } else {
            put_le32(&b[off], link);
        }
        off += IDX_ENTRY_SIZE;
    }
    return b;
}

Bytes header(uint32_t chain)
{
    Bytes b(IDX_BLOCK_SIZE, 0);
    put_le32(&b[FBLK_OFF_LAST_BLK], chain);
    put_le16(&b[FBLK_OFF_INDEX_RL], IDX_ENTRY_SIZE);
    put_le16(&b[FBLK_OFF_MAX_N], IDX_FIT_ENTRIES);
    std::memcpy(&b[FBLK_OFF_NAME], "CALLSIGN", 8);
    return b;
}

Bytes concat(const std::vector<Bytes>& blocks)
{
    Bytes all;
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
    return all;
}

void write_file(const std::string& path, const Bytes& bytes)
{
    // A new file rather than a truncated one: truncating a file that holds
    // data makes some file systems flush it at close, which is slow.
    std::remove(path.c_str());
    ::write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes read_file(const std::string& path)
{
    std::string text = ::read_file(path);
    return Bytes(text.begin(), text.end());
}

void write_db(const ScratchDir& dir, const Bytes& index, const Bytes& data)
{
    write_file(dir.file(LKP_INDEX_FILE), index);
    write_file(dir.file(LKP_DATA_FILE), data);
}

ProgramRun run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
               const Bytes& input)
{
    ProgramOptions options;
    options.cwd = cwd;
    options.input.assign(input.begin(), input.end());
    return run_program(program, args, options);
}

std::string tavlin_path() { return std::string(KOV_BINARY_DIR) + "/bin/tavlin"; }
std::string faulty_path() { return std::string(KOV_BINARY_DIR) + "/test-programs/tavlin_faulty"; }

// The total is 9+21+5+12+2+6+6+36+21+3+11+2+9 = 143 bytes: each field's width plus one, and 36 for
// Addr.
Bytes expected_result(const Record& r)
{
    Bytes b;
    auto field = [&](const std::string& text, size_t raw_width) {
        std::string raw = padded(text, raw_width);
        std::string t = trimmed(raw);
        Bytes f(raw.begin(), raw.end());
        f.push_back(0);
        // This places the NUL right after the trimmed text. When the text fills the field, that
        // position is the appended final NUL itself.
        f[t.size()] = 0;
        b.insert(b.end(), f.begin(), f.end());
    };
    field(r.call, 8);
    field(r.last, 20);
    field(r.suffix, 4);
    field(r.first, 11);
    field(r.initial, 1);
    field(r.exp, 5);
    field(r.bir, 5);
    // For example, "12 MAIN ST" and "APT 5" give "12 MAIN ST APT 5". An empty first line gives a
    // leading blank, because only trailing blanks are trimmed.
    std::string join = trimmed(trimmed(padded(r.addr1, 20)) + " " + padded(r.addr2, 15));
    join = join.substr(0, std::min<size_t>(join.size(), 35));
    Bytes addr(36, 0);
    std::memcpy(addr.data(), join.data(), join.size());
    b.insert(b.end(), addr.begin(), addr.end());
    field(r.city, 20);
    field(r.state, 2);
    field(r.zip, 10);
    field(r.lclass, 1);
    field(r.oldc, 8);
    return b;
}

}  // namespace fx
