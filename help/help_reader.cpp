// help_reader.cpp - reading a help file line by line through one read
// buffer, as DOS text: carriage returns dropped, a Ctrl-Z ends the file.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dosfile/dosfile.h"
#include "help/help_doc.h"
#include "help/help_reader.h"
#include "help/help_utf8.h"

// Large reads: a 2.5 MB help file takes 40 system calls instead of 1,300,
// which was a tenth of its load time. The line rules do not depend on where
// a read ends.
static constexpr size_t read_buffer_size = HLP_READ_BUFFER_SIZE;
static constexpr unsigned char end_of_file_mark = 26;   // Ctrl-Z

static unsigned char read_buffer[read_buffer_size];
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

// The number of leading bytes of p[0, length) that are printable ASCII (32
// to 127): the bytes that are copied as they are. Eight at a time: a word
// with no byte below 32 and none from 128 up has no high bit in w | (w - 32
// in every byte), since only those bytes set one there.
static size_t plain_prefix(const unsigned char* p, size_t length)
{
    constexpr uint64_t blanks = 0x2020202020202020ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        if (((w - blanks) | w) & high)
            break;
    }
    while (i < length && p[i] >= 32 && p[i] < 128)
        i++;
    return i;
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
        // Printable characters are copied as one run; the loop stops at
        // the first other byte, the end of the buffer or a full line.
        const size_t take = plain_prefix(read_buffer + read_pos, std::min(read_fill - read_pos, limit - n));
        std::memcpy(line + n, read_buffer + read_pos, take);
        n += take;
        read_pos += take;
        if (read_pos >= read_fill)
            continue;
        const unsigned char c = read_buffer[read_pos++];
        if (c == '\n')
            return end_line(line, n, high_bits, 1);
        if (c == end_of_file_mark)
            break;
        if (c == '\r')
            continue;
        if (n == limit) {
            // A full line: this character starts the next one (a line feed
            // right here only ended the full line and was taken above).
            read_pos--;
            return end_line(line, n, high_bits, 1);
        }
        high_bits |= c & 0x80u;
        // The PC shows a NUL byte as a blank; kept as 0 it would end the line.
        line[n++] = c == '\0' ? ' ' : static_cast<char>(c);
    }
    hlp_reader_reset();
    return end_line(line, n, high_bits, 0);
}
