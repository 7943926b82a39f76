// dbbuild_show.cpp: prints a delivered 256-byte lookup result as text: the
// "ERROR ..." message as it stands, or the record's fields one per line
// (in UTF-8; the record is in code page 437). The labels and the text form
// are the lookup's own (lookup_show.h), which tavlin -b prints as well.
#include <cstring>

#include "dbbuild/dbbuild.h"
#include "lookup/lookup_show.h"

int dbb_show(const uint8_t* buf, size_t len, std::string& out)
{
    out.clear();
    if (len != LKP_RESULT_SIZE)
        return -1;
    if (std::memcmp(buf, "ERROR", 5) == 0) {
        out = lookup::lkp_show_message(buf) + "\n";
        return 0;
    }
    for (const lookup::LkpShowField& f : lookup::LKP_SHOW_FIELDS) {
        std::string label = std::string(f.label) + ":";
        label.resize(12, ' ');
        out += label;
        lookup::lkp_show_text(buf + f.offset, f.width, out);
        out += "\n";
    }
    return 0;
}
