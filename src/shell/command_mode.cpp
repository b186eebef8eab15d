/*
 * Builds the help text and runs the commands that need no screen. run_command_mode looks for the
 * first word that names a row of command_table(), parse sorts the remaining words into flags,
 * operands and directory, and the row's function gets the result. A bad call ends in usage_error
 * before that function is reached. The help text is put together from the same rows, so a
 * command's syntax and its help entry follow the table.
 */
#include "shell/command_mode.h"

#include <algorithm>
#include <variant>

#include "shell/command_table.h"
#include "shell/version.h"

namespace lr {
namespace {

constexpr std::string_view kUsageHead = "Usage: laneroll [/5] [/C | /M] [/NL] [/Dpath]\n";

// The line break right after the opening bracket is part of the text: it leaves a blank line
// between the synopsis and this section.
constexpr std::string_view kAbout = R"(
Laneroll keeps the records of a bowling league in dBASE III tables in one
data directory. It runs full-screen in a terminal of at least 80 columns
by 25 rows and is worked from the keyboard.

Options (whole words, any letter case):
  /5, /5PIN, /FIVEPIN          a five-pin league: scores up to 450, no
                               ABC/WIBC awards
  /C, /COLOR, /COLOUR, /CGA    the colour screen, whatever the terminal says
  /M, /MONO, /BW, /B&W, /MDA   the monochrome screen (wins over the colour
                               words)
  /NOLOGO, /NL                 no title screen
  /Dpath                       the league's data directory, as one word: a
                               host path (/D/home/me/league) or a DOS path
                               (/DC:\FALL89)
)";

constexpr std::string_view kEnvironment = R"(
A command's [directory] is the data directory the program would use
without /D when none is given.

Environment:
  BOWLDRV                  the data directory when /D gives none (taken in
                           capitals); without it, the current directory
  LANEROLL_DRIVE_C         the host directory of drive C: (/ when unset);
  LANEROLL_DRIVE_x         likewise for any drive letter x (an unmapped
                           drive does not exist; A: and B: are removable)
  LANEROLL_LPT1 .. LANEROLL_LPT3, LANEROLL_COM1, LANEROLL_COM2
                           where a printer port prints: a device, a file,
                           or |command to pipe each report to a command
                           such as the print spooler ("|lp -d office");
                           as PDF: pdf|command ("pdf|lp -d office") or a
                           file ending in .pdf; by default /dev/lp0-2 and
                           /dev/ttyS0-1
  LANEROLL_JOB             set for a print command: the report's and the
                           league's name (|lp -t "$LANEROLL_JOB")
  PAPERSIZE                the paper of PDF reports, a4 or letter (else
                           /etc/papersize; A4 when neither says)
  LANEROLL_PUBLISH         a directory: while the program runs, the league
                           is written there as a web site (as --publish
                           does) at start and after changes to it, once
                           back at a menu; a failure shows on the error
                           line and changes nothing else
  TERM                     the terminal; it must be able to place the
                           cursor
  NO_COLOR                 when not empty, no colours on the screen
)";

// "--publish OUTDIR [directory] [--dry-run]"
std::string synopsis(const CommandSpec& c) {
  std::string s(c.word);
  for (std::string_view o : c.operands) (s += ' ') += o;
  if (c.league_directory) s += " [directory]";
  for (std::string_view f : c.flags) ((s += " [") += f) += ']';
  return s;
}

// Such a command has nothing to show after its word, so usage_text can gather it with its like on
// one line.
bool bare(const CommandSpec& c) { return c.operands.empty() && !c.league_directory && c.flags.empty(); }

const CommandSpec* find_command(std::string_view word) {
  for (const CommandSpec& c : command_table())
    if (c.word == word || std::find(c.aliases.begin(), c.aliases.end(), word) != c.aliases.end()) return &c;
  return nullptr;
}

bool is_flag_of(const CommandSpec& c, std::string_view w) {
  return std::find(c.flags.begin(), c.flags.end(), w) != c.flags.end();
}

// A word meant as an option of this host ("-v", "--colour"): the league
// program's own words begin with "/".
bool option_like(const std::string& w) { return w.size() > 1 && w[0] == '-'; }

// A word that can only be meant as a command ("--colour"). The league
// program ignores any other word it does not know ("-v" included), as it
// always has; only a double dash is refused as a command mistyped.
bool command_like(const std::string& w) { return w.rfind("--", 0) == 0; }

// One line for the error, one pointing to the whole help.
int usage_error(std::FILE* err, const std::string& why) {
  std::fprintf(err, "laneroll: %s\nTry 'laneroll --help' for the options and commands.\n", why.c_str());
  return kExitUsage;
}

