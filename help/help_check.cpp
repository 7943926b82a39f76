// help_check.cpp - checking one help file as the viewer loads it: the
// reading used, each line's commands, lines cut at 255 characters,
// characters shown as "?", the line limit, and where every keyword leads.
#include "help/help_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "help/help_doc.h"
#include "help/help_markup_text.h"
#include "help/help_reader.h"
#include "help/help_search.h"
#include "pc/pc_keyboard.h"
#include "pc/pc_utf8.h"

namespace {

// Rows of the viewer's text area on an 80x25 screen; the page fill depends
// on it, where targets are found does not.
constexpr int16_t page_rows = 20;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A character as U+XXXX, with the character itself in UTF-8.
std::string describe(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string utf8;
    pc_utf8_append(c, &utf8);
    return std::string(code) + " " + quoted(utf8);
}

// A loaded help file, released with it.
struct Loaded {
    HelpDoc doc{};
    bool opened = false;
    bool commands_allowed = false;  // what the viewer would allow
    ~Loaded() { hlp_free_document(&doc); }
};

// Everything the watch of one load collects.
struct Watch {
    std::string file;
    const HelpDoc* doc;  // the document being loaded (its tab width as each line comes)
    std::vector<HlpFinding>* out;
    std::vector<int> file_line_of;  // document line -> the file's line
    int last_cut_line = 0;
    int last_file_line = 0;
    int reading = HLP_READING_BYTES;
    bool too_long = false;
};

// Whether the loader has to cut line: its length once the tabs are expanded
// (at tab_width, trailing white space dropped) and the colour commands are
// written in around each keyword (11 characters before it and, when a
// semicolon follows, 11 after) would not fit the line's work area.
bool outgrows_work_area(const char* line, int16_t tab_width)
{
    const size_t width = tab_width < 1 ? 1 : static_cast<size_t>(tab_width);
    size_t length = 0;
    size_t kept = 0;  // the length without the trailing white space
    size_t inserted = 0;
    for (size_t i = 0; line[i]; i++) {
        const char c = line[i];
        length += c == '\t' ? width - length % width : 1;
        if (c != ' ' && (c < 9 || c > 13))
            kept = length;
        if (hlp_is_keyword_at(line, i))
            inserted += std::strchr(line + i, ';') ? 22 : 11;
    }
    return kept + inserted > static_cast<size_t>(HLP_LINE_MAX);
}

void on_line(void* context, int16_t index, const char* line, const HlpReadLine* read)
{
    Watch& w = *static_cast<Watch*>(context);
    if (outgrows_work_area(line, w.doc->tab_width))
        w.out->push_back({w.file, read->file_line, true,
                          "line too long once its tabs are expanded and its keywords coloured: its end is lost"});
    if (w.file_line_of.size() <= static_cast<size_t>(index))
        w.file_line_of.resize(static_cast<size_t>(index) + 1, read->file_line);
    w.file_line_of[static_cast<size_t>(index)] = read->file_line;
    w.last_file_line = read->file_line;
    w.reading = read->reading;
    if (read->cut && w.last_cut_line != read->file_line) {
        w.last_cut_line = read->file_line;
        w.out->push_back(
            {w.file, read->file_line, true, "line longer than 255 characters: the rest goes on a line of its own"});
    }
    const HlpUnmapped& u = read->unmapped;
    if (u.count > 0) {
        std::string list;
        for (int i = 0; i < u.kept; i++) list += (i ? ", " : "") + describe(u.chars[i]);
        if (u.more)
            list += ", ...";
        w.out->push_back({w.file, read->file_line, true, "no PC character for " + list + ": shown as \"?\""});
    }
    hlp_check_commands(w.file, read->file_line, line, w.out);
}

void on_too_long(void* context) { static_cast<Watch*>(context)->too_long = true; }

// Opens and loads name as the viewer does, with its commands kept from
// running; watch (may be null) sees every line.
bool load(const std::string& name, Loaded* loaded, Watch* watch)
{
    hlp_init_document(&loaded->doc, name.c_str(), "");
    const int handle = hlp_open_document(&loaded->doc);
    if (handle < 0)
        return false;
    loaded->opened = true;
    loaded->commands_allowed = loaded->doc.commands_allowed != 0;
    loaded->doc.commands_allowed = 0;
    HlpLoadWatch hooks{};
    if (watch)
        hooks = HlpLoadWatch{watch, on_line, on_too_long};
    return hlp_load_document_watched(&loaded->doc, handle, page_rows, nullptr, hooks) == 1;
}

// Other help files named by keywords, each loaded once.
class OtherFiles {
public:
    // The loaded file, or null when the viewer could not open it.
    const HelpDoc* get(const std::string& name)
    {
        auto found = files_.find(name);
        if (found == files_.end()) {
            auto loaded = std::make_unique<Loaded>();
            if (!load(name, loaded.get(), nullptr))
                loaded.reset();
            found = files_.emplace(name, std::move(loaded)).first;
        }
        return found->second ? &found->second->doc : nullptr;
    }

private:
    std::map<std::string, std::unique_ptr<Loaded>> files_;
};

void check_keywords(const HelpDoc& doc, const Watch& watch, std::vector<HlpFinding>* out)
{
    OtherFiles others;
    for (const Keyword* k = doc.first_keyword; k; k = k->next) {
        const int line = static_cast<size_t>(k->line) < watch.file_line_of.size()
                             ? watch.file_line_of[static_cast<size_t>(k->line)]
                             : 0;
        const std::string text = k->text ? k->text : "";
        const std::string target = k->target ? k->target : "";
        const std::string file = k->file ? k->file : "";
        const std::string what = "keyword " + quoted(text);
        if (k->command) {
            if (file.empty())
                out->push_back({watch.file, line, true, what + " has no command to run"});
            continue;  // its note came with the line's commands
        }
        if (file.empty()) {
            int16_t at_line = 0, at_column = 0;
            if (!hlp_locate_target(&doc, target.c_str(), k->line, &at_line, &at_column))
                out->push_back({watch.file, line, true,
                                what + ": its target " + quoted(target) + " is found nowhere in this file"});
            continue;
        }
        // The viewer keeps at most HLP_NAME_MAX characters of the name.
        const std::string kept = file.substr(0, HLP_NAME_MAX);
        const HelpDoc* other = others.get(kept);
        if (!other) {
            out->push_back({watch.file, line, true, what + ": the help file " + quoted(kept) + " does not exist"});
            continue;
        }
        int16_t at_line = 0, at_column = 0;
        const std::string wanted = target.substr(0, HLP_NAME_MAX);
        if (!wanted.empty() && !hlp_locate_target(other, wanted.c_str(), 0, &at_line, &at_column))
            out->push_back(
                {watch.file, line, true, what + ": its target " + quoted(wanted) + " is not in " + quoted(kept)});
    }
}

}  // namespace

