#pragma once
// Context help: F1 opens a window with the help text for the place being
// read, taken from the help table (HELP.DBF with its memo file HELP.DBT in
// the data directory). Without the help table F1 does nothing.

#include <string_view>

namespace lr {

// The F1 action. procedure: the procedure running the menu, form or list;
// line: unused; variable: the field or menu variable being read, empty in a
// pick list. Shows the first record, in file order, whose HELPPROC equals
// the procedure or whose HELPRVAR equals the variable (trailing blanks aside),
// and leaves the screen, cursor, colour and selected work area as they were.
void HELP(std::string_view procedure, int line, std::string_view variable);

// Reads the help table once to see that every record can be read
// (start-up, when it is there). One that cannot is told once ("The Help
// Database cannot be read.", why, "Help is not available.") and help is off
// for the rest of the run, as without a help table; HELP does the same when
// reading fails.
void check_help_table();

// Binds F1 to HELP for the rest of the run, with the innermost named
// procedure and the name of the field being read.
void bind_help();

inline constexpr std::string_view kHelpInstruction =
    "Use PgDn and PgUp to scroll through the Help Screen Esc to quit";

}  // namespace lr
