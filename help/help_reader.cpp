// help_reader.cpp - reading a help file line by line through one 2048-byte
// buffer, as DOS text: carriage returns dropped, a Ctrl-Z ends the file.
#include <algorithm>
#include <cstring>

#include "dosfile/dosfile.h"
#include "help/help_doc.h"
#include "help/help_reader.h"
#include "help/help_utf8.h"

static constexpr size_t read_buffer_size = 2048;
static constexpr char end_of_file_mark = 26;   // Ctrl-Z

static char read_buffer[read_buffer_size];
static size_t read_fill;   // bytes in the buffer
static size_t read_pos;    // next byte to hand out

void hlp_reader_reset()
{
    read_fill = 0;
    read_pos = 0;
}

static bool refill(int handle)
{
    const long n = dos_read(handle, read_buffer, read_buffer_size);
    read_pos = 0;
    read_fill = n > 0 ? static_cast<size_t>(n) : 0;
    return read_fill > 0;
}

// Terminates the line of n characters, reads it as UTF-8 when it may be
// that, and returns result.
static int end_line(char* line, size_t n, unsigned high_bits, int result)
{
    line[n] = '\0';
    if (high_bits)
        hlp_utf8_to_cp437(line);
    return result;
}

int hlp_read_line(int handle, char* line, int16_t max)
{
    const size_t limit = max < 1 ? 1 : static_cast<size_t>(max);
    size_t n = 0;
    unsigned high_bits = 0;   // any byte past ASCII: the line may be UTF-8
    for (;;) {
        if (read_pos >= read_fill && !refill(handle))
            break;
        // Plain characters up to the next line feed, carriage return or
        // Ctrl-Z are taken as one run.
        const char* start = read_buffer + read_pos;
        size_t run = std::min(read_fill - read_pos, limit - n);
        for (const char stop : {'\n', '\r', end_of_file_mark}) {
            if (const void* found = std::memchr(start, stop, run))
                run = static_cast<size_t>(static_cast<const char*>(found) - start);
        }
        std::memcpy(line + n, start, run);
        // The PC shows a NUL byte as a blank; kept as 0 it would end the line.
        for (size_t k = n; k < n + run; k++) {
            high_bits |= static_cast<unsigned char>(line[k]) & 0x80u;
            if (line[k] == '\0')
                line[k] = ' ';
        }
        n += run;
        read_pos += run;
        if (read_pos >= read_fill)
            continue;
        const char c = read_buffer[read_pos++];
        if (c == end_of_file_mark)
            break;
        if (c == '\r')
            continue;
        if (c == '\n')
            return end_line(line, n, high_bits, 1);
        // A full line: this character starts the next one (a line feed
        // right here only ended the full line and was taken above).
        read_pos--;
        return end_line(line, n, high_bits, 1);
    }
    hlp_reader_reset();
    return end_line(line, n, high_bits, 0);
}
