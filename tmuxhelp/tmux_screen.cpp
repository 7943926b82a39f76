// tmux_screen.cpp - reading captured pane text with its SGR colours into PC
// cells, and cutting the snapshot kovhelp reads out of them.
#include "tmuxhelp/tmux_screen.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <locale.h>

#include "pc/pc_cp437.h"
#include "pc/pc_utf8.h"
#include "tmuxhelp/tmux_colour.h"

namespace {

constexpr uint8_t blank_attr = 0x07;  // light grey on black, the terminal default

// SGR state of the text being read.
struct Pen {
    uint8_t fg = 7, bg = 0;
    bool fg_default = true, bg_default = true;
    bool bold = false, blink = false, reverse = false;
    bool fg_ansi_low = false;  // fg is one of the 8 normal colours (bold brightens it)

    uint8_t attr() const
    {
        uint8_t f = fg_default ? 7 : fg;
        uint8_t b = bg_default ? 0 : bg;
        if (bold && (fg_default || fg_ansi_low))
            f = static_cast<uint8_t>(f | 8);
        if (reverse)
            std::swap(f, b);
        b &= 7;  // bit 3 of the background is the PC's blink bit
        return static_cast<uint8_t>((blink ? 0x80 : 0) | (b << 4) | f);
    }
};

// Reads an extended colour (5;N or 2;R;G;B, after 38 or 48) from params at
// i, which is left on the last parameter used; false when it is malformed.
bool extended_colour(const std::vector<int>& params, size_t& i, uint8_t* colour)
{
    if (i + 1 >= params.size())
        return false;
    if (params[i + 1] == 5 && i + 2 < params.size()) {
        *colour = tmux_pc_colour_of_256(params[i + 2]);
        i += 2;
        return true;
    }
    if (params[i + 1] == 2 && i + 4 < params.size()) {
        *colour = tmux_pc_colour_of_rgb(params[i + 2], params[i + 3], params[i + 4]);
        i += 4;
        return true;
    }
    i = params.size();  // nothing after a malformed colour is trusted
    return false;
}

void apply_sgr(Pen& pen, std::vector<int> params)
{
    if (params.empty())
        params.push_back(0);
    for (size_t i = 0; i < params.size(); i++) {
        const int p = params[i];
        if (p == 0) {
            pen = Pen{};
        } else if (p == 1) {
            pen.bold = true;
        } else if (p == 5 || p == 6) {
            pen.blink = true;
        } else if (p == 7) {
            pen.reverse = true;
        } else if (p == 22) {
            pen.bold = false;
        } else if (p == 25) {
            pen.blink = false;
        } else if (p == 27) {
            pen.reverse = false;
        } else if (p >= 30 && p <= 37) {
            pen.fg = tmux_pc_colour_of_ansi(p - 30), pen.fg_default = false, pen.fg_ansi_low = true;
        } else if (p >= 90 && p <= 97) {
            pen.fg = tmux_pc_colour_of_ansi(p - 90 + 8), pen.fg_default = false, pen.fg_ansi_low = false;
        } else if (p == 39) {
            pen.fg_default = true;
        } else if (p >= 40 && p <= 47) {
            pen.bg = tmux_pc_colour_of_ansi(p - 40), pen.bg_default = false;
        } else if (p >= 100 && p <= 107) {
            pen.bg = tmux_pc_colour_of_ansi(p - 100 + 8), pen.bg_default = false;
        } else if (p == 49) {
            pen.bg_default = true;
        } else if (p == 38 || p == 48) {
            uint8_t colour = 0;
            if (!extended_colour(params, i, &colour))
                continue;
            if (p == 38)
                pen.fg = colour, pen.fg_default = false, pen.fg_ansi_low = false;
            else
                pen.bg = colour, pen.bg_default = false;
        }
    }
}

// Decodes one UTF-8 character at s (n bytes left); stores its length (1 for
// a damaged byte, which reads as U+FFFD).
char32_t decode(const unsigned char* s, size_t n, size_t* length)
{
    char32_t c = 0;
    const int count = pc_utf8_decode(s, n, &c);
    *length = count > 0 ? static_cast<size_t>(count) : 1;
    return count > 0 ? c : 0xFFFD;
}

// Columns a character takes in the pane, as tmux counts them (wcwidth in a
// UTF-8 locale): 0 for a combining mark, 2 for a wide character.
int width_of(char32_t c)
{
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (c < 0x300)
        return 1;
    int w = 1;
    if (utf8) {
        const locale_t old = uselocale(utf8);
        w = wcwidth(static_cast<wchar_t>(c));
        uselocale(old);
    }
    return w < 0 ? 1 : w;
}

// A base letter and a combining mark as one Latin-1 character, or 0.
char32_t compose(char32_t base, char32_t mark)
{
    static const struct {
        char32_t mark;
        const char* bases;
        const char32_t* composed;
    } table[] = {
        {0x300, "AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
        {0x301, "AEIOUYaeiouy", U"ÁÉÍÓÚÝáéíóúý"},
        {0x302, "AEIOUaeiou", U"ÂÊÎÔÛâêîôû"},
        {0x303, "ANOano", U"ÃÑÕãñõ"},
        {0x308, "AEIOUaeiouy", U"ÄËÏÖÜäëïöüÿ"},
        {0x30A, "Aa", U"Åå"},
        {0x327, "Cc", U"Çç"},
    };
    if (base > 0x7F)
        return 0;
    for (const auto& row : table) {
        if (row.mark != mark)
            continue;
        const char* at = std::strchr(row.bases, static_cast<char>(base));
        return at && base ? row.composed[at - row.bases] : 0;
    }
    return 0;
}

class Reader {
public:
    Reader(int rows, int columns) : row_(0), col_(0)
    {
        screen_.rows = std::max(rows, 1);
        screen_.columns = std::max(columns, 1);
        screen_.cells.assign(static_cast<size_t>(screen_.rows) * screen_.columns * 2, 0);
        for (size_t i = 0; i < screen_.cells.size(); i += 2) {
            screen_.cells[i] = ' ';
            screen_.cells[i + 1] = blank_attr;
        }
    }

    void read(const std::string& text)
    {
        const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
        const size_t n = text.size();
        for (size_t i = 0; i < n;) {
            if (s[i] == 0x1B) {
                i = escape(s, n, i);
            } else if (s[i] == '\n') {
                row_++, col_ = 0, last_ = nullptr, i++;
            } else if (s[i] < 0x20 || s[i] == 0x7F) {
                i++;  // other control characters take no cell
            } else {
                size_t length;
                const char32_t c = decode(s + i, n - i, &length);
                put(c);
                i += length;
            }
        }
    }

    PaneScreen take() { return std::move(screen_); }

private:
    uint8_t* cell(int row, int col)
    {
        if (row < 0 || row >= screen_.rows || col < 0 || col >= screen_.columns)
            return nullptr;
        return &screen_.cells[(static_cast<size_t>(row) * screen_.columns + col) * 2];
    }

    void put(char32_t c)
    {
        const int width = width_of(c);
        if (width == 0) {  // a combining mark: onto the character before
            if (last_ && last_base_ != 0) {
                const char32_t composed = compose(last_base_, c);
                const int code = composed ? pc_cp437_from_unicode(composed) : -1;
                if (code >= 0)
                    last_[0] = static_cast<uint8_t>(code);
                last_base_ = 0;  // one mark per character is all the PC can show
            }
            return;
        }
        const int code = pc_cp437_from_unicode(c);
        const uint8_t attr = pen_.attr();
        for (int k = 0; k < width; k++) {
            if (uint8_t* at = cell(row_, col_ + k)) {
                at[0] = static_cast<uint8_t>(code > 0 ? code : '?');
                at[1] = attr;
            }
        }
        last_ = cell(row_, col_);
        last_base_ = width == 1 ? c : 0;
        col_ += width;
    }

    // Skips the escape sequence at i, applying SGR; returns where text goes on.
    size_t escape(const unsigned char* s, size_t n, size_t i)
    {
        if (i + 1 >= n)
            return n;
        if (s[i + 1] == '[') {  // CSI: parameters, intermediates, a final byte
            size_t j = i + 2;
            while (j < n && s[j] >= 0x20 && s[j] <= 0x3F) j++;
            while (j < n && s[j] >= 0x20 && s[j] <= 0x2F) j++;
            if (j >= n)
                return n;
            if (s[j] == 'm')
                apply_sgr(pen_, parameters(s + i + 2, s + j));
            return j + 1;
        }
        if (s[i + 1] == ']' || s[i + 1] == 'P' || s[i + 1] == '_') {  // a string up to BEL or ST
            for (size_t j = i + 2; j < n; j++) {
                if (s[j] == 0x07)
                    return j + 1;
                if (s[j] == 0x1B && j + 1 < n && s[j + 1] == '\\')
                    return j + 2;
            }
            return n;
        }
        return i + 2;  // a two-byte escape
    }

    // Numbers separated by ";" or ":" (an empty one is 0, as in 38:2::R:G:B,
    // whose colour-space field is then left out).
    static std::vector<int> parameters(const unsigned char* from, const unsigned char* to)
    {
        std::vector<int> params;
        bool colon_form = std::memchr(from, ':', static_cast<size_t>(to - from)) != nullptr;
        long value = 0;
        bool empty = true;
        for (const unsigned char* p = from;; p++) {
            if (p == to || *p == ';' || *p == ':') {
                params.push_back(static_cast<int>(value));
                if (p == to)
                    break;
                value = 0, empty = true;
                continue;
            }
            if (*p >= '0' && *p <= '9' && value < 100000)
                value = value * 10 + (*p - '0'), empty = false;
        }
        (void)empty;
        // 38:2::R:G:B carries a colour-space id before R; 38:2:R:G:B does not.
        if (colon_form && params.size() >= 6 && (params[0] == 38 || params[0] == 48) && params[1] == 2)
            params.erase(params.begin() + 2);
        return params;
    }

    PaneScreen screen_;
    Pen pen_;
    int row_, col_;
    uint8_t* last_ = nullptr;  // the cell of the last character, for a combining mark
    char32_t last_base_ = 0;
};

}  // namespace

PaneScreen tmux_parse_capture(const std::string& captured, int rows, int columns)
{
    Reader reader(rows, columns);
    reader.read(captured);
    return reader.take();
}

std::vector<uint8_t> tmux_snapshot(const PaneScreen& pane, int cursor_x, int cursor_y, int rows, int columns)
{
    rows = std::clamp(rows, 1, 255);
    columns = std::clamp(columns, 1, 255);
    cursor_x = std::clamp(cursor_x, 0, std::max(pane.columns - 1, 0));
    cursor_y = std::clamp(cursor_y, 0, std::max(pane.rows - 1, 0));
    const int left = std::max(0, cursor_x - (columns - 1));
    const int top = std::max(0, cursor_y - (rows - 1));
    std::vector<uint8_t> out;
    out.reserve(4 + static_cast<size_t>(rows) * columns * 2);
    out.push_back(static_cast<uint8_t>(rows));
    out.push_back(static_cast<uint8_t>(columns));
    out.push_back(static_cast<uint8_t>(cursor_x - left));
    out.push_back(static_cast<uint8_t>(cursor_y - top));
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            const int pr = top + r, pc = left + c;
            if (pr < pane.rows && pc < pane.columns) {
                const size_t at = (static_cast<size_t>(pr) * pane.columns + pc) * 2;
                out.push_back(pane.cells[at]);
                out.push_back(pane.cells[at + 1]);
            } else {
                out.push_back(' ');
                out.push_back(blank_attr);
            }
        }
    }
    return out;
}

int tmux_kovhelp_rows(int rows) { return rows >= 50 ? 50 : rows >= 43 ? 43 : 25; }
