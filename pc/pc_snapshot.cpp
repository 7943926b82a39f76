// pc_snapshot.cpp - reading the caller's screen snapshot into video memory.
#include "pc/pc_snapshot.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "pc/pc_memory.h"

int pc_snapshot_apply(const uint8_t* data, size_t size, int rows, int columns)
{
    if (!data || rows <= 0 || columns <= 0 || size < 4)
        return 0;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (data[0] != rows || data[1] != columns || size != 4 + 2 * cells)
        return 0;
    const uint8_t col = data[2], row = data[3];
    if (col >= columns || row >= rows)
        return 0;
    if (2 * cells > 0x8000)  // more than the colour text window holds
        return 0;
    for (size_t i = 0; i < 2 * cells; ++i) *pc_mem(PC_SEG_TEXT_COLOR, static_cast<uint16_t>(i)) = data[4 + i];
    *pc_mem(0, PC_OFF_MARKER) = col;
    *pc_mem(0, PC_OFF_MARKER + 1) = row;
    *pc_mem(0, PC_OFF_MARKER + 2) = 1;
    return 1;
}

int pc_snapshot_load(const char* path, int rows, int columns)
{
    if (!path || !*path || rows <= 0 || columns <= 0)
        return 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    // Read one byte more than a matching snapshot holds, so that a longer file
    // is recognised as the wrong size; never more.
    const size_t want = 4 + 2 * static_cast<size_t>(rows) * static_cast<size_t>(columns);
    std::vector<uint8_t> buf(want + 1);
    size_t got = 0;
    while (got < buf.size()) {
        const ssize_t n = read(fd, buf.data() + got, buf.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    return pc_snapshot_apply(buf.data(), got, rows, columns);
}
