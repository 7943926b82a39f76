// help_reader.cpp - reading a help file line by line through one 2048-byte
// buffer, as DOS text: carriage returns dropped, a Ctrl-Z ends the file.
#include <cstring>

#include "dosfile/dosfile.h"
#include "help/help_doc.h"
#include "help/help_reader.h"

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

int hlp_read_line(int handle, char* line, int16_t max)
{
    const size_t limit = max < 1 ? 1 : static_cast<size_t>(max);
    size_t n = 0;
    for (;;) {
        if (read_pos >= read_fill && !refill(handle))
            break;
        const char c = read_buffer[read_pos++];
        if (c == end_of_file_mark)
            break;
        if (c == '\r')
            continue;
        if (c == '\n') {
            line[n] = '\0';
            return 1;
        }
        if (n == limit) {
            // A full line: this character starts the next one (a line feed
            // right here only ended the full line and was taken above).
            read_pos--;
            line[n] = '\0';
            return 1;
        }
        line[n++] = c;
    }
    hlp_reader_reset();
    line[n] = '\0';
    return 0;
}
