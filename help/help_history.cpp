// help_history.cpp - the places Prev and Index go back to.
#include "help/help_history.h"

#include <cstring>

HistoryEntry help_history[HLP_HISTORY_PLACES + 1];
uint16_t history_count;

void hlp_history_start(const char* file_name)
{
    std::memset(help_history, 0, sizeof help_history);
    history_count = 0;
    std::strncpy(help_history[HLP_HISTORY_START].file_name, file_name, HLP_NAME_MAX);
}

void hlp_history_push(const HistoryEntry& place)
{
    std::memmove(&help_history[0], &help_history[1], (HLP_HISTORY_PLACES - 1) * sizeof(HistoryEntry));
    help_history[HLP_HISTORY_PLACES - 1] = place;
    help_history[HLP_HISTORY_PLACES - 1].file_name[HLP_NAME_MAX] = '\0';
    if (history_count < HLP_HISTORY_PLACES)
        history_count++;
}

HistoryEntry hlp_history_pop()
{
    HistoryEntry taken;
    if (history_count > 0) {
        taken = help_history[HLP_HISTORY_PLACES - 1];
        history_count--;
    } else {
        taken = help_history[HLP_HISTORY_START];
    }
    // Entry 0 keeps its content: it lies below the valid entries from now on.
    std::memmove(&help_history[1], &help_history[0], (HLP_HISTORY_PLACES - 1) * sizeof(HistoryEntry));
    return taken;
}
