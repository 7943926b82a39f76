// help_load_fuzz.cpp: libFuzzer target for help files: the line reader, tab
// expansion, the markup processor while loading (keyword rewrites and the
// colour commands written in) and while drawing every stored line into a
// window, the text search over the loaded lines (in one line, forwards and
// backwards over the run, and the target of every keyword), and releasing
// the document.
// Input: a byte for the page rows, a byte for the tab width (signed), a byte
// for the first display column when drawing and the start column of the
// searches, then the help file itself. The search pattern is a piece of the
// file: up to 6 bytes from its middle.
// The file is written group-writable, so its DOS commands are never run; a
// DELAY in it is renamed before it is written, so that no input waits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "help/help_doc.h"
#include "help/help_markup.h"
#include "help/help_search.h"
#include "help/help_testing.h"
#include "pc/pc.h"
#include "testing/fuzz_files.h"
#include "window/window.h"
#include "window/window_vga.h"

namespace {

// DELAY (any case) becomes DELAX.
void rename_delays(std::string& text)
{
    for (size_t i = 0; i + 5 <= text.size(); i++) {
        if (strncasecmp(text.data() + i, "DELAY", 5) == 0)
            text[i + 4] = 'X';
    }
}

void check_document(const HelpDoc& doc, int16_t page_rows)
{
    if (doc.line_count < page_rows || doc.line_count > HLP_MAX_LINES)
        std::abort();
    for (int16_t i = 0; i < doc.line_count; i++)
        if (std::strlen(doc.lines[i]) > static_cast<size_t>(HLP_LINE_MAX))
            std::abort();
    int16_t count = 0;
    int16_t last_line = 0;
    for (const Keyword* k = doc.first_keyword; k; k = k->next, count++) {
        if (k->line < last_line || k->line >= doc.line_count || k->column < 0 || !k->text || !k->target)
            std::abort();
        last_line = k->line;
    }
    if (count != doc.keyword_count)
        std::abort();
}

void check_searches(const HelpDoc& doc, const std::string& text, int16_t start_col)
{
    const size_t middle = text.size() / 2;
    std::string pattern = text.substr(middle, 6);
    pattern = pattern.substr(0, std::strlen(pattern.c_str()));  // up to a NUL
    for (int16_t i = 0; i < doc.line_count; i++) {
        const char* line = doc.lines[i];
        for (int16_t flags = 0; flags < 4; flags++) {
            const char* found = hlp_find_text(line, pattern.c_str(), flags & 1, flags >> 1);
            if (found && (found < line || found >= line + std::strlen(line) || pattern.empty()))
                std::abort();
        }
    }
    for (int16_t direction : {HLP_SEARCH_FORWARD, HLP_SEARCH_BACKWARD}) {
        const bool forward = direction == HLP_SEARCH_FORWARD;
        char* const* first = forward ? doc.lines : doc.lines + doc.line_count - 1;
        int16_t col = -1;
        const int16_t offset = hlp_search_lines(pattern.c_str(), start_col, &col, first, doc.line_count, direction, 0);
        if (offset != HLP_NOT_FOUND &&
            (col < 0 || (forward ? offset < 0 || offset >= doc.line_count : offset > 0 || -offset >= doc.line_count)))
            std::abort();
    }
    int checked = 0;
    for (const Keyword* k = doc.first_keyword; k && checked < 64; k = k->next, checked++) {
        int16_t line = -1, col = -1;
        if (hlp_locate_target(&doc, k->target, k->line, &line, &col) && (line < 0 || line >= doc.line_count || col < 0))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = fuzz_scratch_dir("help_load_fuzz");
    static const std::string path = dir + "/FUZZ.HLP";
    if (size < 3)
        return 0;
    const int16_t page_rows = static_cast<int16_t>(data[0] % 48 + 1);
    const int16_t tab_width = static_cast<int8_t>(data[1]);
    const int16_t first_col = data[2];
    std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    rename_delays(text);
    fuzz_put(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    chmod(path.c_str(), 0666);

    if (hlp_test_start(25) != 0)
        std::abort();
    Window win{};
    if (wn_create(0, 0, 79, 24, 1, 0, &win) != 0)
        std::abort();
    wn_paint(&win);
    win.flags &= static_cast<uint16_t>(~WN_ADVANCE);

    HelpDoc doc;
    hlp_init_document(&doc, path.c_str(), "");
    doc.tab_width = tab_width;
    doc.text_window = &win;
    const int handle = hlp_open_document(&doc);
    if (handle < 0 || doc.commands_allowed)
        std::abort();
    int16_t widest = 0;
    if (hlp_load_document(&doc, handle, page_rows, &widest) != 1)
        std::abort();
    check_document(doc, page_rows);
    check_searches(doc, text, first_col);

    // Draw every line as the viewer does, sounds included.
    const uint8_t base = doc.text_colour;
    for (int16_t i = 0; i < doc.line_count; i++) {
        win.cur_x = 0;
        win.cur_y = static_cast<int16_t>(i % 23);
        win.attr = doc.line_attrs[i] ? doc.line_attrs[i] : base;
        hlp_markup_line(doc.lines[i], i, first_col, base, 1, 0, &doc, &win);
        if (std::strlen(doc.lines[i]) > static_cast<size_t>(HLP_LINE_MAX))
            std::abort();  // drawing never changes a stored line's length
    }
    hlp_free_document(&doc);
    wn_destroy(&win);
    pc_stop();
    return 0;
}
