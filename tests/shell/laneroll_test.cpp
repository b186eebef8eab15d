// The whole program on a headless screen: start-up on a bad data path, a
// first run in an empty directory, a run on an existing league, and the
// end of the run.

#include "shell/laneroll.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/bowlinit.h"
#include "support/earlier_journal.h"
#include "support/console_transcript.h"
#include "db/tables.h"
#include "platform/core/error.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/colour.h"
#include "platform/table/directory_lock.h"
#include "platform/table/journal.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/ui_settings.h"
#include "helptext/help_table.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "support/dos_tree.h"
#include "support/session.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// The lines expected from row 1 down when the /D path is refused. Entry 2 is the one that carries
// the path, so the cases below copy the list and replace that entry alone. It ends in a "\" that
// the typed /DC:\FALL89 did not have.
const std::vector<std::string> kBadDPath = {
    "The data path specified in the /D does not point to a valid drive or path",
    "",
    "        Current setting -->LANEROLL /DC:\\FALL89\\<--",
    "",
    "Please correct your /D to ensure that it is specified correctly.",
    "",
    "For example:",
    "",
    "   If you store your data in drive B: in the root or \\ directory use:",
    "",
    "       LANEROLL /DB:\\         or   LANEROLL /DB:",
    "",
    "   If you store your data on drive C: in subdirectory FALL89 use:",
    "",
    "       LANEROLL /DC:\\FALL89   or   LANEROLL /D\\FALL89",
    "",
    "   If you store your data in /home/me/league on this computer use:",
    "",
    "       laneroll /D/home/me/league",
    "",
    "Press Enter to continue ...",
};

// The same layout for a path that came from BOWLDRV, again with the path in entry 2. The cases
// give c:\nothere and C:\NotHere, and both are to be shown in capitals with a "\" added.
const std::vector<std::string> kBadBowldrv = {
    "The DOS SET variable BOWLDRV does not point to a valid drive or path",
    "",
    "        Current setting -->SET BOWLDRV=C:\\NOTHERE\\<--",
    "",
    "Please correct your SET BOWLDRV=x: or SET BOWLDRV=x:\\path\\ to",
    "ensure that it is specified correctly.",
    "",
    "For example:",
    "",
    "   If you store your data in drive B: in the root or \\ directory use:",
    "",
    "       SET BOWLDRV=B:\\    or   SET BOWLDRV=B:",
    "",
    "   If you store your data on drive C: in subdirectory FALL89 use:",
    "",
    "       SET BOWLDRV=C:\\FALL89\\   or   SET BOWLDRV=\\FALL89\\",
    "",
    "   If you store your data in /home/me/league on this computer use:",
    "",
    "       export BOWLDRV=/home/me/league",
    "",
    "Press Enter to continue ...",
};

// A default-made directory_iterator is the end iterator, so a fresh one equals it just when the
// directory has no entries. A missing directory throws instead of counting as empty.
bool empty_dir(const fs::path& p) { return fs::directory_iterator(p) == fs::directory_iterator(); }

