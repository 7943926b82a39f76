// dbbuild_progress.cpp: the progress line: its text, its timing, and
// drawing it in place with a carriage return and erase-to-end-of-line.
#include "dbbuild/dbbuild_progress.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string grouped(uint64_t n)
{
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The terminal's columns as they are now: a window made narrower during a
// run must not make the line wrap (a wrapped line is not redrawn in place).
void follow_width(dbb_progress* p)
{
    winsize ws{};
    if (p->fd >= 0 && ioctl(p->fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        p->width = ws.ws_col;
}

void draw(dbb_progress* p, uint64_t now)
{
    follow_width(p);
    std::string line = dbb_progress_line(dbb_progress_now(p, now), p->width);
    // \r and erase to the end of the line: a shorter line leaves nothing of
    // the longer one before it.
    std::fprintf(p->out, "\r%s\x1b[K", line.c_str());
    std::fflush(p->out);
    p->shown = true;
    p->last_draw_ms = now;
}

// Redraws when the last line is older than the interval.
void tick(dbb_progress* p)
{
    uint64_t now = p->now_ms();
    if (!p->shown || now - p->last_draw_ms >= p->interval_ms)
        draw(p, now);
}

void begin_phase(dbb_progress* p, int phase, uint64_t count)
{
    p->phase = phase;
    p->phase_start_ms = p->now_ms();
    p->phase_start_count = count;
    draw(p, p->phase_start_ms);
}

}  // namespace

std::string dbb_progress_duration(long s)
{
    char buf[48];
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%ld s", s);
    else if (s < 3600)
        std::snprintf(buf, sizeof buf, "%ld min %02ld s", s / 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld h %02ld min", s / 3600, s % 3600 / 60);
    return buf;
}

std::string dbb_progress_line(const dbb_progress_figures& f, size_t width)
{
    std::string reads = std::string(f.phase) + ": " + grouped(f.read) + " records read";
    std::string head = f.writes ? reads + ", " + grouped(f.written) + " written" : reads;
    std::string rate = f.rate >= 0 ? ", " + grouped(static_cast<uint64_t>(f.rate + 0.5)) + " records/s" : "";
    std::string left = f.seconds_left >= 0 ? ", " + dbb_progress_duration(f.seconds_left) + " left" : "";
    size_t room = width > 0 ? width - 1 : 0;
    // On a narrow terminal the rate goes first, then the time left, then
    // the records written.
    for (const std::string& line : {head + rate + left, head + left, head, reads})
        if (line.size() <= room)
            return line;
    return reads.substr(0, room);
}

uint64_t dbb_progress_clock_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

bool dbb_progress_on_terminal(dbb_progress* p, int fd)
{
    if (!isatty(fd))
        return false;
    p->out = fd == 2 ? stderr : fd == 1 ? stdout : nullptr;
    if (!p->out)
        return false;
    p->fd = fd;
    follow_width(p);
    return true;
}

dbb_progress_figures dbb_progress_now(const dbb_progress* p, uint64_t now)
{
    dbb_progress_figures f;
    f.phase = p->phase == 2 ? "writing" : p->phase_name;
    f.writes = p->writes;
    f.read = p->read;
    f.written = p->written;
    // Half a second of work before a rate: the first moments say little.
    uint64_t elapsed = now - p->phase_start_ms;
    if (elapsed < 500)
        return f;
    uint64_t count = (p->phase == 2 ? p->written : p->read) - p->phase_start_count;
    f.rate = static_cast<double>(count) * 1000.0 / static_cast<double>(elapsed);
    // The time left goes by the share done: input bytes while reading,
    // records while writing.
    uint64_t done = p->phase == 2 ? p->written : p->bytes_done;
    uint64_t total = p->phase == 2 ? p->write_total : p->bytes_total;
    if (total > 0 && done > 0 && done <= total)
        f.seconds_left = static_cast<long>(static_cast<double>(elapsed) * static_cast<double>(total - done) /
                                               static_cast<double>(done) / 1000.0 +
                                           0.5);
    return f;
}

void dbb_progress_begin_reading(dbb_progress* p, uint64_t bytes_total, const char* phase, bool writes)
{
    if (!p || !p->out)
        return;
    p->bytes_total = bytes_total;
    p->bytes_done = 0;
    p->phase_name = phase;
    p->writes = writes;
    begin_phase(p, 1, p->read);
}

void dbb_progress_read(dbb_progress* p, uint64_t bytes, uint64_t records)
{
    if (!p || !p->out)
        return;
    p->bytes_done += bytes;
    p->read += records;
    tick(p);
}

void dbb_progress_begin_writing(dbb_progress* p, uint64_t total)
{
    if (!p || !p->out)
        return;
    p->write_total = total;
    begin_phase(p, 2, p->written);
}

void dbb_progress_wrote(dbb_progress* p, uint64_t records)
{
    if (!p || !p->out)
        return;
    p->written += records;
    tick(p);
}

void dbb_progress_clear(dbb_progress* p)
{
    if (!p || !p->out || !p->shown)
        return;
    std::fputs("\r\x1b[K", p->out);
    std::fflush(p->out);
    p->shown = false;
}
