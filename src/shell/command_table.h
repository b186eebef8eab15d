#pragma once
// The commands that run without the screen (--check, --repair, ...), as one
// table: each row is a word, what follows it, its lines of --help and the
// function that runs it. A new command is a row in command_table.cpp and a
// function in a file of its own; parsing, the usage text and the league's
// directory, lock and tables come from here and from league_command.h.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// The exit statuses of the program and of every command; exit_statuses()
// says what each means, for --help and the manual page.
inline constexpr int kExitDone = 0;      // done; for --check: no damage found
inline constexpr int kExitFailed = 1;    // the league could not be worked on, damage found or left, or a failure
inline constexpr int kExitUsage = 2;     // words that are no option or command, or a terminal that cannot serve

struct ExitStatus {
  std::string_view status;   // "0", ..., "128+n"
  std::string_view meaning;  // its lines of --help, one per \n
};
// Every exit status, in order. The manual page's EXIT STATUS says the same
// (a test holds them together).
std::span<const ExitStatus> exit_statuses();

// The words that followed a command's own.
struct CommandCall {
  std::vector<std::string> operands;     // the row's required operands, in order
  std::optional<std::string> directory;  // the league's directory, when given
  std::vector<std::string> flags;        // the row's flags that were given ("--dry-run")
  bool has(std::string_view flag) const;
};

struct CommandSpec {
  std::string_view word;                       // "--check"
  std::vector<std::string_view> aliases = {};  // other words for it ("-h", "/?")
  std::vector<std::string_view> operands = {};  // names of the required operands ("OUTDIR")
  bool league_directory = false;               // an optional [directory] may follow
  std::vector<std::string_view> flags = {};     // flags the command takes ("--dry-run")
  std::string_view help = {};                  // its lines of --help (after the word), one per \n
  int (*run)(const CommandCall&, std::FILE* out, std::FILE* err) = nullptr;
};

// Every command, in the order --help lists them.
std::span<const CommandSpec> command_table();

// The usage text --help prints.
std::string usage_text();

}  // namespace lr
