// help_reader.h - the help layer's own control of the line reader: which
// reading a file gets, and what the reader saw of the line it read last.
#pragma once
#include <cstddef>
#include <cstdint>

#include "help/help_utf8.h"

// Bytes the line reader asks the file for at a time.
constexpr size_t HLP_READ_BUFFER_SIZE = 64 * 1024;

// How the bytes of a help file are read.
constexpr int HLP_READING_BYTES = 0;  // each byte is one PC character
constexpr int HLP_READING_UTF8 = 1;   // UTF-8, each character turned into a PC character

// Decides the reading of the open file: HLP_READING_UTF8 when everything up
// to its end (or a Ctrl-Z) is valid UTF-8 with at least one multi-byte
// character, else HLP_READING_BYTES (ASCII text, code page 437 text, and a
// file that cannot be read or rewound). Only the first 64 MiB count, more
// than any document holds. Reads the file once and puts its
// position back at the start; returns the reading, which hlp_read_line then
// uses until the end of the file (hlp_reader_reset).
int hlp_reader_choose(int handle);

// Sets the reading for the lines read next (tests; hlp_reader_choose sets it
// for a file).
void hlp_reader_set_reading(int reading);
int hlp_reader_reading();

// Empties the line reader's buffer and starts the next file afresh: line
// numbers from 1, byte reading. Called at a file's end by hlp_read_line, by
// the loader when it leaves a file before its end, and by tests.
void hlp_reader_reset();

// What the last hlp_read_line met.
struct HlpReadLine {
    int reading;           // HLP_READING_BYTES or HLP_READING_UTF8
    int32_t file_line;     // the file's own line number (from 1; the parts of a cut line share it)
    int cut;               // 1: the line went on past the maximum; the rest is read next
    HlpUnmapped unmapped;  // UTF-8 reading: characters shown as "?"
};
const HlpReadLine* hlp_reader_last_line();
