// The words that run without the screen: what they print, where, and the
// exit status, on a league directory of the test's own.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/tables.h"
#include "platform/table/journal.h"
#include "platform/table/transaction.h"
#include "shell/command_mode.h"
#include "command_output.h"
#include "shell/command_table.h"
#include "support/earlier_journal.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// Runs command words through run(), which captures both streams, and checks the optional exit
// status and the printed text. The first tests need no league: words left to the screen program,
// help and version, usage errors, and the agreement of the help with the manual page. The later
// ones create tables in a temporary directory, close them, alter the files directly and then run
// the commands on them. In those tests the order of steps matters, since each command works on the
// files the one before it left.
std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CommandMode, WordsForTheScreenProgramAreLeftToIt) {
  // A word the program does not know is ignored, a single dash's too.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"/NL"}, {"/D/tmp", "/MONO", "/X", "-"}, {"-v"}, {"/NL", "-x"}};
  // No value at all, as opposed to a status of 0, is how the command mode says that the words are
  // not its own.
  for (const auto& words : cases)
    EXPECT_FALSE(run(words).status.has_value());
}

TEST(CommandMode, HelpAndVersionPrintAndSucceed) {
  const Output help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // Fragments are looked for, not the whole text, so the wording around them can change; a failure
  // prints the fragment that is missing.
  for (const char* part : {"Usage: laneroll", "/FIVEPIN", "/NOLOGO", "/Dpath", "--check [directory]",
                           "--repair [directory]", "BOWLDRV", "LANEROLL_DRIVE_C", "LANEROLL_LPT1", "LANEROLL_COM2",
                           "|lp -d office"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  const Output version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Laneroll 1.50a\n");
}

TEST(CommandMode, OtherWordsForHelpAndVersionAreTheSame) {
  const Output help = run({"--help"});
  for (const char* word : {"-h", "-?", "/?"}) {
    const Output o = run({word});
    EXPECT_EQ(o.status, 0) << word;
    EXPECT_EQ(o.out, help.out) << word;
  }
  // Case matters here: -V prints the version, while -v in the first test is left to the screen
  // program.
  for (const char* word : {"-V", "--version"}) EXPECT_EQ(run({word}).out, "Laneroll 1.50a\n") << word;
  EXPECT_NE(help.out.find("--help, -h, -?, /?"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--version, -V"), std::string::npos) << help.out;
}

TEST(CommandMode, WordsThatAreNoCommandAreOneLineAndAPointerToHelp) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  // The word complained of may stand before the command (/NL) or after it. --check takes one
  // directory, so of a and b only b is too many, and a dash word such as -q is not taken for a
  // directory.
  const Case cases[] = {
      {{"--colour"}, "laneroll: unknown option --colour\n"},
      {{"/NL", "--HELP"}, "laneroll: unknown option --HELP\n"},
      {{"--help", "now"}, "laneroll: the word now does not go with --help\n"},
      {{"-h", "now"}, "laneroll: the word now does not go with -h\n"},
      {{"/NL", "--check"}, "laneroll: the word /NL does not go with --check\n"},
      {{"--check", "a", "b"}, "laneroll: the word b does not go with --check\n"},
      {{"--check", "-q"}, "laneroll: the word -q does not go with --check\n"},
  };
  for (const Case& c : cases) {
    const Output o = run(c.words);
    EXPECT_EQ(o.status, 2) << c.message;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, std::string(c.message) + "Try 'laneroll --help' for the options and commands.\n");
  }
}

// The manual page's EXIT STATUS, each status with its text as one line
// (roff's \- read as -).
std::vector<std::pair<std::string, std::string>> manual_exit_statuses() {
  // A page that cannot be opened gives an empty list, which fails the comparison with a table that
  // has entries.
  std::ifstream in(std::string(LR_SOURCE_DIR) + "/docs/laneroll.1");
  std::vector<std::pair<std::string, std::string>> found;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // Each pass takes one backslash away, so searching again from the start of the line comes to
    // an end.
    for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
    // Each section heading switches the collecting on or off, so the section ends at the next .SH
    // line whatever its title.
    if (line.rfind(".SH", 0) == 0) {
      inside = line == ".SH EXIT STATUS";
      continue;
    }
    if (!inside || line == ".TP") continue;
    // A .B line opens a new entry: ".B 0" gives the status "0" with its text still empty.
    if (line.rfind(".B ", 0) == 0) {
      found.emplace_back(line.substr(3), "");
    } else if (!found.empty()) {
      // Text lines are joined by single spaces, with none before the first: "a" and "b" become "a
      // b". Text ahead of the first status is dropped.
      std::string& text = found.back().second;
      (text += text.empty() ? "" : " ") += line;
    }
  }
  return found;
}

TEST(CommandMode, ExitStatusesOfHelpAreThoseOfTheManualPage) {
  std::vector<std::pair<std::string, std::string>> table;
  for (const ExitStatus& e : exit_statuses()) {
    std::string text(e.meaning);
    // The meanings carry line breaks, where the manual's text was joined with spaces; both must be
    // in one form to compare equal.
    std::replace(text.begin(), text.end(), '\n', ' ');
    table.emplace_back(e.status, text);
  }
  // Comparing the whole vectors also catches a status that is absent, extra or out of order.
  EXPECT_EQ(manual_exit_statuses(), table);
  const std::string help = run({"--help"}).out;
  for (const ExitStatus& e : exit_statuses()) {
    // A meaning of one line has no line break; find then gives npos and substr takes all of it.
    const std::string first_line(e.meaning.substr(0, e.meaning.find('\n')));
    // The status is padded to 29 characters after the indent of two: "0" is followed by 28 spaces.
    // A status longer than 29 would make the unsigned subtraction wrap.
    EXPECT_NE(help.find("  " + std::string(e.status) + std::string(29 - e.status.size(), ' ') + first_line),
              std::string::npos)
        << e.status << "\n" << help;
  }
  EXPECT_EQ(kExitDone, 0);
  EXPECT_EQ(kExitFailed, 1);
  EXPECT_EQ(kExitUsage, 2);
}

TEST(CommandMode, CheckAndRepairOfALeagueDirectory) {
  test::Session s;
  test::TempDir dir;
  s.tables().set_data_directory(dir.str());
  CRMEMDB();
  WorkArea& b = s.tables().use("BOWLER");
  b.append_blank();
  fill_new_bowler(b, s.clock().today());
  s.tables().close_all();

  // A directory that is not there is a failure, status 1, and not a usage error, status 2.
  const Output missing = run({"--check", (dir.path() / "nowhere").string()});
  EXPECT_EQ(missing.status, 1) << "as for the program on a data directory that does not exist";
  EXPECT_NE(missing.err.find("nowhere is not a directory"), std::string::npos) << missing.err;

  // A missing table is reported but does not count as damage, so the status stays 0.
  const Output sound = run({"--check", dir.str()});
  EXPECT_EQ(sound.status, 0) << sound.out;
  EXPECT_NE(sound.out.find("TEAM.DBF: missing; the program creates it when it next starts\n"), std::string::npos);
  EXPECT_NE(sound.out.find("No damage found in " + dir.str() + ".\n"), std::string::npos) << sound.out;

  // The cut reaches into the table's only record, which is why the repair below keeps 0 records
  // and still succeeds.
  fs::resize_file(dir.path() / "BOWLER.DBF", fs::file_size(dir.path() / "BOWLER.DBF") - 20);
  const Output damaged = run({"--check", dir.str()});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("BOWLER.DBF: the file is cut short"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.out.find("run  laneroll --repair " + dir.str() + "  to mend it"), std::string::npos);

  const Output repaired = run({"--repair", dir.str()});
  EXPECT_EQ(repaired.status, 0) << repaired.out << repaired.err;
  EXPECT_NE(repaired.out.find("BOWLER.DBF: repaired, 0 records kept"), std::string::npos) << repaired.out;
  EXPECT_NE(repaired.out.find("The league in " + dir.str() + " is mended.\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.path() / "BOWLER.BAD"));
  // The mended league must pass the check, and a second repair must find nothing left to do.
  EXPECT_EQ(run({"--check", dir.str()}).status, 0);
  const Output again = run({"--repair", dir.str()});
  EXPECT_EQ(again.out, "Nothing to repair in " + dir.str() + ".\n");
}

// Two files whose names differ only in case: the check names both as
// damage and says what to do; the repair and the other commands on the
// league refuse before they read or write anything.
TEST(CommandMode, FilesWhoseNamesDifferOnlyInCaseAreNamedByTheCheckAndRefusedByTheRest) {
  test::Session s;
  test::TempDir dir;
  s.tables().set_data_directory(dir.str());
  CRMEMDB();
  s.tables().close_all();
  // This needs a file system that tells letter case apart; elsewhere both names mean one file and
  // the copy fails.
  fs::copy_file(dir.path() / "BOWLER.DBF", dir.path() / "BOWLER.dbf");
  const std::string before = file_text(dir.path() / "BOWLER.DBF");

  const Output check = run({"--check", dir.str()});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("BOWLER.DBF: the directory also holds BOWLER.dbf, the same name but for letter case"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("cannot be used until one of each pair of files above is moved out"), std::string::npos)
      << check.out;
  for (const char* command : {"--repair", "--export-members"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> words{command};
    // The export takes its output file ahead of the league directory, so the order of these words
    // matters.
    if (std::string_view(command) == "--export-members") words.push_back((dir.path() / "out.csv").string());
    words.push_back(dir.str());
    const Output o = run(words);
    EXPECT_EQ(o.status, 1) << o.out << o.err;
    EXPECT_NE(o.err.find("BOWLER.DBF and BOWLER.dbf in " + dir.str() + " have the same name but for letter case"),
              std::string::npos)
        << o.err;
  }
  // Neither a set-aside table nor an export file may appear, which shows that the refusal came
  // before any writing.
  EXPECT_FALSE(fs::exists(dir.path() / "BOWLER.BAD"));
  EXPECT_FALSE(fs::exists(dir.path() / "out.csv"));
  EXPECT_EQ(file_text(dir.path() / "BOWLER.DBF"), before);
}

// A journal a crash left: a check says so and changes nothing; a repair
// undoes the unfinished change before it looks at the tables.
TEST(CommandMode, AJournalIsUndoneByARepairAndOnlyReportedByACheck) {
  test::Session s;
  test::TempDir dir;
  s.tables().set_data_directory(dir.str());
  CRMEMDB();
  s.tables().close_all();
  const std::string path = (dir.path() / "BOWLER.DBF").string();
  auto bytes = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes(path);
  {
    // The journal records the table's earlier length and its first 12 bytes. The unnamed stream
    // closes at the end of the statement, so the file is complete before a command reads it.
    std::ofstream(journal_path(dir.str()), std::ios::binary)
        << test::earlier_journal({{"BOWLER.DBF", true, before.size(), {{0, before.substr(0, 12)}}}});
    std::string half = before;
    // Byte 4 lies within the 12 saved bytes, and the 50 bytes added below lie past the saved
    // length, so the undo must both write bytes back and shorten the file.
    half[4] = 7;  // a count the commit had begun to write
    std::ofstream(path, std::ios::binary | std::ios::trunc) << half << std::string(50, 'x');
  }
  const std::string half = bytes(path);
  const Output check = run({"--check", dir.str()});
  EXPECT_NE(check.out.find("An unfinished change is waiting to be finished or undone"), std::string::npos) << check.out;
  // The half-written table and the pending journal must both outlast the check, as the repair
  // needs them.
  EXPECT_EQ(bytes(path), half);
  EXPECT_TRUE(journal_pending(dir.str()));

  const Output repair = run({"--repair", dir.str()});
  EXPECT_NE(repair.out.find("An unfinished change to the league was undone.\n"), std::string::npos) << repair.out;
  // Equality of the whole file covers the restored count and the removed tail together.
  EXPECT_EQ(bytes(path), before);
  EXPECT_FALSE(journal_pending(dir.str()));
}

}  // namespace
}  // namespace lr
