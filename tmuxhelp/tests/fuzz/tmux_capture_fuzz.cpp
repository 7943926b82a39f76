// tmux_capture_fuzz.cpp: libFuzzer target for captured tmux pane text (any
// bytes: text, SGR and other escapes, UTF-8 good and bad): the pane read into
// PC cells and the snapshot cut from it, which kovhelp must then accept.
// Input: a byte each for the pane's rows and columns, the cursor column and
// row (signed, so outside the pane too), then the captured text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pc/pc_snapshot.h"
#include "tmuxhelp/tmux_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int rows = data[0] % 60 + 1;
    const int columns = data[1] % 120 + 1;
    const int cursor_x = static_cast<int8_t>(data[2]) * 2;
    const int cursor_y = static_cast<int8_t>(data[3]);
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    const PaneScreen pane = tmux_parse_capture(text, rows, columns);
    if (pane.rows != rows || pane.columns != columns || pane.cells.size() != static_cast<size_t>(rows) * columns * 2)
        std::abort();
    const int snapshot_rows = tmux_kovhelp_rows(rows);
    const std::vector<uint8_t> snapshot = tmux_snapshot(pane, cursor_x, cursor_y, snapshot_rows, 80);
    if (snapshot.size() != 4 + static_cast<size_t>(snapshot_rows) * 80 * 2 || snapshot[0] != snapshot_rows ||
        snapshot[1] != 80 || snapshot[2] >= 80 || snapshot[3] >= snapshot_rows)
        std::abort();
    return 0;
}
