// dbbuild_show.cpp: prints a delivered 256-byte lookup result as text: the
// "ERROR ..." message as it stands, or the record's fields one per line
// (in UTF-8; the record is in code page 437).
#include <cstring>

#include "dbbuild/dbbuild.h"

namespace {

struct ShowField {
    const char* label;
    size_t offset, width;
};

const ShowField FIELDS[] = {
    {"Call", offsetof(s_calldat, Call), sizeof(s_calldat::Call)},
    {"Last name", offsetof(s_calldat, LastName), sizeof(s_calldat::LastName)},
    {"Suffix", offsetof(s_calldat, Suffix), sizeof(s_calldat::Suffix)},
    {"First name", offsetof(s_calldat, FirstName), sizeof(s_calldat::FirstName)},
    {"Initial", offsetof(s_calldat, Initial), sizeof(s_calldat::Initial)},
    {"Expires", offsetof(s_calldat, ExpDate), sizeof(s_calldat::ExpDate)},
    {"Born", offsetof(s_calldat, BirDate), sizeof(s_calldat::BirDate)},
    {"Address", offsetof(s_calldat, Addr), sizeof(s_calldat::Addr)},
    {"City", offsetof(s_calldat, City), sizeof(s_calldat::City)},
    {"State", offsetof(s_calldat, State), sizeof(s_calldat::State)},
    {"Zip", offsetof(s_calldat, Zip), sizeof(s_calldat::Zip)},
    {"Class", offsetof(s_calldat, LClass), sizeof(s_calldat::LClass)},
    {"Old call", offsetof(s_calldat, OldC), sizeof(s_calldat::OldC)},
};

// Text up to the NUL inside [p, p + n), from the table's code page 437 into
// UTF-8; control bytes (a damaged file) appear as \xHH.
std::string text_of(const uint8_t* p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n && p[i] != 0; ++i) {
        if (p[i] >= 0x20 && p[i] != 0x7F) {
            s += dbb_cp437_to_utf8(p[i]);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", p[i]);
            s += hex;
        }
    }
    return s;
}

}  // namespace

int dbb_show(const uint8_t* buf, size_t len, std::string& out) {
    out.clear();
    if (len != LKP_RESULT_SIZE) return -1;
    if (std::memcmp(buf, "ERROR", 5) == 0) {
        std::string msg = text_of(buf, LKP_RESULT_SIZE);
        // The two "Can't open" messages end in a newline of their own.
        if (msg.size() >= 4 && msg.compare(msg.size() - 4, 4, "\\x0A") == 0) msg.resize(msg.size() - 4);
        out = msg + "\n";
        return 0;
    }
    for (const ShowField& f : FIELDS) {
        std::string label = std::string(f.label) + ":";
        label.resize(12, ' ');
        out += label + text_of(buf + f.offset, f.width) + "\n";
    }
    return 0;
}