TEST(BadDataPath, ConsoleLinesThenAKeyThenTheEnd) {
  const struct {
    std::vector<std::string> words;
    test::DosTree::Env env;
    // Left empty where the expected text depends on the path; the loop then builds it from the
    // words or from BOWLDRV.
    std::vector<std::string> lines;
  } cases[] = {
      {{"/NL", "/DC:\\FALL89"}, {}, kBadDPath},
      {{"/dc:\\Fall89"}, {}, kBadDPath},  // the third line shows the path as typed
      {{"/D"}, {{"BOWLDRV", "c:\\nothere"}}, kBadBowldrv},  // /D alone: BOWLDRV decides
      {{}, {{"BOWLDRV", "C:\\NotHere"}}, kBadBowldrv},
      {{"/DAB:X"}, {}, {}},  // a colon anywhere but second
      // Host paths as they were given: no "\" of the program's, no capitals.
      {{"/D/no/such/League"}, {}, {}},
      {{"/Dleague"}, {}, {}},
      {{}, {{"BOWLDRV", "/no/such/League"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "(no words)" : c.words.back());
    test::Session s;
    test::DosTree tree(c.env, "c");
    s.screen().set_colour("W/N");
    // One key only, and not Enter: the wait has to end on it, and left() == 0 shows that it was
    // taken.
    s.keys().push(key_of('x'));
    EXPECT_NE(LANEROLL(c.words), 0);
    EXPECT_EQ(s.keys().left(), 0u) << "waits for one key";
    std::vector<std::string> expected = c.lines;
    // With words given, the /D text is expected and the path is the first word without its
    // two-character switch: "/D/no/such/League" gives "/no/such/League", shown unchanged. "/DAB:X"
    // gives "AB:X", which is treated as a DOS path and gets a "\".
    if (expected.empty() && !c.words.empty()) {
      expected = kBadDPath;
      const std::string typed = c.words[0].substr(2);
      expected[2] = "        Current setting -->LANEROLL /D" + typed + (typed == "AB:X" ? "\\" : "") + "<--";
    } else if (expected.empty()) {
      expected = kBadBowldrv;
      expected[2] = "        Current setting -->SET BOWLDRV=/no/such/League<--";
    }
    // This case took the ready list, whose path is in capitals. What was typed as "/dc:\Fall89" is
    // shown with a capital D for the switch, the path's own letters kept, and a "\" at the end.
    if (c.words == std::vector<std::string>{"/dc:\\Fall89"})
      expected[2] = "        Current setting -->LANEROLL /Dc:\\Fall89\\<--";
    // Entry i is on row i + 1, since row 0 has to stay blank.
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(s.row(static_cast<int>(i) + 1), expected[i]) << "line " << i + 1;
    EXPECT_EQ(s.row(static_cast<int>(expected.size()) + 1), "");
    EXPECT_EQ(s.row(0), "") << "no title screen, no frame";
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(s.screen().colour(), "W/N");
    // The start would create tables in an empty directory, so an empty one here shows that the
    // path was refused before that step.
    EXPECT_TRUE(empty_dir(tree.host("c"))) << "no table was touched";
  }
}

TEST(BadDataPath, ControlBytesOfThePathAreShownAsEscapes) {
  // A path from the environment holding a sequence that would retitle the
  // terminal.
  test::Session s;
  test::DosTree tree({{"BOWLDRV", "C:\\X\x1b]2;owned\x07"}}, "c");
  s.keys().push(key_of('x'));
  // LANEROLL writes the lines to this stream as well as to the screen, so the escaping has to be
  // checked in both places.
  std::FILE* echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  EXPECT_NE(LANEROLL({}, echo), 0);
  // In the C++ source each "\\x1B" is four printed characters, a backslash and then x1B. The
  // letters of the path are put in capitals as for other DOS paths from BOWLDRV, but the x of an
  // escape stays small.
  const std::string shown = "        Current setting -->SET BOWLDRV=C:\\X\\x1B]2;OWNED\\x07\\<--";
  EXPECT_EQ(s.row(3), shown);
  // The stream was written last, and C requires a repositioning before the same stream may be
  // read.
  std::rewind(echo);
  std::string written;
  for (int c; (c = std::fgetc(echo)) != EOF;) written += static_cast<char>(c);
  std::fclose(echo);
  EXPECT_NE(written.find(shown + "\n"), std::string::npos) << written;
  // The escaped form being present does not rule out a raw copy elsewhere in the output, so the
  // two control bytes are looked for on their own.
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
  EXPECT_EQ(written.find('\x07'), std::string::npos);
}

TEST(BadDataPath, HostLettersOfThePathAreShownInCp437) {
  test::Session s;
  test::DosTree tree({}, "c");
  s.keys().push(key_of('x'));
  std::FILE* echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  EXPECT_NE(LANEROLL({"/DC:\\N\u00f6t h\u00e9re \u65e5"}, echo), 0);
  // In code page 437 the o with diaeresis is 0x94 and the e with acute is 0x82. The last letter
  // has no place in that page and becomes "?", one cell for its three UTF-8 bytes.
  EXPECT_EQ(s.row(3), "        Current setting -->LANEROLL /DC:\\N\x94t h\x82re ?\\<--");
  std::rewind(echo);
  std::string written;
  for (int c; (c = std::fgetc(echo)) != EOF;) written += static_cast<char>(c);
  std::fclose(echo);
  EXPECT_NE(written.find("/DC:\\N\u00f6t h\u00e9re \u65e5\\<--\n"), std::string::npos)
      << "standard error keeps the host's own text: " << written;
}

// A data path relative to the current directory ("/Dleague" typed in C:\)
// is the league below it, for the table store as for the DOS layer.
TEST(RelativeDataPath, TablesAreFoundInTheDirectoryItNames) {
  // Three spellings of one directory: as the host has it, in capitals with a closing "\", and with
  // a drive but no "\" after the colon, which in DOS means relative to that drive's current
  // directory.
  for (const char* word : {"/Dleague", "/DLEAGUE\\", "/DC:league"}) {
    SCOPED_TRACE(word);
    test::Session s;
    test::DosTree tree({}, "c");
    test::ConsoleTranscript console;
    fs::create_directories(tree.host("c/league"));
    // The league is made through the table store with a full host path. The setting is emptied
    // again below, so the run has to work out the directory from its own word.
    s.tables().set_data_directory(tree.host("c/league").string());
    BOWLINIT();
    s.tables().close_all();
    s.tables().set_data_directory("");
    // Drops what the set-up wrote, so a "Creating" line found after the run can only come from the
    // run itself.
    console.clear_lines();
    s.keys().pause();
    s.keys().push({Key::Enter});  // the help warning
    s.keys().pause();
    s.keys().push({Key::Esc, key_of('y')});
    EXPECT_EQ(LANEROLL({"/NL", word}), 0);
    for (const auto& l : console.lines()) EXPECT_EQ(l.find("Creating"), std::string::npos) << l;
    // This directory would appear if the relative path were applied twice, once by each layer.
    EXPECT_FALSE(fs::exists(tree.host("c/league/league"))) << "no league inside the league";
  }
}

// A run of the program on a data directory below a DOS tree, with F10
// taking a picture of the screen wherever the program waits.
class Run : public ::testing::Test {
 protected:
  Run() : tree_({}, "c/league") {
    // The screen is copied into shots_ at the moment of the key. The run leaves the screen blank
    // when it ends, so a test has to look at these copies to see a menu or a page.
    s_.keyboard().bind(Key::F10, [this] { shots_.push_back(console_.screen()); });
  }

  void keys(std::initializer_list<Key> ks) { s_.keys().push(ks); }
  void type(std::string_view t) { s_.keys().type(t); }
  void snap() { s_.keys().push(Key::F10); }
  // Keys after this are typed once the program waits for them.
  void pause() { s_.keys().pause(); }

  // Runs the program on the keys queued so far and returns its status. A key left over means that
  // the program asked for fewer than the test supposed, which fails the test even when the status
  // is right.
  int run(const std::vector<std::string>& words) {
    const int status = LANEROLL(words);
    EXPECT_EQ(s_.keys().left(), 0u);
    return status;
  }

  bool wrote(std::string_view text) const {
    for (const auto& l : console_.lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Trailing blanks are cut, so an expected row need not be padded to the screen's width. A
  // picture that was never taken makes at() throw rather than read past the end.
  std::string shot_row(std::size_t i, int row) const {
    std::string t = shots_.at(i).row_text(row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  bool file(const char* name) const { return fs::exists(tree_.host("c/league") / name); }

  // An existing league: the start-up check already ran once, the rules are
  // the given ones, and the help table is there.
  void existing_league() {
    WorkAreas& areas = s_.tables();
    // The store is given the host directory here and an empty one at the end, with the tables
    // closed in between. The run therefore starts with nothing open and finds the league through
    // the current directory of the tree.
    areas.set_data_directory(tree_.host("c/league").string());
    BOWLINIT();
    WorkArea& r = areas.use(kRulesFile);
    r.go_top();
    r.set_str("LNAME", "Friday Fives");
    // These rules differ from those of a new league (average 120, roster of 5, backup to B:), so a
    // test can tell a loaded value from a default.
    r.set_num("JDAVG", 150);
    r.set_num("MINHCAP", 80);
    r.set_num("PRNPORT", 3);
    r.set_str("BKUPDRIVE", "A:");
    r.set_str("BKUPPATH", "\\SAVE");
    r.set_num("LMPERTEAM", 4);
    r.set_num("MINPERTEAM", 2);
    r.commit();
    areas.close_all();
    // Without a help table the start shows a warning that waits for a key, and the key lists of
    // the tests that use this league would be one short.
    write_help_table(areas, {{.proc = "LANEROLL", .var = "-", .row = 6, .col = 12, .width = 30, .lines = 3,
                              .text = "Choose a function."}});
    areas.set_data_directory("");
    console_.clear_lines();
  }

  test::Session s_;
  test::DosTree tree_;
  test::ConsoleTranscript console_;
  std::vector<Screen> shots_;
};

TEST_F(Run, FirstRunInAnEmptyDirectory) {
  // Taken before the run, to be compared with the colour the run leaves behind.
  const std::string start_colour = console_.screen().colour();
  snap();                // the rules editor's first page
  keys({Key::Esc, Key::Esc, Key::Esc, Key::Esc});
  pause();               // the pause after the creation runs out
  keys({Key::Enter});    // the help warning
  pause();
  snap();                // the main menu
  keys({key_of('q'), key_of('y')});
  EXPECT_EQ(run({"/NL"}), 0);

  const std::vector<std::string> creation = {
      "Creating League Member Database",       "Creating League Team Database",
      "Creating League Scoring Database",      "Creating League Scores Date Index",
      "Creating League Team Scoring Database", "Creating League Team Scores Date Index",
      "Creating League Awards Database",       "Creating League Rules Database",
  };
  const auto& lines = console_.lines();
  ASSERT_GE(lines.size(), creation.size());
  // Only the first eight lines are compared, because later ones, such as the help warning, follow
  // in the same transcript. Each date index comes right after the table it belongs to.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), creation);

  ASSERT_EQ(shots_.size(), 2u);
  EXPECT_EQ(shot_row(0, 1).substr(0, 39), "Quillmoor's Laneroll - League Rules 1/4");
  EXPECT_EQ(shot_row(0, 10), "          The handicap allowance shall be  90.00 percent,");
  EXPECT_EQ(shot_row(0, 16), "          Rosters will be limited to 5 players per team.");
  EXPECT_EQ(shot_row(0, 21), "          A legal lineup in league play is 3 players per team.");
  // This is the session's own clock, which starts at 0 here. An exact 3.0 therefore means that the
  // creation pause moved it and that waiting for keys did not.
  EXPECT_DOUBLE_EQ(s_.clock().now(), 3.0) << "the 3-second pause after the creation";
  EXPECT_TRUE(wrote("The Help Database was not found."));
  EXPECT_TRUE(wrote("Help is not available."));

  // The main menu, the light bar on Quit.
  const Screen& menu = shots_[1];
  EXPECT_EQ(shot_row(1, 1).substr(0, 32), "Quillmoor's Laneroll - Main Menu");
  // 0xB3 is the vertical line of code page 437 and 0xDB its full block. The frame stands in column
  // 28 and the item's text starts in column 30, so column 31, looked at below, is inside the item.
  EXPECT_EQ(shot_row(1, 13), std::string(28, ' ') + "\xB3 Quit                \xB3\xDB\xDB");
  const ColourSpec m = parse_colour(kColourPalette.menu);
  EXPECT_EQ(menu.cell(13, 31).attr, m[kEnhanced]);
  EXPECT_EQ(menu.cell(6, 31).attr, m[kStandard]);
  // The message is centred: it has 44 characters, and (80 - 44) / 2 leaves 18 blanks before it.
  EXPECT_EQ(shot_row(1, 24), std::string(18, ' ') + "Leave Quillmoor's Laneroll and Return to DOS");
  EXPECT_FALSE(menu.cursor_visible());

  // The end of the run.
  EXPECT_TRUE(console_.blank());
  EXPECT_EQ(console_.screen().row(), 0);
  EXPECT_EQ(console_.screen().col(), 0);
  EXPECT_TRUE(console_.screen().cursor_visible());
  EXPECT_EQ(console_.screen().colour(), start_colour);
  EXPECT_EQ(s_.tables().find(1), nullptr) << "every table closed";
  for (const char* f : {"BOWLER.DBF", "TEAM.DBF", "SCORES.DBF", "SCORESD.NTX", "TSCORES.DBF", "TSCORESD.NTX",
                        "AWARDS.DBF", "RULES.DBF"})
    EXPECT_TRUE(file(f)) << f;

  // What start-up put in the settings store.
  EXPECT_EQ(DATAPATH(), "C:\\league\\");
  EXPECT_EQ(DFLTDATE(), s_.clock().today());
  EXPECT_FALSE(ISFIVEPIN());
  // An unset print file is 60 blanks, not an empty string, so code that tests for one has to trim
  // first.
  EXPECT_EQ(PRTFILE(), std::string(60, ' '));
  EXPECT_EQ(TEAMMAXP(), 5);
  EXPECT_EQ(JDOEAVG(), 120);
  EXPECT_EQ(JDOEHCAP(), 72);
  EXPECT_EQ(MAXLPP(), 62);
  EXPECT_EQ(BKUPPATH(), "B:");
  EXPECT_EQ(NCOLOR(), kColourPalette.normal);
}

TEST_F(Run, ExistingLeagueGoesStraightToTheMainMenuWithItsRules) {
  existing_league();
  // The set-up may have moved the clock, so the check is that the run adds nothing to it, not that
  // it reads 0.
  const double start = s_.clock().now();
  pause();
  snap();
  keys({Key::Esc, key_of('y')});
  EXPECT_EQ(run({"/nl", "/5", "/mono"}), 0);
  EXPECT_FALSE(wrote("Creating"));
  EXPECT_FALSE(wrote("Help Database"));
  EXPECT_DOUBLE_EQ(s_.clock().now(), start) << "no pause";
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shot_row(0, 1).substr(0, 32), "Quillmoor's Laneroll - Main Menu");

  // The name keeps the full width of its field: 12 characters and 18 blanks make 30.
  EXPECT_EQ(LEAGUENAME(), "Friday Fives" + std::string(18, ' '));
  EXPECT_EQ(JDOEAVG(), 150);
  EXPECT_EQ(JDOEHCAP(), 80) << "the minimum handicap is loaded before the vacancy score";
  EXPECT_EQ(TEAMMAXP(), 4);
  EXPECT_EQ(TEAMMINP(), 2);
  EXPECT_EQ(PRTPORT(), 3);
  // Joined from the two fields "A:" and "\SAVE", with a "\" added at the end. With no path in the
  // rules the result stays "B:", as in the first run.
  EXPECT_EQ(BKUPPATH(), "A:\\SAVE\\");
  EXPECT_TRUE(ISFIVEPIN());
  EXPECT_EQ(NCOLOR(), kMonoPalette.normal);
}

TEST_F(Run, DamagedRulesAreToldAndCorrectedBeforeTheyAreUsed) {
  existing_league();
  {
    s_.tables().set_data_directory(tree_.host("c/league").string());
    WorkArea& r = s_.tables().use(kRulesFile);
    r.go_top();
    // Outside the 2 to 5 that the rules allow. It is written straight to the table, since the
    // editor is what the run has to fall back on to correct it.
    r.set_num("LMPERTEAM", 9);
    r.commit();
    s_.tables().close_all();
  }
  s_.tables().set_data_directory("");
  snap();                 // the alert
  keys({Key::Enter});
  snap();                 // the editor's first page
  keys({Key::Down, Key::Down, Key::Down});  // to the roster size
  type("4");
  // PgDn accepts the first page with the corrected number, and the Esc keys then lead out of the
  // editor. Esc alone would not show that the new number is kept.
  keys({Key::PgDn, Key::Esc, Key::Esc, Key::Esc});
  pause();
  snap();
  keys({Key::Esc, key_of('y')});
  EXPECT_EQ(run({"/nl"}), 0);
  ASSERT_EQ(shots_.size(), 3u);
  bool told = false;
  // The alert's place on the screen is not part of the test, so all 25 rows are searched.
  for (int row = 0; row < 25; ++row)
    told = told || shots_[0].row_text(row).find("Rosters will be limited to 9 (Range: 2 - 5)") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_EQ(shot_row(1, 1).substr(0, 39), "Quillmoor's Laneroll - League Rules 1/4");
  EXPECT_EQ(shot_row(2, 1).substr(0, 32), "Quillmoor's Laneroll - Main Menu");
  EXPECT_EQ(TEAMMAXP(), 4) << "the corrected roster size is the one loaded";
}

// Runs fn in a child process that is not root when the tests are (root
// writes through any permission, so read-only files would stop nobody);
// what fn returns comes back through a pipe.
std::string run_unprivileged(const std::function<std::string()>& fn) {
  // The child works on a copy of the session, so its queue, screen and tables are lost when it
  // ends. A failed EXPECT inside fn would be lost as well; fn therefore returns what it saw as
  // text and the parent does the checking.
  int p[2];
  if (::pipe(p) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    // The group has to go first, because after setuid the process no longer has the right to
    // change it. Going on as root would make the read-only cases meaningless, so a failure ends
    // the child with 99. _exit skips the exit handlers and stdio buffers copied from the parent.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    const std::string out = fn();
    if (::write(p[1], out.data(), out.size()) < 0) ::_exit(98);
    ::_exit(0);
  }
  ::close(p[1]);
  std::string out;
  char buf[4096];
  // The read returns 0 only when no write end is open any more, which is why the parent closes its
  // own first. Reading before waitpid also keeps a child with more output than the pipe holds from
  // blocking for ever.
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(p[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The number shown is the raw wait status, not the exit code: on Linux a child that left with 99
  // is reported as 99 * 256 = 25344.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended with " + std::to_string(status);
  return out;
}

// Hands a tree to the user the child runs as, so that only the permissions
// a case sets are in its way.
void hand_over(const fs::path& root) {
  // Only root can give files away. For other users the child keeps the same user, who already owns
  // the tree.
  if (::geteuid() != 0) return;
  std::error_code ec;
  // The iterator below does not yield the root itself, so it is changed here.
  if (::chown(root.c_str(), 65534, 65534) != 0) return;
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    if (::chown(e.path().c_str(), 65534, 65534) != 0) return;
}

// A file that cannot be opened gives an empty string, not an error.
std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Run, ReadOnlyDataIsToldAtStartAndNothingIsTouched) {
  const struct {
    const char* made_read_only;  // below the data directory; "" the directory itself
    const char* line;            // the fifth console line; nullptr: the run goes on
  } cases[] = {
      {"", "The directory is read only."},
      {"RULES.DBF", "RULES.DBF is read only."},
      {"SCORESD.NTX", "SCORESD.NTX is read only."},
      {"HELP.DBF", nullptr},  // only ever read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made_read_only);
    existing_league();
    const fs::path league = tree_.host("c/league");
    // The child may run as another user and needs to list and enter each directory on the way down
    // to the league. The walk goes upwards and stops at the top of the test's tree, so that
    // nothing above it is changed.
    for (fs::path p = league; p != p.root_path(); p = p.parent_path()) {
      std::error_code ec;
      fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add, ec);
      if (p == tree_.host("")) break;
    }
    hand_over(tree_.host(""));
    // Joining "" leaves the path on the directory itself, which is how the first case makes the
    // directory read only.
    const fs::path target = league / c.made_read_only;
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string rules_before = bytes_of(league / "RULES.DBF");
    const std::string out = run_unprivileged([&] {
      // A refusal waits for one key. The run that goes on needs the keys that leave the main menu.
      // They are queued inside the child, so the parent's queue is still empty for the next case.
      if (c.line) {
        s_.keys().push(Key::Enter);
      } else {
        pause();
        keys({Key::Esc, key_of('y')});
      }
      const int status = LANEROLL({"/nl"});
      // The status stands on the first line, so the parent can compare the first two characters
      // with "1\n" or "0\n".
      std::string r = std::to_string(status) + "\n";
      for (const auto& l : console_.lines()) r += l + "\n";
      return r;
    });
    // Has to come before the next case, whose set-up writes to the same files, and before the tree
    // is removed.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    if (c.line) {
      EXPECT_EQ(out.substr(0, 2), "1\n") << out;
      EXPECT_NE(out.find("Laneroll cannot write to the league's data in"), std::string::npos) << out;
      EXPECT_NE(out.find(std::string(c.line) + "\n"), std::string::npos) << out;
      EXPECT_EQ(out.find("Main Menu"), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.substr(0, 2), "0\n") << out;
    }
    EXPECT_EQ(bytes_of(league / "RULES.DBF"), rules_before);
  }
}

// A spreadsheet saving BOWLER.dbf beside BOWLER.DBF: the program cannot
// tell which holds the league, so the start names both on the console and
// ends before anything reads or writes either (the journal's name too).
TEST_F(Run, FilesWhoseNamesDifferOnlyInCaseAreNamedAndNothingIsTouched) {
  const struct {
    const char* file;   // in the league
    const char* twin;   // beside it
  } cases[] = {
      {"BOWLER.DBF", "BOWLER.dbf"},
      {"RULES.DBF", "Rules.Dbf"},
      {"SCORESD.NTX", "scoresd.ntx"},
      {"LANEROLL.JNL", "laneroll.jnl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twin);
    // A twin left by the case before would be named in the refusal as well, so each case starts
    // from an empty directory.
    for (const auto& e : fs::directory_iterator(tree_.host("c/league"))) fs::remove_all(e.path());
    existing_league();
    const fs::path league = tree_.host("c/league");
    // The set-up leaves no journal behind, so that case needs a file of its own to copy.
    if (!fs::exists(league / c.file)) std::ofstream(league / c.file, std::ios::binary) << "from before";
    fs::copy_file(league / c.file, league / c.twin);
    // Names in their exact case, each with its bytes. Comparing two such maps shows a file added,
    // removed, renamed or changed.
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(league)) before[e.path().filename().string()] = bytes_of(e.path());
    console_.clear_lines();
    keys({Key::Enter});
    EXPECT_EQ(run({"/nl"}), 1);
    // The console lines, blank ones aside.
    const std::vector<std::string> want = {
        "Laneroll cannot tell which files hold the league's data in",
        "        " + league.string(),
        "These files have the same name but for letter case:",
        "        " + std::string(std::min(c.file, c.twin, [](const char* a, const char* b) {
          // The pair is listed in byte order, where capitals come before small letters: RULES.DBF
          // before Rules.Dbf, as U is 0x55 and u is 0x75. The string_view makes this compare the
          // text; two char pointers would be compared by address.
          return std::string_view(a) < b;
        })) + "  and  " + std::string(std::max(c.file, c.twin, [](const char* a, const char* b) {
          return std::string_view(a) < b;
        })),
        "Keep the one that holds the league and move the other out of the directory",
        "(or rename it), then start Laneroll again.",
        "Press Enter to continue ...",
    };
    EXPECT_EQ(console_.lines(), want);
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(league)) after[e.path().filename().string()] = bytes_of(e.path());
    EXPECT_TRUE(after == before) << "nothing read for the league is written";
  }
}

// The refusals at start name the data directory as the host spells it,
// however the path was given: BOWLDRV is read in capitals, and a DOS path
// and a host path reach the same directory.
TEST(StartRefusal, NamesTheDirectoryAsTheHostSpellsIt) {
  const struct {
    const char* how;
    std::vector<std::string> words;
    test::DosTree::Env env;
    std::string cwd;
  } cases[] = {
      {"BOWLDRV host path", {}, {{"BOWLDRV", "/Leagues/Friday"}}, "c"},
      {"BOWLDRV DOS path", {}, {{"BOWLDRV", "c:\\leagues\\friday"}}, "c"},
      {"/D host path", {"/D/leagues/FRIDAY/"}, {}, "c"},
      {"current directory", {}, {}, "c/Leagues/Friday"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    for (const bool read_only : {false, true}) {
      SCOPED_TRACE(read_only ? "a read-only table" : "a second copy");
      test::Session s;
      test::DosTree tree(c.env, c.cwd);
      test::ConsoleTranscript console;
      const fs::path league = tree.host("c/Leagues/Friday");
      fs::create_directories(league);
      // Lives outside the branch so that the lock is held by this process for the whole time the
      // child runs.
      std::optional<DirectoryLock> other;
      if (read_only) {
        // Not a real table, and it need not be: the refusal rests on the permissions and comes
        // before the contents matter.
        std::ofstream(league / "RULES.DBF") << "x";
        // Ownership comes before the mode. With owner_read as the only bit left, a child that did
        // not own the file could not even read it, and the case would test something else.
        hand_over(tree.host(""));
        fs::permissions(league / "RULES.DBF", fs::perms::owner_read);
      } else {
        other.emplace(league.string());
      }
      s.keys().push(key_of('x'));
      const std::string out = run_unprivileged([&] {
        std::FILE* echo = std::tmpfile();
        if (!echo) return std::string("no echo file");
        std::string r = std::to_string(LANEROLL(c.words, echo)) + "\n";
        for (const auto& l : console.lines()) r += l + "\n";
        r += "echo:\n";
        std::rewind(echo);
        for (int ch; (ch = std::fgetc(echo)) != EOF;) r += static_cast<char>(ch);
        std::fclose(echo);
        return r;
      });
      EXPECT_EQ(out.substr(0, 2), "1\n") << out;
      // With a line break on both sides the directory has to fill the line, so a longer path or
      // another spelling does not match.
      const std::string line = "\n        " + league.string() + "\n";
      // Splits the text into the screen's lines and the echoed ones. The first match has to stand
      // before the mark, and the second search starts at it; a line found nowhere gives npos,
      // which fails both checks.
      const std::size_t echoed = out.find("echo:\n");
      EXPECT_LT(out.find(line), echoed) << "on the screen: " << out;
      EXPECT_NE(out.find(line, echoed), std::string::npos) << "after the screen is gone: " << out;
    }
  }
}

TEST_F(Run, SecondCopyOnTheSameDataIsTurnedAwayBeforeAnythingIsShown) {
  existing_league();
  const DirectoryLock first_copy(tree_.host("c/league").string());
  // Makes sure the test itself got the lock, so that the refusal below is caused by this holder
  // and no other.
  ASSERT_FALSE(first_copy.in_use());
  keys({key_of('x')});  // the one key the lines wait for
  EXPECT_EQ(run({}), 1);
  const std::vector<std::string> expected = {
      "Another copy of Laneroll is already working on the league's data in",
      "",
      "        " + tree_.host("c/league").string(),
      "",
      "Only one copy of Laneroll may work on a league's data at a time. Leave the",
      "other copy with Quit and \"Exit to DOS\" from its Main Menu, then start",
      "Laneroll again.",
      "",
      "Press Enter to continue ...",
  };
  std::vector<std::string> shown = expected;  // the transcript keeps no blank lines
  std::erase(shown, "");
  EXPECT_EQ(console_.lines(), shown) << "these lines and nothing else";
  EXPECT_EQ(s_.tables().find(1), nullptr) << "no table opened";
}

// A change that a crash cut off: RULES.DBF half rewritten, the journal of
// its old bytes beside it.
class Interrupted : public Run {
 protected:
  void SetUp() override {
    existing_league();
    rules_ = (tree_.host("c/league") / "RULES.DBF").string();
    before_ = read(rules_);
    // The entry keeps the file's old length and its first 40 bytes. The damage below overwrites
    // bytes 8 to 27, which lie within those 40, and adds 300 at the end, which the old length is
    // enough to cut off.
    journal::Entry e{"RULES.DBF", true, before_.size(), {{0, before_.substr(0, 40)}}};
    write(test_journal(), test::earlier_journal({e}));
    std::string changed = before_;
    changed.replace(8, 20, std::string(20, 'X'));
    write(rules_, changed + std::string(300, 'Y'));
  }
  std::string test_journal() const { return journal_path(tree_.host("c/league").string()); }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const std::string& p, const std::string& b) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next step reads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
  }
  std::string rules_, before_;
};

TEST_F(Interrupted, TheNextStartUndoesItBeforeTheTablesAreChecked) {
  pause();
  keys({Key::Esc, key_of('y')});
  EXPECT_EQ(run({"/NL"}), 0);
  EXPECT_TRUE(wrote("An unfinished change to the League Databases was undone"));
  // The whole file is compared, so both halves of the undoing count: the overwritten bytes are
  // back and the 300 added ones are gone.
  EXPECT_EQ(read(rules_), before_);
  EXPECT_FALSE(journal_pending(tree_.host("c/league").string()));
  EXPECT_EQ(LEAGUENAME(), "Friday Fives" + std::string(18, ' '));
}

TEST_F(Interrupted, ASecondCopyLeavesTheJournalToTheCopyThatHoldsTheLeague) {
  // Read after SetUp has done the damage. The second copy has to leave the file in this
  // half-written state, since the first copy may still be in the middle of its change.
  const std::string changed = read(rules_);
  const std::string journal = read(test_journal());
  const DirectoryLock first_copy(tree_.host("c/league").string());
  keys({key_of('x')});
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(read(rules_), changed);
  EXPECT_EQ(read(test_journal()), journal);
}

TEST_F(Run, DataDirectoryIsFreeAgainOnceTheRunEnds) {
  existing_league();
  pause();
  keys({Key::Esc, key_of('y')});
  EXPECT_EQ(run({"/NL"}), 0);
  // The run took place in this same process, so a lock that it failed to release would still be
  // held here and in_use() would be true.
  const DirectoryLock next_copy(tree_.host("c/league").string());
  EXPECT_FALSE(next_copy.in_use());
}

TEST_F(Run, MainMenuRunsTheRulesEditorAndHelp) {
  existing_league();
  pause();
  keys({key_of('r')});
  snap();  // the editor's first page, on the league's own rules
  keys({Key::PgDn, Key::Esc, Key::Esc, Key::Esc});
  pause();
  keys({Key::F1, Key::Esc});  // help for the main menu, and out of it
  snap();                      // back in the menu, the bar on the editor's item
  keys({Key::Esc, key_of('y')});
  EXPECT_EQ(run({"/NL"}), 0);
  ASSERT_EQ(shots_.size(), 2u);
  EXPECT_EQ(shot_row(0, 6), "          The name of your bowling league is Friday Fives");
  EXPECT_EQ(shot_row(0, 16), "          Rosters will be limited to 4 players per team.");
  // The literal is in two parts because a hex escape takes every hex digit that follows, and the C
  // of "Choose" is one.
  EXPECT_TRUE(wrote("\xB3" "Choose a function."));
  // Row 8 is the editor's item. After the editor and the help the bar is still there, and has not
  // gone back to the first item on row 6.
  EXPECT_EQ(shots_[1].cell(8, 31).attr, parse_colour(kColourPalette.menu)[kEnhanced]);
  EXPECT_EQ(TEAMMAXP(), 4) << "the accepted first page";
}

TEST_F(Run, RunWideOptionsAreSetAndFourDigitYearsLeftAsFound) {
  existing_league();
  for (bool four : {false, true}) {
    SCOPED_TRACE(four ? "four-digit years on" : "two-digit years");
    UiSettings& ui = ui_settings();
    // Each option is first set to the opposite of what the run should choose, so a value that is
    // right afterwards was set by the run and not left from before.
    ui.menu_wrap = false;
    ui.message_row = -1;
    ui.message_centred = false;
    ui.exit_at_ends = true;
    ui.four_digit_years = four;
    s_.tables().set_hide_deleted(false);
    console_.screen().show_cursor(true);
    pause();
    snap();
    keys({Key::Esc, key_of('y')});
    EXPECT_EQ(run({"/NL"}), 0);
    EXPECT_TRUE(ui.menu_wrap);
    EXPECT_EQ(ui.message_row, 24);
    EXPECT_TRUE(ui.message_centred);
    EXPECT_FALSE(ui.exit_at_ends);
    EXPECT_EQ(ui.four_digit_years, four);
    EXPECT_TRUE(s_.tables().hide_deleted());
    ASSERT_FALSE(shots_.empty());
    // The pictures of both rounds pile up in the one list, so the last is the one taken in this
    // round.
    EXPECT_FALSE(shots_.back().cursor_visible());
  }
}

TEST_F(Run, ErrorHandlerAndHelpKeyLastOnlyForTheRun) {
  existing_league();
  pause();
  keys({Key::Esc, key_of('y')});
  EXPECT_EQ(run({"/NL"}), 0);
  EXPECT_FALSE(s_.keyboard().bound(Key::F1));
  // With the run's handler gone, an error is thrown as Failure to the caller instead of being
  // dealt with on the screen. A handler left in place would outlive the run that it belongs to.
  EXPECT_THROW(handle_error(Error{"open", "X.DBF", "test"}), Failure);
}

}  // namespace
}  // namespace lr
