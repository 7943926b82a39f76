// dbbuild_progress.h: tavlin-build's progress line on a terminal: records
// read, records written, the rate and the time left, redrawn in place at
// most a few times a second and erased before any other output.
//
// Every function takes a null progress and then does nothing, so the
// library's readers and writers report unconditionally and only a program
// with a terminal on standard error (see dbb_progress_on_terminal) shows
// anything. Nothing here fails: a write error on the terminal is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// What one progress line shows.
struct dbb_progress_figures {
    const char* phase = "reading";  // the work under way: "reading", "writing", "checking"
    uint64_t read = 0;              // input records read so far
    uint64_t written = 0;           // table records written so far
    double rate = -1;               // records a second in this phase; < 0: not known yet
    long seconds_left = -1;         // time left in this phase; < 0: not known yet
    bool writes = true;             // false: the work writes no records (no "written")
};

// The line for f, at most width - 1 columns (the last column of a terminal
// line would wrap): "reading: 1,200 records read, 0 written, 2,400
// records/s, 3 s left". Where that is too wide the rate is left off, then
// the time left, then the records written, and a line still too wide is
// cut. Numbers are grouped by
// thousands; a figure not known yet is left off.
std::string dbb_progress_line(const dbb_progress_figures& f, size_t width);

// Time left as shown: "3 s", "2 min 05 s", "1 h 02 min".
std::string dbb_progress_duration(long seconds);

// Monotonic milliseconds (CLOCK_MONOTONIC).
uint64_t dbb_progress_clock_ms();

struct dbb_progress {
    FILE* out = nullptr;                           // the terminal
    int fd = -1;                                   // its descriptor, to follow a resize; -1: keep width
    size_t width = 80;                             // its columns
    uint64_t (*now_ms)() = dbb_progress_clock_ms;  // the clock; tests give their own
    uint64_t interval_ms = 250;                    // the line is redrawn at most this often

    // Figures of the run.
    int phase = 0;  // 0 none yet, 1 reading, 2 writing
    const char* phase_name = "reading";
    bool writes = true;        // see dbb_progress_figures
    uint64_t bytes_total = 0;  // input bytes to read, 0 when not known
    uint64_t bytes_done = 0;
    uint64_t read = 0, written = 0, write_total = 0;
    uint64_t phase_start_ms = 0;     // when this phase began
    uint64_t phase_start_count = 0;  // records (read or written) when it began
    uint64_t last_draw_ms = 0;
    bool shown = false;  // a line stands on the terminal now
};

// Sets p up for `fd` when that is a terminal (width from the terminal) and
// returns true; else leaves p->out null and returns false.
bool dbb_progress_on_terminal(dbb_progress* p, int fd);

// Reading starts: total input bytes (0 when not known, then no time left is
// shown). The first line is drawn at once. Work that reads records without
// writing any (a check) names itself with phase and sets writes false.
void dbb_progress_begin_reading(dbb_progress* p, uint64_t bytes_total, const char* phase = "reading",
                                bool writes = true);
// bytes more of the input have been read, holding records more records.
void dbb_progress_read(dbb_progress* p, uint64_t bytes, uint64_t records);
// Writing of total records starts (drawn at once), then records more are
// written.
void dbb_progress_begin_writing(dbb_progress* p, uint64_t total);
void dbb_progress_wrote(dbb_progress* p, uint64_t records);
// Erases the line, if one is shown, so that other output starts on a clean
// line; the next report draws it again.
void dbb_progress_clear(dbb_progress* p);
// The figures as they stand at time now (for tests and for drawing).
dbb_progress_figures dbb_progress_now(const dbb_progress* p, uint64_t now);
