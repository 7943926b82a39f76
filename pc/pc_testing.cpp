// pc_testing.cpp - the headless start-up and screen readers used by layer tests.
#include "pc/pc_testing.h"

#include "pc/pc.h"
#include "pc/pc_cp437.h"

namespace {

// The buffer the readers use instead of the text page, or null.
struct CellSource {
    // A null `cells` means the readers use the text page. The column and row counts matter only
    // when `cells` is set.
    uint8_t* cells = nullptr;
    int columns = 0;
    int rows = 0;
};
CellSource g_source;

}  // namespace

int pc_test_start(int rows)
{
    // The redirection is cleared before pc_start, so a buffer set by an earlier test doesn't
    // outlive it.
    g_source = CellSource{};
    PcOptions options;
    options.backend = PcBackend::Headless;
    options.clock = PcClockKind::Manual;
    options.headless_rows = rows;
    std::string why;
    return pc_start(options, &why);
}

// The segment is picked on every call from the current mode, so switching to or from mode 7
// between reads changes where cells come from.
static uint16_t text_segment() { return pc_vga.mode == 7 ? PC_SEG_TEXT_MONO : PC_SEG_TEXT_COLOR; }

void pc_test_read_cells_from(uint8_t* cells, int columns, int rows)
{
    // A null buffer restores the text page whatever columns and rows are passed.
    g_source = cells ? CellSource{cells, columns, rows} : CellSource{};
}

static int screen_columns() { return g_source.cells ? g_source.columns : pc_vga.columns; }
static int screen_rows() { return g_source.cells ? g_source.rows : pc_vga.rows; }

static bool on_screen(int col, int row)
{
    return col >= 0 && row >= 0 && col < screen_columns() && row < screen_rows();
}

// Cells are two bytes each in row-major order. For example, in 80 columns, column 5 of row 2 is
// 2*(160+5) = 330.
static uint16_t cell_offset(int col, int row) { return static_cast<uint16_t>(2 * (row * screen_columns() + col)); }

uint16_t pc_test_cell(int col, int row)
{
    if (!on_screen(col, row))
        return 0;
    if (g_source.cells) {
        const uint8_t* cell = g_source.cells + cell_offset(col, row);
        // The character is in byte 0 and the attribute in byte 1, the same layout as the 16-bit
        // words read from text memory.
        return static_cast<uint16_t>(cell[1] << 8 | cell[0]);
    }
    return pc_peek16(text_segment(), cell_offset(col, row));
}

uint8_t pc_test_char(int col, int row) { return static_cast<uint8_t>(pc_test_cell(col, row) & 0xFF); }
uint8_t pc_test_attr(int col, int row) { return static_cast<uint8_t>(pc_test_cell(col, row) >> 8); }

void pc_test_put(int col, int row, uint8_t ch, uint8_t attr)
{
    if (!on_screen(col, row))
        return;
    if (g_source.cells) {
        uint8_t* cell = g_source.cells + cell_offset(col, row);
        cell[0] = ch;
        cell[1] = attr;
        return;
    }
    pc_poke16(text_segment(), cell_offset(col, row), static_cast<uint16_t>(attr << 8 | ch));
}

void pc_test_fill_pattern()
{
    // Characters cycle through A to Z along diagonals, and attributes run from 10h to 6Fh, so no
    // cell has a black background. For example, (0,0) is 'A' on 10h and (1,2) is 'D' on 17h.
    for (int y = 0; y < screen_rows(); y++)
        for (int x = 0; x < screen_columns(); x++)
            pc_test_put(x, y, static_cast<uint8_t>('A' + (x + y) % 26),
                        static_cast<uint8_t>(0x10 + (x + 3 * y) % 0x60));
}

std::string pc_test_text(int row, int x0, int x1)
{
    std::string text;
    // Columns outside the screen come back as NUL characters, and an x1 below x0 gives an empty
    // string.
    for (int col = x0; col <= x1; ++col) text += static_cast<char>(pc_test_char(col, row));
    return text;
}

std::string pc_test_row_text(int row) { return pc_test_text(row, 0, screen_columns() - 1); }

std::string pc_test_screen_text()
{
    std::string text;
    for (int row = 0; row < screen_rows(); ++row) text += pc_test_row_text(row) + '\n';
    return text;
}

// Code points up to U+FFFF are encoded in one to three bytes. There is no four-byte form.
static void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string pc_test_row_utf8(int row)
{
    std::string text;
    for (int col = 0; col < screen_columns(); ++col) append_utf8(text, pc_cp437_to_unicode(pc_test_char(col, row)));
    return text;
}

std::string pc_test_screen_utf8()
{
    std::string text;
    for (int row = 0; row < screen_rows(); ++row) text += pc_test_row_utf8(row) + '\n';
    return text;
}

std::string pc_test_row_attrs(int row)
{
    // The high nibble comes first, so 1Fh reads as "1F".
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (int col = 0; col < screen_columns(); ++col) {
        uint8_t a = pc_test_attr(col, row);
        text += hex[a >> 4];
        text += hex[a & 0x0F];
    }
    return text;
}

std::string pc_test_screen_attrs()
{
    std::string text;
    for (int row = 0; row < screen_rows(); ++row) text += pc_test_row_attrs(row) + '\n';
    return text;
}

std::string pc_test_screen_bytes()
{
    std::string bytes;
    for (int row = 0; row < screen_rows(); ++row)
        for (int col = 0; col < screen_columns(); ++col) {
            uint16_t cell = pc_test_cell(col, row);
            bytes += static_cast<char>(cell & 0xFF);
            bytes += static_cast<char>(cell >> 8);
        }
    return bytes;
}

// The cursor always comes from pc_vga, even while pc_test_read_cells_from points the cell readers
// at another buffer.
PcTestCursor pc_test_cursor()
{
    PcTestCursor cursor;
    cursor.col = pc_vga.cursor_col;
    cursor.row = pc_vga.cursor_row;
    cursor.shape = pc_vga.cursor_shape;
    return cursor;
}