std::string hlp_finding_text(const HlpFinding& f)
{
    std::string text = f.file + ":";
    if (f.line > 0)
        text += std::to_string(f.line) + ":";
    return text + (f.error ? " error: " : " note: ") + f.message;
}

int hlp_check_file(const std::string& name, std::vector<HlpFinding>* out)
{
    std::vector<HlpFinding> found;
    Loaded loaded;
    Watch watch{name, &loaded.doc, &found, {}, 0, 0, HLP_READING_BYTES, false};
    // A DELAY waits on the PC's clock; a key left in the buffer tells the
    // idle loop that this is no wait for input that never comes.
    if (!pc_kbd_waiting())
        pc_kbd_push(0x3920);
    const bool ok = load(name, &loaded, &watch);
    if (!loaded.opened) {
        out->push_back({name, 0, true, "cannot be opened"});
        return 1;
    }
    found.insert(found.begin(),
                 {name, 0, false,
                  watch.reading == HLP_READING_UTF8 ? "read as UTF-8, each character shown as its PC character"
                                                    : "read byte for byte as PC characters (code page 437)"});
    if (!ok)
        found.push_back({name, watch.last_file_line, true, "out of memory while loading"});
    if (watch.too_long)
        found.push_back({name, watch.last_file_line, true,
                         "more than " + std::to_string(HLP_MAX_LINES) + " lines: the rest is not shown"});
    if (ok)
        check_keywords(loaded.doc, watch, &found);
    const bool runs_commands = std::any_of(found.begin(), found.end(), [](const HlpFinding& f) {
        return !f.error && f.message.find("runs the command") != std::string::npos;
    });
    if (runs_commands && !loaded.commands_allowed)
        found.push_back(
            {name, 0, false, "its commands do not run: the file is not yours (or root's), or others may change it"});
    std::stable_sort(found.begin(), found.end(),
                     [](const HlpFinding& a, const HlpFinding& b) { return a.line < b.line; });
    int errors = 0;
    for (const HlpFinding& f : found) errors += f.error;
    out->insert(out->end(), found.begin(), found.end());
    return errors;
}
