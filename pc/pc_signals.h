// pc_signals.h - the signals of a program on the real terminal, taken in one
// place: by pc_start for the terminal backend and given back by pc_stop.
// Only pc/ sees this header.
//
// While the terminal is ours: SIGINT is ignored (Ctrl-C reaches the program
// as a key); SIGTERM, SIGHUP and SIGQUIT give the terminal back as it was
// (terminal modes, normal screen, cursor shown, mouse reporting off, speaker
// quiet) and then end the program as the signal would have.
#pragma once
#include <string>

// Saves the terminal modes of standard input and output and the signals'
// present actions, then installs the handlers. Call before the terminal is
// changed in any way. A second call without pc_signals_give_back does nothing.
void pc_signals_take();
// Once the terminal is taken over: the bytes that give it back (written as
// they are from the handler) and the console whose speaker must be silenced
// (-1: none). Only the first 511 bytes are kept.
void pc_signals_terminal_taken(const std::string& give_back, int speaker_fd);
// Puts back the actions saved by pc_signals_take (after the terminal has been
// given back, or when its start failed). Nothing when they were not taken.
void pc_signals_give_back();