// The usage text's entry for one word: the word, then its lines of help
// from column kColumn (under the word when it is too wide).
void add_entry(std::string& u, const std::string& word, std::string_view help) {
  constexpr size_t kColumn = 31;
  std::string head = "  " + word;
  // A head of up to 29 characters is padded to column 31, which keeps at least two blanks before
  // the help. For example, --check [directory] gives a head of 21 and 10 blanks; a head of 30 or
  // more puts the help on the next line.
  head += head.size() + 1 < kColumn ? std::string(kColumn - head.size(), ' ') : "\n" + std::string(kColumn, ' ');
  u += head;
  for (bool first = true; !help.empty(); first = false) {
    const size_t nl = help.find('\n');
    if (!first) u += std::string(kColumn, ' ');
    (u += help.substr(0, nl)) += '\n';
    // Without a further newline the rest has been written, and the empty view ends the loop.
    help = nl == std::string_view::npos ? std::string_view() : help.substr(nl + 1);
  }
}

// The call the words make of command c (at index at); an error text when
// they are not one.
std::variant<CommandCall, std::string> parse(const CommandSpec& c, const std::vector<std::string>& words,
                                             size_t at) {
  CommandCall call;
  std::vector<bool> used(words.size(), false);
  used[at] = true;
  // Flags are taken out first and may stand anywhere, even before the command, so that in
  // --import-teams --dry-run a.csv the operand is a.csv. The comparison is exact, letter case
  // included.
  for (size_t i = 0; i < words.size(); ++i)
    if (!used[i] && is_flag_of(c, words[i])) {
      used[i] = true;
      call.flags.push_back(words[i]);
    }
  // Operands and the directory are looked for only after the command; an earlier word that is no
  // flag of it stays unused and is refused at the end.
  size_t next = at + 1;
  auto take = [&]() -> const std::string* {
    while (next < words.size() && used[next]) ++next;
    // An option-like word is left unused rather than taken as a file or directory name: --publish
    // -v fails with the missing OUTDIR, and --check -v with the word that does not go. A single -
    // is accepted as a value.
    if (next == words.size() || option_like(words[next])) return nullptr;
    used[next] = true;
    return &words[next++];
  };
  for (std::string_view name : c.operands) {
    const std::string* w = take();
    if (!w) return words[at] + " needs " + std::string(name);
    call.operands.push_back(*w);
  }
  if (c.league_directory)
    if (const std::string* w = take()) call.directory = *w;
  // This also refuses a second command and the league program's options: /5 --check fails on /5,
  // though --import-members takes it as a flag.
  for (size_t i = 0; i < words.size(); ++i)
    if (!used[i]) return "the word " + words[i] + " does not go with " + words[at];
  return call;
}

}  // namespace

bool CommandCall::has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::string usage_text() {
  std::string u(kUsageHead);
  std::string bare_line;
  for (const CommandSpec& c : command_table()) {
    if (bare(c)) {
      (bare_line += bare_line.empty() ? "" : " | ") += c.word;
      continue;
    }
    ((u += "       laneroll ") += synopsis(c)) += '\n';
  }
  // With the present table this line reads laneroll --help | --version.
  if (!bare_line.empty()) ((u += "       laneroll ") += bare_line) += '\n';
  u += kAbout;
  for (const CommandSpec& c : command_table()) {
    std::string word = synopsis(c);
    for (std::string_view a : c.aliases) (word += ", ") += a;
    add_entry(u, word, c.help);
  }
  u += kEnvironment;
  u += "\nExit status:\n";
  for (const ExitStatus& e : exit_statuses()) add_entry(u, std::string(e.status), e.meaning);
  return u;
}

std::optional<int> run_command_mode(const std::vector<std::string>& words, std::FILE* out, std::FILE* err) {
  size_t at = 0;
  while (at < words.size() && !find_command(words[at])) ++at;
  // No command was named, so only a word with two leading dashes is an error here; other words go
  // back to the caller through nullopt.
  if (at == words.size()) {
    const auto unknown = std::find_if(words.begin(), words.end(), command_like);
    if (unknown == words.end()) return std::nullopt;
    return usage_error(err, "unknown option " + *unknown);
  }
  // The loop stopped on a word that find_command knows, so the pointer is not null.
  const CommandSpec& command = *find_command(words[at]);
  const auto parsed = parse(command, words, at);
  if (const auto* why = std::get_if<std::string>(&parsed)) return usage_error(err, *why);
  return command.run(std::get<CommandCall>(parsed), out, err);
}

}  // namespace lr
