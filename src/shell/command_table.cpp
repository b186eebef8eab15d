/*
 * Holds the table that drives the commands run without the screen, and the meanings of the exit
 * statuses. command_mode.cpp matches words against the rows, parses what follows by the row's
 * operands, flags and league_directory, and calls its run function; the help text is built from
 * the same rows. The help and version functions are defined here and work without a league.
 */
#include "shell/command_table.h"

#include "shell/check_commands.h"
#include "shell/publish_command.h"
#include "shell/roster_commands.h"
#include "shell/version.h"

namespace lr {
namespace {

// usage_text reads command_table() back, so the output covers this command's own row too.
int run_help(const CommandCall&, std::FILE* out, std::FILE*) {
  std::fputs(usage_text().c_str(), out);
  return kExitDone;
}

int run_version(const CommandCall&, std::FILE* out, std::FILE*) {
  // kVersionNumber is printed by its length, so no closing zero byte is needed.
  std::fprintf(out, "Laneroll %.*s\n", static_cast<int>(kVersionNumber.size()), kVersionNumber.data());
  return kExitDone;
}

// Fields left out keep the defaults of CommandSpec, but run has to be set in each row: its default
// is null and run_command_mode calls it without a test. Words and aliases should be unique, since
// the first matching row wins. The position of a row sets its place in the help, and each newline
// in help starts another line in the help column.
const std::vector<CommandSpec> kCommands = {
    {.word = "--check",
     .league_directory = true,
     .help = "check the league's tables and indexes without\n"
             "opening the screen; the exit status is 1 when\n"
             "something is damaged",
     .run = run_check},
    {.word = "--repair",
     .league_directory = true,
     .help = "mend a damaged league: each damaged file is\n"
             "kept as NAME.BAD, every record that can still\n"
             "be read goes into a new table, and the indexes\n"
             "are built again",
     .run = run_repair},
    {.word = "--export-members",
     .operands = {"FILE.csv"},
     .league_directory = true,
     .help = "write every member to a CSV file that\n"
             "spreadsheets open: the member form's fields,\n"
             "then games, average and handicap",
     .run = run_export_members},
    {.word = "--export-teams",
     .operands = {"FILE.csv"},
     .league_directory = true,
     .help = "write every team to a CSV file: number, name\n"
             "and points",
     .run = run_export_teams},
    {.word = "--import-members",
     .operands = {"FILE.csv"},
     .league_directory = true,
     .flags = {"--dry-run", "/5"},
     .help = "add and change members from a CSV file (the\n"
             "columns of --export-members, found by their\n"
             "headings): every row is checked with the member\n"
             "form's rules first, and one bad row writes\n"
             "nothing; a row without a member number adds a\n"
             "member; --dry-run only checks; /5 for five-pin",
     .run = run_import_members},
    {.word = "--import-teams",
     .operands = {"FILE.csv"},
     .league_directory = true,
     .flags = {"--dry-run"},
     .help = "add and rename teams from a CSV file, likewise",
     .run = run_import_teams},
    {.word = "--import-roster",
     .operands = {"TEAMS.csv", "MEMBERS.csv"},
     .league_directory = true,
     .flags = {"--dry-run", "/5"},
     .help = "both at once, as one step: the members may\n"
             "join the teams the same run adds",
     .run = run_import_roster},
    {.word = "--publish",
     .operands = {"OUTDIR"},
     .league_directory = true,
     .help = "write the league as a web site into OUTDIR:\n"
             "standings, the latest night, averages, awards\n"
             "and a page per bowler, with standings.csv,\n"
             "averages.csv, scores.csv and league.json;\n"
             "OUTDIR is replaced whole, and only a site\n"
             "Laneroll wrote (or an empty directory) is\n"
             "replaced",
     .run = run_publish},
    {.word = "--help", .aliases = {"-h", "-?", "/?"}, .help = "this text", .run = run_help},
    {.word = "--version", .aliases = {"-V"}, .help = "the version", .run = run_version},
};

// A status is text rather than a number, so that a range such as 128+n fits. usage_text prints the
// rows in this order and indents each further line of a meaning to the help column.
const ExitStatus kExitStatuses[] = {
    {"0", "the user left with Exit to DOS, or a command\n"
          "did its work (--check: no damage found)"},
    {"1", "the data directory does not exist, cannot be\n"
          "written, or another copy of the program is\n"
          "using it; an error was ended with Quit; a\n"
          "command failed, or found damage (--check,\n"
          "--repair) or faulty rows (the imports)"},
    {"2", "words that are no option or command, a file\n"
          "named on the command line that cannot be read,\n"
          "or a terminal that cannot carry the screen"},
    {"128+n", "ended by signal n (SIGTERM, SIGHUP, SIGINT),\n"
              "after the tables were closed"},
};

}  // namespace

// The span points into kCommands, which is filled during start-up and then stays unchanged: it may
// be kept, but should not be asked for from another file's static initialiser.
std::span<const CommandSpec> command_table() { return kCommands; }

std::span<const ExitStatus> exit_statuses() { return kExitStatuses; }

}  // namespace lr
