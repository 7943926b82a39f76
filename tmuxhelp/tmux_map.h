// tmux_map.h - which help file kovhelp-tmux opens for the program running in
// the pane, from a small map file.
//
// The map file is plain text, one entry a line:
//
//     # comment
//     PROGRAM   HELPFILE
//     *         HELPFILE
//
// PROGRAM is compared with tmux's #{pane_current_command} (the name of the
// program in the foreground of the pane, exactly, case and all); "*" matches
// every program. HELPFILE is the rest of the line with the blanks around it
// taken off: a help file name as kovhelp takes it (looked up in the current
// directory, then in $KOVHELP), or a path. The first entry that matches wins;
// blank lines and lines starting with "#" are skipped. Without a match (or
// without a map file) the help file is kovhelp's own manual.
//
// The map file is $KOVHELP_TMUX_MAP when set; else
// $XDG_CONFIG_HOME/kovhelp/tmux.map, with $XDG_CONFIG_HOME defaulting to
// $HOME/.config.
#pragma once
#include <string>

// The manual kovhelp opens without a file name.
constexpr const char* TMUX_DEFAULT_HELP_FILE = "XW_HELP0.HLP";

// The help file for program given the text of a map file.
std::string tmux_map_lookup(const std::string& map_text, const std::string& program);

// The path of the map file from the environment (empty when neither
// variable that would place it is set).
std::string tmux_map_path();

// The help file for program from the map file at path; the default manual
// when path is empty or cannot be read.
std::string tmux_map_help_file(const std::string& path, const std::string& program);
