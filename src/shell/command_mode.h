#pragma once
// The command-line words that run without the screen (the commands of
// command_table.h). Everything else on the command line is the league
// program's own (/D, /5, /MONO, ...).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lr {

// When the words ask for one of the commands (or one of its other words:
// -h, -?, /?, -V), runs it, writing to `out` and `err`, and returns its exit
// status (command_table.h). A word beginning with "--" that is no command
// is an error: one line and a pointer to --help on `err`, status 2. nullopt:
// the words are for the league program (which ignores a word it does not
// know, "-v" as well).
std::optional<int> run_command_mode(const std::vector<std::string>& words, std::FILE* out, std::FILE* err);

}  // namespace lr
