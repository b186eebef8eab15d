/*
 * Runs the commands that need no screen. The words are parsed first, and help and version are
 * answered at once; check and repair go on to find the league directory, claim it, deal with an
 * unfinished change and only then open tables. Results go to one stream and refusals or failures
 * to the other, while the exit status is carried back through the return values. The directory
 * claim lasts until the work areas are closed.
 */
#include "shell/command_mode.h"

#include <filesystem>
#include <variant>

#include "db/league_check.h"
#include "db/league_repair.h"
#include "platform/core/error.h"
#include "platform/dos/dos.h"
#include "platform/table/directory_lock.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "shell/start_options.h"
#include "shell/version.h"

namespace lr {
namespace {

// Printed both for --help and after a refused command line, so an option added elsewhere needs its
// line here.
constexpr const char* kUsage = R"(Usage: laneroll [/5] [/C | /M] [/NL] [/Dpath]
       laneroll --check [directory]
       laneroll --repair [directory]
       laneroll --help | --version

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
  --check [directory]          check the league's tables and indexes without
                               opening the screen; the exit status is 1 when
                               something is damaged
  --repair [directory]         mend a damaged league: each damaged file is
                               kept as NAME.BAD, every record that can still
                               be read goes into a new table, and the indexes
                               are built again
  --help                       this text
  --version                    the version

The directory of --check and --repair is the data directory the program
would use without /D when none is given.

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
                           by default /dev/lp0-2 and /dev/ttyS0-1
  TERM                     the terminal; it must be able to place the
                           cursor
)";

struct Command {
  enum Kind { Help, Version, Check, Repair } kind;
  // Set only for Check and Repair when a word follows them; empty means that the usual data
  // directory is to be found.
  std::optional<std::string> directory;
};

// The command the words ask for; an error text when they are not one.
std::variant<Command, std::string> parse(const std::vector<std::string>& words, size_t at) {
  const std::string& w = words[at];
  Command c{};
  if (w == "--help")
    c.kind = Command::Help;
  else if (w == "--version")
    c.kind = Command::Version;
  else if (w == "--check")
    c.kind = Command::Check;
  else if (w == "--repair")
    c.kind = Command::Repair;
  else
    return "unknown option " + w;
  // Index of the first word the command has not used up; it moves one further when a directory is
  // taken.
  size_t next = at + 1;
  // A following word that begins with "--" is not taken as a directory, so "--check --repair" is
  // refused by the loop below instead of checking a directory called "--repair".
  if ((c.kind == Command::Check || c.kind == Command::Repair) && next < words.size() &&
      words[next].rfind("--", 0) != 0)
    c.directory = words[next++];
  // Refuses every word except the command and its directory. For "--check league /MONO", at is 0
  // and next is 2, so /MONO is refused; in "/5 --check", /5 is refused because it stands before
  // the command.
  for (size_t i = 0; i < words.size(); ++i)
    if (i != at && (i >= next || i < at)) return "the word " + words[i] + " does not go with " + w;
  return c;
}

// The host directory to check: the one given, else start-up's data path.
std::optional<std::string> league_directory(const Command& c) {
  // A directory given here is used as a host path as it stands, without the drive mapping applied
  // below.
  if (c.directory) return *c.directory;
  // Empty options stand for a start without /D, so the search falls back on the environment and
  // the current directory. The path found may be a DOS one, and nothing is returned when it has no
  // host counterpart.
  const DataPath p = find_data_path(StartOptions{}, dos());
  const auto host = dos().resolve(p.path);
  if (!host) return std::nullopt;
  return host->string();
}

// Every finding is printed, but only those that count as damage make the status 1; a league with
// mere remarks still ends with 0.
int check(WorkAreas& areas, const std::string& dir, std::FILE* out) {
  const std::vector<Finding> findings = check_league(areas);
  for (const Finding& f : findings) std::fprintf(out, "%s\n", f.line().c_str());
  if (any_damage(findings)) {
    std::fprintf(out, "The league in %s is damaged: run  laneroll --repair %s  to mend it.\n", dir.c_str(),
                 dir.c_str());
    return 1;
  }
  std::fprintf(out, "No damage found in %s.\n", dir.c_str());
  return 0;
}

int repair(WorkAreas& areas, const std::string& dir, std::FILE* out) {
  // The repair's own report does not decide the status. The league is checked a second time, and
  // whatever damage that check still finds gives 1, even when the report had no lines.
  const RepairReport report = repair_league(areas, areas.today());
  for (const std::string& line : report.lines) std::fprintf(out, "%s\n", line.c_str());
  if (report.lines.empty()) std::fprintf(out, "Nothing to repair in %s.\n", dir.c_str());
  // What is left, as the check sees it now.
  const std::vector<Finding> left = check_league(areas);
  if (any_damage(left)) {
    for (const Finding& f : left)
      if (f.damage) std::fprintf(out, "Still damaged: %s\n", f.line().c_str());
    return 1;
  }
  if (!report.lines.empty()) std::fprintf(out, "The league in %s is mended.\n", dir.c_str());
  return 0;
}

int run_on_league(const Command& c, std::FILE* out, std::FILE* err) {
  const auto dir = league_directory(c);
  // With an error code, is_directory answers false on a failure such as an unreadable parent
  // instead of throwing, so such a path ends in the message below.
  std::error_code ec;
  if (!dir || !std::filesystem::is_directory(*dir, ec)) {
    std::fprintf(err, "laneroll: %s is not a directory\n", dir ? dir->c_str() : "the data path");
    return 2;
  }
  // Declared before the work areas, so it is destroyed after them and the claim outlasts every
  // open table.
  const DirectoryLock claim(*dir);
  if (claim.in_use()) {
    std::fprintf(err, "laneroll: another copy of Laneroll is working in %s; end it first\n", dir->c_str());
    return 1;
  }
  WorkAreas areas;
  areas.set_data_directory(*dir);
  int status = 1;
  try {
    // A step a crash cut off is undone before anything is looked at, as at
    // start-up; a check only says it is there.
    if (c.kind == Command::Check) {
      // A check leaves the journal alone and only reports it, so the findings that follow may
      // describe a league in mid-change.
      if (journal_pending(*dir))
        std::fprintf(out, "An unfinished change is waiting to be finished or undone: the next start (or --repair) "
                          "does it.\n");
    } else if (claim.held()) {
      // Read before recovery, because afterwards it could no longer tell whether a change had been
      // waiting. Recovery itself needs the claim to be held, and it runs before the repair so that
      // the repair sees whole records.
      const bool pending = journal_pending(*dir);
      const Recovery r = recover_journal(*dir);
      if (r.rolled_back) std::fprintf(out, "An unfinished change to the league was undone.\n");
      if (r.redone && pending) std::fprintf(out, "An unfinished change to the league was completed.\n");
    }
    status = c.kind == Command::Check ? check(areas, *dir, out) : repair(areas, *dir, out);
  } catch (const Failure& f) {
    std::fprintf(err, "laneroll: %s\n", f.error().text().c_str());
    status = 1;
  }
  // Closing has its own try block so that it also happens after a failed check or repair. A
  // failure here turns a status of 0 into 1.
  try {
    areas.close_all();
  } catch (const Failure& f) {
    std::fprintf(err, "laneroll: %s\n", f.error().text().c_str());
    status = 1;
  }
  return status;
}

}  // namespace

std::string usage_text() { return kUsage; }

// The first word beginning with "--" is taken as the command wherever it stands, and parse then
// judges the others. With no such word nothing is printed, and the caller goes on to start the
// league program.
std::optional<int> run_command_mode(const std::vector<std::string>& words, std::FILE* out, std::FILE* err) {
  size_t at = 0;
  while (at < words.size() && words[at].rfind("--", 0) != 0) ++at;
  if (at == words.size()) return std::nullopt;
  const auto parsed = parse(words, at);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    std::fprintf(err, "laneroll: %s\n\n%s", why->c_str(), kUsage);
    return 2;
  }
  const Command& c = std::get<Command>(parsed);
  switch (c.kind) {
    case Command::Help: std::fputs(kUsage, out); return 0;
    case Command::Version:
      // The length is passed along because a string view need not end in a zero byte.
      std::fprintf(out, "Laneroll %.*s\n", static_cast<int>(kVersionNumber.size()), kVersionNumber.data());
      return 0;
    // Check and Repair both come here; run_on_league tells them apart again by kind.
    default: return run_on_league(c, out, err);
  }
}

}  // namespace lr
