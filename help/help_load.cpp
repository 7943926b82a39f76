// help_load.cpp - finding a help file and reading it into the document:
// every line through tab expansion and the markup processor, form feeds
// filled to the end of the page, a short document filled to one page.
#include <cstring>
#include <string>

#include "console/console_timer.h"
#include "dosfile/dosfile.h"
#include "help/help_doc.h"
#include "help/help_files.h"
#include "help/help_keyword.h"
#include "help/help_line_store.h"
#include "help/help_markup.h"
#include "help/help_reader.h"
#include "pc/pc_dos.h"
#include "window/window.h"
#include "window/window_alloc.h"

int hlp_open_document(HelpDoc* doc)
{
    doc->commands_allowed = 0;
    const std::string name = doc->file_name;
    std::string path;
    if (!name.empty() && !hlp_locate_file(name, &path))
        path.clear();
    const int handle = path.empty() ? -1 : dos_open_with(path.c_str(), DOS_FILES_ONLY);
    if (handle < 0) {
        snd_tone(512, 2);
        return -1;
    }
    doc->commands_allowed = static_cast<uint16_t>(hlp_file_commands_allowed(handle));
    return handle;
}

namespace {

constexpr int table_first = 128;  // lines the tables hold at first; they double when full
constexpr int table_spare = 2;    // entries beyond the capacity (the next line's attribute)
constexpr size_t fill_line_size = 82;

// The line tables while a file is read in.
struct Tables {
    char** lines = nullptr;
    uint8_t* attrs = nullptr;
    int capacity = 0;
    int16_t count = 0;
};

bool take_tables(Tables& t)
{
    t.lines = static_cast<char**>(wn_alloc_zeroed((table_first + table_spare) * sizeof(char*)));
    t.attrs = static_cast<uint8_t*>(wn_alloc_zeroed(table_first + table_spare));
    t.capacity = table_first;
    return t.lines && t.attrs;
}

// Called when the count has reached the capacity. Doubling keeps the copies
// few: a 32,000-line file grows its tables 8 times, not 250 times as in
// steps of 128, which took a third of the load time. On failure the old
// tables stay.
bool grow_tables(Tables& t)
{
    const size_t entries = static_cast<size_t>(t.capacity) * 2 + table_spare;
    char** lines = static_cast<char**>(wn_alloc_zeroed(entries * sizeof(char*)));
    uint8_t* attrs = static_cast<uint8_t*>(wn_alloc_zeroed(entries));
    if (!lines || !attrs) {
        wn_free(lines);
        wn_free(attrs);
        return false;
    }
    const size_t used = static_cast<size_t>(t.capacity) + table_spare;
    std::memcpy(lines, t.lines, used * sizeof(char*));
    std::memcpy(attrs, t.attrs, used);
    wn_free(t.lines);
    wn_free(t.attrs);
    t.lines = lines;
    t.attrs = attrs;
    t.capacity *= 2;
    return true;
}

// Adds a stored line; false when the tables had to grow and could not.
bool append(Tables& t, char* line)
{
    t.lines[t.count++] = line;
    return t.count < t.capacity || grow_tables(t);
}

void hand_over(HelpDoc* doc, const Tables& t)
{
    doc->lines = t.lines;
    doc->line_attrs = t.attrs;
    doc->line_count = t.count;
}

}  // namespace

int hlp_load_document(HelpDoc* doc, int handle, int16_t page_rows, int16_t* widest)
{
    return hlp_load_document_watched(doc, handle, page_rows, widest, HlpLoadWatch{});
}

int hlp_load_document_watched(HelpDoc* doc, int handle, int16_t page_rows, int16_t* widest, const HlpLoadWatch& watch)
{
    if (page_rows < 1)
        page_rows = 1;
    Tables t;
    if (!take_tables(t)) {
        hand_over(doc, t);
        hlp_free_document(doc);
        dos_close(handle);
        return 0;
    }

    hlp_reader_choose(handle);
    const uint8_t base = doc->text_colour;
    Window scratch{};  // stands in for a missing window: only its attribute is used
    Window* win = doc->text_window ? doc->text_window : &scratch;
    win->attr = base;
    int16_t wide = 0;
    bool ok = true;
    bool more = true;

    while (ok && more && t.count < HLP_MAX_LINES) {
        char line[HLP_LINE_AREA];
        more = hlp_read_line(handle, line, HLP_LINE_MAX) == 1;
        if (watch.line_read)
            watch.line_read(watch.context, t.count, line, hlp_reader_last_line());
        int copies = 1;
        if (line[0] == '\f') {
            line[0] = ' ';
            copies = page_rows - t.count % page_rows;
            if (copies == page_rows)
                copies = 0;  // the next line starts a page anyway
        }
        for (int copy = 0; ok && copy < copies && t.count < HLP_MAX_LINES; copy++) {
            int16_t width = 0;
            hlp_expand_line(line, &width, doc->tab_width);
            win->attr = t.attrs[t.count] ? t.attrs[t.count] : base;
            hlp_markup_line(line, t.count, 1000, base, 0, 1, doc, win);
            t.attrs[t.count + 1] = static_cast<uint8_t>(win->attr);
            char* stored = hlp_store_line(doc, line, std::strlen(line));
            if (!stored) {
                hlp_drop_keywords_of_line(doc, t.count);
                break;  // the line and its remaining copies are left out
            }
            if (width > wide)
                wide = width;
            ok = append(t, stored);
        }
    }
    if (more) {
        hlp_reader_reset();  // the rest of the file is not read
        if (ok && watch.too_long)
            watch.too_long(watch.context);
    }

    while (ok && t.count < page_rows) {
        char* fill = hlp_store_line(doc, nullptr, fill_line_size - 2);
        if (!fill)
            break;
        ok = append(t, fill);
    }
    dos_close(handle);
    hand_over(doc, t);
    if (!ok) {
        hlp_free_document(doc);
        return 0;
    }
    if (widest)
        *widest = wide;
    return 1;
}
