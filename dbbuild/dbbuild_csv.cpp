// dbbuild_csv.cpp: reads callsign records from a CSV file whose header row
// names the table's fields. Bad rows are reported with file:line and skipped.
#include <cstring>
#include <unordered_map>

#include "dbbuild/dbbuild.h"
#include "dbbuild/dbbuild_progress.h"

namespace {

// One past the table's field indices, so an entry in cols names either a table field (0 to
// DBB_NFIELDS-1) or the DELETED flag. This is why seen[] in dbb_read_csv has DBB_NFIELDS + 1
// slots.
constexpr int COL_DELETED = DBB_NFIELDS;  // the extra DELETED column

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Trims the name and upper-cases it before matching, so " call " maps to DBB_F_CALL. Returns -1
// for a name that is neither a table field nor DELETED.
int column_of(const std::string& name)
{
    std::string n = upper(dbb_trim(name));
    for (int f = 0; f < DBB_NFIELDS; ++f)
        if (n == LKP_FIELDS[f].name)
            return f;
    if (n == "DELETED")
        return COL_DELETED;
    return -1;
}

std::string where(const std::string& file, uint32_t line) { return file + ":" + std::to_string(line); }

// A row whose fields are all empty or blank, such as ",," or an empty line, counts as blank. Such
// rows are skipped both before the header and among the data rows.
bool blank_row(const dbb_csv_row& row)
{
    for (const auto& f : row.fields)
        if (!dbb_trim(f).empty())
            return false;
    return true;
}

// Turns one data row into a record; returns false with err set for a bad row.
// replaced receives the number of characters stored as '?'.
bool make_record(const dbb_csv_row& row, const std::vector<int>& cols, dbb_record& r, std::string& err,
                 size_t& replaced)
{
    // r is cleared first so that columns the header does not name keep their cleared value.
    dbb_record_clear(r);
    replaced = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        int f = cols[i];
        // cols and row.fields have the same length here, because dbb_read_csv rejects rows with
        // any other field count before calling.
        std::string v = dbb_trim(row.fields[i]);
        const char* name = f == COL_DELETED ? "DELETED" : LKP_FIELDS[f].name;
        // A control character means a broken line rather than a name.
        if (dbb_has_control(v)) {
            err = std::string(name) + " holds a control character";
            return false;
        }
        // replaced was zeroed above and is passed for every column of the row.
        v = dbb_to_cp437(v, &replaced);
        switch (f) {
        // DELETED sets the record's first raw byte to the deleted mark and is never stored as a
        // field. That is why this case uses continue rather than break, skipping dbb_set_field.
        case COL_DELETED:
            if (v == "*")
                r.raw[0] = DBB_DELETED;
            else if (!v.empty()) {
                err = "DELETED must be empty or \"*\", not \"" + v + "\"";
                return false;
            }
            continue;
        case DBB_F_CALL:
            // The callsign is normalised to the key length. On failure err holds dbb_norm_call's
            // message unprefixed.
            if (dbb_norm_call(v, DBB_KEY_LEN, v, err) != 0)
                return false;
            break;
        case DBB_F_OLDCALL:
            // An empty OLDCALL is allowed. A given one is normalised to the field's width, and its
            // error is prefixed with the column name.
            if (!v.empty() && dbb_norm_call(v, LKP_FIELDS[f].width, v, err) != 0) {
                err = "OLDCALL: " + err;
                return false;
            }
            break;
        case DBB_F_EXPDATE:
        case DBB_F_BIRDATE: {
            std::string out;
            if (dbb_norm_date(v, out) != 0) {
                err = std::string(name) + " \"" + v + "\" is not a date (MM/DD/YYYY, YYYY-MM-DD or MM/YY)";
                return false;
            }
            v = out;
            break;
        }
        case DBB_F_ZIP: v = dbb_norm_zip(v); break;
        case DBB_F_STATE:
        case DBB_F_LCLASS:
        case DBB_F_INITIAL: v = upper(v); break;
        default: break;
        }
        // The width check applies to the normalised value, not to the text as it stood in the
        // file.
        if (dbb_set_field(r, f, v) != 0) {
            err = std::string(name) + " \"" + v + "\" is longer than " + std::to_string(LKP_FIELDS[f].width) +
                  " characters";
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 1 with a row, 0 when pos is already at the end of text, or -1 when a quoted field is not
// closed. line advances for every newline consumed, including those inside quotes, so row.line is
// the line where the row began. A quote opens a field only at its start; elsewhere it is kept as
// text. Example: a,"b""c" gives the fields a and b"c.
int dbb_csv_next(const std::string& text, size_t& pos, uint32_t& line, dbb_csv_row& row)
{
    row.fields.clear();
    if (pos >= text.size())
        return 0;
    row.line = line;
    std::string field;
    bool at_start = true;
    for (;;) {
        // Reaching the end of text finishes the last row, so a file without a final line end loses
        // nothing.
        if (pos >= text.size()) {
            row.fields.push_back(field);
            return 1;
        }
        char c = text[pos];
        if (c == '"' && at_start) {
            ++pos;
            for (;;) {
                if (pos >= text.size())
                    return -1;
                char q = text[pos];
                if (q == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (q == '\n')
                    ++line;
                field += q;
                ++pos;
            }
            at_start = false;
        } else if (c == ',') {
            row.fields.push_back(field);
            field.clear();
            at_start = true;
            ++pos;
        } else if (c == '\n' || (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) {
            row.fields.push_back(field);
            pos += c == '\r' ? 2 : 1;
            ++line;
            return 1;
        } else {
            field += c;
            at_start = false;
            ++pos;
        }
    }
}

int dbb_read_csv(const std::string& path, dbb_input& in, dbb_diag& d)
{
    std::string text, err;
    if (dbb_read_file(path, text, err) != 0) {
        dbb_report(d, err);
        return DBB_ERR_INPUT;
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);  // UTF-8 byte-order mark
    // A record's source index must fit in uint16_t.
    if (in.sources.size() >= 0xFFFF) {
        dbb_report(d, path + ": too many input files");
        return DBB_ERR_INPUT;
    }
    uint16_t source = static_cast<uint16_t>(in.sources.size());
    in.sources.push_back(path);

    size_t pos = 0;
    uint32_t line = 1;
    dbb_csv_row row;
    std::vector<int> cols;
    // The header: the first row that is not blank.
    for (;;) {
        int rc = dbb_csv_next(text, pos, line, row);
        if (rc == 0) {
            dbb_report(d, path + ": no header row (expected column names such as CALL,LASTNAME,...)");
            return DBB_ERR_INPUT;
        }
        if (rc < 0) {
            dbb_report(d, where(path, row.line) + ": quoted field not closed in the header row");
            return DBB_ERR_INPUT;
        }
        if (!blank_row(row))
            break;
    }
    bool seen[DBB_NFIELDS + 1] = {};
    for (const auto& name : row.fields) {
        int f = column_of(name);
        if (f < 0) {
            std::string known;
            for (const auto& fd : LKP_FIELDS) known += std::string(fd.name) + " ";
            dbb_report(d, where(path, row.line) + ": unknown column \"" + dbb_trim(name) +
                              "\" (known columns: " + known + "DELETED)");
            return DBB_ERR_INPUT;
        }
        if (seen[f]) {
            dbb_report(d, where(path, row.line) + ": column \"" + dbb_trim(name) + "\" given twice");
            return DBB_ERR_INPUT;
        }
        seen[f] = true;
        cols.push_back(f);
    }
    if (!seen[DBB_F_CALL]) {
        dbb_report(d, where(path, row.line) + ": the header row names no CALL column");
        return DBB_ERR_INPUT;
    }

    // Callsigns already read (earlier files included), for the duplicate check.
    std::unordered_map<std::string, size_t> known;
    // The reserve is only an estimate of the number of rows, assuming about 64 bytes per row.
    known.reserve(in.records.size() + text.size() / 64);
    // Callsigns from earlier inputs are entered first. A row repeating one of them is then
    // reported as a duplicate, naming the file and line of the first occurrence.
    for (size_t i = 0; i < in.records.size(); ++i) known.emplace(dbb_get_field(in.records[i], DBB_F_CALL), i);

    for (;;) {
        size_t row_start = pos;
        int rc = dbb_csv_next(text, pos, line, row);
        if (rc == 0)
            break;
        // Progress counts the bytes this row consumed, line ends and quoted newlines included.
        dbb_progress_read(d.progress, pos - row_start, 1);
        if (rc < 0) {
            dbb_bad_row(d, where(path, row.line), "quoted field not closed before the end of the file");
            // An unclosed quote consumes the rest of the file, so reading stops here. Rows read
            // before it are kept, and the function still returns DBB_OK.
            break;
        }
        if (blank_row(row))
            continue;
        if (row.fields.size() != cols.size()) {
            dbb_bad_row(
                d, where(path, row.line),
                "expected " + std::to_string(cols.size()) + " fields, found " + std::to_string(row.fields.size()));
            continue;
        }
        dbb_record r;
        std::string why;
        size_t replaced = 0;
        if (!make_record(row, cols, r, why, replaced)) {
            dbb_bad_row(d, where(path, row.line), why);
            continue;
        }
        r.line = row.line;
        r.source = source;
        std::string call = dbb_get_field(r, DBB_F_CALL);
        // emplace both tests for a duplicate and records in.records.size(). That is exactly the
        // index the record receives when it is pushed below.
        auto [it, fresh] = known.emplace(call, in.records.size());
        if (!fresh) {
            const dbb_record& first = in.records[it->second];
            dbb_bad_row(d, where(path, row.line),
                        "callsign " + call + " already given at " + where(in.sources[first.source], first.line));
            continue;
        }
        // Replacement counts are added only for rows that are kept.
        in.records.push_back(r);
        in.replaced_chars += replaced;
    }
    return DBB_OK;
}
