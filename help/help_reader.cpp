// help_reader.cpp - reading a help file line by line through one read
// buffer, as DOS text: carriage returns dropped, a Ctrl-Z ends the file. A
// file is read byte for byte, or as UTF-8 turned into PC characters.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "dosfile/dosfile.h"
#include "help/help_doc.h"
#include "help/help_reader.h"
#include "help/help_utf8.h"

// Large reads: a 2.5 MB help file takes 40 system calls instead of 1,300,
// which was a tenth of its load time. The line rules do not depend on where
// a read ends.
static constexpr size_t read_buffer_size = HLP_READ_BUFFER_SIZE;
static constexpr char end_of_file_mark = 26;  // Ctrl-Z

static char read_buffer[read_buffer_size];
static size_t read_fill;  // bytes in the buffer
static size_t read_pos;   // next byte to hand out
static int reading = HLP_READING_BYTES;
static int32_t next_file_line = 1;
static HlpReadLine last_line;

void hlp_reader_reset()
{
    read_fill = 0;
    read_pos = 0;
    reading = HLP_READING_BYTES;
    next_file_line = 1;
}

void hlp_reader_set_reading(int r) { reading = r == HLP_READING_UTF8 ? HLP_READING_UTF8 : HLP_READING_BYTES; }

int hlp_reader_reading() { return reading; }

const HlpReadLine* hlp_reader_last_line() { return &last_line; }

// The most of a file that decides its reading: more than the longest
// document holds (HLP_MAX_LINES lines of 255 characters of up to 4 bytes),
// so a huge file is not read through twice for a part that is never shown.
static constexpr size_t choose_limit = size_t{64} << 20;

int hlp_reader_choose(int handle)
{
    HlpUtf8Test test{};
    unsigned char chunk[16384];
    bool ended = false;
    size_t scanned = 0;
    while (!ended && scanned < choose_limit) {
        const long n = dos_read(handle, chunk, sizeof chunk);
        if (n < 0) {
            test.invalid = true;
            break;
        }
        if (n == 0) {
            ended = true;
            break;
        }
        size_t length = static_cast<size_t>(n);
        scanned += length;
        if (const void* mark = std::memchr(chunk, end_of_file_mark, length)) {
            length = static_cast<size_t>(static_cast<const unsigned char*>(mark) - chunk);
            ended = true;
        }
        hlp_utf8_test_feed(&test, chunk, length);
        if (test.invalid)
            break;
    }
    if (!ended)
        test.pending_length = 0;  // cut by the limit, not by the file's end
    const int chosen = dos_seek(handle, 0) == 0 ? hlp_utf8_test_result(&test) : HLP_READING_BYTES;
    hlp_reader_reset();
    reading = chosen;
    return chosen;
}

static bool refill(int handle)
{
    const long n = dos_read(handle, read_buffer, read_buffer_size);
    read_pos = 0;
    read_fill = n > 0 ? static_cast<size_t>(n) : 0;
    return read_fill > 0;
}

// Notes how the line ended and returns result; a line that ended at a line
// feed moves the file's line number on.
static int end_line(bool line_feed, bool cut, int result)
{
    last_line.cut = cut ? 1 : 0;
    if (line_feed)
        next_file_line++;
    return result;
}

static int start_line()
{
    last_line.reading = reading;
    last_line.file_line = next_file_line;
    last_line.cut = 0;
    last_line.unmapped = HlpUnmapped{};
    return 0;
}

// The number of leading bytes of p[0, length) that are printable ASCII (32
// to 127): the bytes that are copied as they are. Eight at a time: a word
// with no byte below 32 and none from 128 up has no high bit in w | (w - 32
// in every byte), since only those bytes set one there.
static size_t plain_prefix(const char* text, size_t length)
{
    constexpr uint64_t blanks = 0x2020202020202020ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        if (((w - blanks) | w) & high)
            break;
    }
    while (i < length && p[i] >= 32 && p[i] < 128) i++;
    return i;
}

// Byte for byte: printable characters are copied as one run; the loop stops
// at the first other byte, the end of the buffer or a full line.
static int read_bytes(int handle, char* line, size_t limit)
{
    size_t n = 0;
    for (;;) {
        if (read_pos >= read_fill && !refill(handle))
            break;
        const size_t take = plain_prefix(read_buffer + read_pos, std::min(read_fill - read_pos, limit - n));
        std::memcpy(line + n, read_buffer + read_pos, take);
        n += take;
        read_pos += take;
        if (read_pos >= read_fill)
            continue;
        const char c = read_buffer[read_pos++];
        if (c == end_of_file_mark)
            break;
        if (c == '\r')
            continue;
        if (c == '\n') {
            line[n] = '\0';
            return end_line(true, false, 1);
        }
        if (n == limit) {
            // A full line: this character starts the next one (a line feed
            // right here only ended the full line and was taken above).
            read_pos--;
            line[n] = '\0';
            return end_line(false, true, 1);
        }
        // The PC shows a NUL byte as a blank; kept as 0 it would end the line.
        line[n++] = c == '\0' ? ' ' : c;
    }
    line[n] = '\0';
    hlp_reader_reset();
    return end_line(false, false, 0);
}

// UTF-8: the limit counts characters, so a character is never cut in two by
// the split of a long line; the line's bytes are gathered and then turned
// into PC characters.
static int read_utf8(int handle, char* line, size_t limit)
{
    static std::string raw;
    raw.clear();
    size_t characters = 0;
    int result = 0;
    bool line_feed = false;
    bool cut = false;
    for (;;) {
        if (read_pos >= read_fill && !refill(handle))
            break;
        const unsigned char c = static_cast<unsigned char>(read_buffer[read_pos]);
        if (c == end_of_file_mark)
            break;
        if (c == '\r') {
            read_pos++;
            continue;
        }
        if (c == '\n') {
            read_pos++;
            line_feed = true;
            result = 1;
            break;
        }
        const bool starts_character = (c & 0xC0) != 0x80;
        // A damaged file (changed since its reading was chosen) cannot make
        // a line longer than its characters could be.
        if ((starts_character && characters == limit) || raw.size() >= 4 * limit) {
            cut = true;
            result = 1;
            break;
        }
        read_pos++;
        characters += starts_character;
        raw.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    hlp_utf8_to_pc(reinterpret_cast<const unsigned char*>(raw.data()), raw.size(), line, limit + 1,
                   &last_line.unmapped);
    if (result == 0)
        hlp_reader_reset();
    return end_line(line_feed, cut, result);
}

int hlp_read_line(int handle, char* line, int16_t max)
{
    const size_t limit = max < 1 ? 1 : static_cast<size_t>(max);
    start_line();
    return reading == HLP_READING_UTF8 ? read_utf8(handle, line, limit) : read_bytes(handle, line, limit);
}
