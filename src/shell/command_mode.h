#pragma once
// The command-line words that run without the screen: --help, --version,
// --check [directory] and --repair [directory]. Everything else on the
// command line is the league program's own (/D, /5, /MONO, ...).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lr {

// The usage text --help prints: the program's options, BOWLDRV and the
// drive and printer variables.
std::string usage_text();

// When the words ask for one of the commands (any word beginning with
// "--"), runs it, writing to `out` and `err`, and returns the exit status:
// 0 done (and no damage found), 1 damage found or left, 2 a word that is no
// option or a directory that is not there. nullopt: the words are for the
// league program.
std::optional<int> run_command_mode(const std::vector<std::string>& words, std::FILE* out, std::FILE* err);

}  // namespace lr
