// help_history.h - the places Prev and Index go back to.
//
// Entries 0 to 9 are a stack of places, entry 9 the newest; the valid ones
// are the top history_count entries (9, 8, ... down to 10 - history_count).
// Entry 10 is the start entry: the file the viewer started with, at its
// first line and column. It is never changed after hlp_history_start.
#pragma once
#include <cstdint>

#include "help/help_doc.h"

constexpr int HLP_HISTORY_PLACES = 10;  // places kept; pushing an eleventh loses the oldest
constexpr int HLP_HISTORY_START = 10;   // index of the start entry

struct HistoryEntry {
    char file_name[HLP_NAME_MAX + 1];
    int16_t left_column;
    int16_t cursor_column;
    int16_t top_line;
    int16_t cursor_row;
};

extern HistoryEntry help_history[HLP_HISTORY_PLACES + 1];
extern uint16_t history_count;

// Forgets every place and makes file_name (cut to HLP_NAME_MAX characters)
// the start entry at line 0, column 0.
void hlp_history_start(const char* file_name);
// Pushes a place: entries 1-9 move down to 0-8, entry 9 takes the place and
// the count grows up to 10. Never fails; the oldest place is lost when full.
void hlp_history_push(const HistoryEntry& place);
// Takes the newest place (the count goes down by one), or the start entry
// when none is left; entries 0-8 then move up to 1-9. Never fails.
HistoryEntry hlp_history_pop();
