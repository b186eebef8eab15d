// The real binary as a league secretary meets it away from the checkout:
// started from an installation put anywhere, on a terminal that cannot
// carry the screen, and on a league with a damaged table that --repair
// brings back.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "db/bowlinit.h"
#include "e2e/run_support.h"
#include "platform/table/workarea.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

// A copy of the program laid out as an installation: bin/laneroll and the
// help table in share/laneroll.
void install_copy(const fs::path& prefix) {
  // Missing parent directories are made too, so the prefix itself need not exist yet.
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "laneroll");
  fs::copy_file(laneroll_binary(), prefix / "bin" / "laneroll");
  // The help tables are taken from the help directory beside the built program.
  const fs::path help = fs::path(laneroll_binary()).parent_path() / "help";
  for (const char* f : {"HELP.DBF", "HELP.DBT"}) fs::copy_file(help / f, prefix / "share" / "laneroll" / f);
}

// Starts the copied program with an empty league as the current directory, so the help table has
// to be found from where the program is installed.
TEST(Home, RelocatedInstallationFindsItsHelpTable) {
  SKIP_WITHOUT_TMUX();
  TempDir prefix, league;
  install_copy(prefix.path() / "somewhere" / "else");
  const std::string program = (prefix.path() / "somewhere" / "else" / "bin" / "laneroll").string();
  // The command is spelled out because run_and_report starts the built program, not this copy. The
  // closing sleep keeps the pane open so that its text can still be read.
  Tmux t("cd " + shell_quote(league.str()) + " && " + shell_quote(program) +
         " /NL; echo \"laneroll ended $?\"; exec sleep 600");
  // The shared first-run helper does not fit here: it waits for the help warning, which must not
  // appear when the table is found.
  for (const char* page : {"League Rules 1/4", "League Rules 2/4", "League Rules 3/4", "League Rules 4/4"}) {
    ASSERT_TRUE(t.wait_for_text(page)) << t.text();
    t.send_keys({"Escape"});
  }
  ASSERT_TRUE(t.wait_for_text("Main Menu")) << t.text();
  EXPECT_EQ(t.text().find("Help is not available"), std::string::npos) << t.text();
  t.send_keys({"F1"});
  ASSERT_TRUE(t.wait_for_text("Use PgDn and PgUp to scroll")) << t.text();
  t.send_keys({"Escape"});
  // The help window has to be gone before the quit keys are sent, or they could go to it and not
  // to the menu.
  ASSERT_TRUE(t.wait_until([&] { return t.text().find("Use PgDn") == std::string::npos; })) << t.text();
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  EXPECT_FALSE(fs::exists(league.path() / "HELP.DBF")) << "the installed table is read where it is";
}

// Whether the host has the locale (scripts/test makes de_DE.UTF-8).
bool has_locale(const std::string& name) {
  const std::string cmd = "locale -a 2>/dev/null | grep -qix " + shell_quote(name);
  return std::system(cmd.c_str()) == 0;
}

TEST(Home, ALocaleWithADecimalCommaReadsATypedPointAsAPoint) {
  SKIP_WITHOUT_TMUX();
  // A locale whose numbers are written 85,5 must not change how the
  // program reads and writes its own numbers: 85.5 typed is 85.50.
  ASSERT_TRUE(has_locale("de_DE.utf8")) << "scripts/test makes the de_DE.UTF-8 locale";
  TempDir league;
  Tmux t(run_and_report(league, "/NL"), 80, 25, {{"TERM", "xterm-256color"}, {"LC_ALL", "de_DE.UTF-8"}});
  ASSERT_TRUE(t.wait_for_text("League Rules 1/4")) << t.text();
  t.send_text("Comma League");
  t.send_keys({"Enter"});
  t.send_text("85.5");
  t.send_keys({"Enter"});
  EXPECT_TRUE(t.wait_for_text("The handicap allowance shall be  85.50 percent")) << t.text();
}

// Covers a known terminal type without cursor positioning and a type the system has no description
// of. Both must end with status 2 before a table is created.
TEST(Home, TerminalThatCannotPlaceTheCursorIsRefused) {
  SKIP_WITHOUT_TMUX();
  TempDir league;
  for (const char* term : {"dumb", "no-such-terminal-here"}) {
    SCOPED_TRACE(term);
    // Both passes share one league directory, which works because a refused start leaves no tables
    // behind for the next.
    Tmux t(run_and_report(league, "/NL"), 80, 25, {{"TERM", term}});
    ASSERT_TRUE(t.wait_for_text("laneroll ended 2")) << t.text();
    EXPECT_NE(t.text().find("laneroll: the terminal TERM=" + std::string(term)), std::string::npos) << t.text();
    EXPECT_FALSE(fs::exists(league.path() / "BOWLER.DBF")) << "nothing ran";
  }
}

// The row of the styled pane that holds `text`, or "".
std::string styled_row(Tmux& t, const std::string& text) {
  // The text is found only where no escape sequence splits it.
  const std::string all = t.styled_text();
  const size_t at = all.find(text);
  if (at == std::string::npos) return "";
  // The row runs from after the newline before the match to the next newline. In "ab\ncd Quit\nef"
  // the match is at 6 and the newline before it at 2, so 7 characters from 3 are taken: "cd Quit".
  // On the first row there is no newline before, and the row starts at 0; on a last row without a
  // newline substr stops at the end.
  const size_t from = all.rfind('\n', at);
  return all.substr(from == std::string::npos ? 0 : from + 1, all.find('\n', at) - (from == std::string::npos ? 0 : from + 1));
}

// Whether a styled row turns reverse video on somewhere (an SGR with 7).
bool has_reverse(const std::string& row) {
  for (size_t at = row.find("\x1b["); at != std::string::npos; at = row.find("\x1b[", at + 1)) {
    const size_t end = row.find('m', at);
    if (end == std::string::npos) break;
    // The added semicolons make 7 match as a whole parameter: "0;7" becomes ";0;7;" and matches,
    // while "37", a colour, becomes ";37;" and does not.
    const std::string params = ";" + row.substr(at + 2, end - at - 2) + ";";
    if (params.find(";7;") != std::string::npos) return true;
  }
  return false;
}

// Whether a styled pane sets a colour anywhere (an SGR with 30-37, 38, 40-47,
// 48 or 90-107; 39 and 49 are the terminal's own).
bool has_colour(const std::string& styled) {
  for (size_t at = styled.find("\x1b["); at != std::string::npos; at = styled.find("\x1b[", at + 1)) {
    const size_t end = styled.find('m', at);
    if (end == std::string::npos) break;
    std::string params = styled.substr(at + 2, end - at - 2);
    for (size_t from = 0; from <= params.size();) {
      const size_t semi = std::min(params.find(';', from), params.size());
      const int n = std::atoi(params.substr(from, semi - from).c_str());
      if ((n >= 30 && n <= 48 && n != 39) || (n >= 90 && n <= 107)) return true;
      from = semi + 1;
    }
  }
  return false;
}

TEST(Home, WithoutColoursTheFieldBeingEditedAndTheLightBarAreInReverseVideo) {
  SKIP_WITHOUT_TMUX();
  // A terminal without colours, and one with colours whose user set NO_COLOR.
  const Tmux::Env envs[] = {{{"TERM", "vt100"}}, {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}};
  for (const Tmux::Env& env : envs) {
    SCOPED_TRACE(env.back().first + "=" + env.back().second);
    TempDir league;
    Tmux t(run_and_report(league, "/NL"), 80, 25, env);
    ASSERT_TRUE(t.wait_for_text("League Rules 1/4")) << t.text();
    // The page's text may show a moment before its field is put in
    // reverse video: wait for that, as for any text.
    EXPECT_TRUE(t.wait_until([&] { return has_reverse(styled_row(t, "The name of your bowling league is")); }))
        << "the field being edited: " << styled_row(t, "The name of your bowling league is");
    const std::string other_row = styled_row(t, "The handicap allowance shall be");
    EXPECT_FALSE(has_reverse(other_row)) << "a field not being edited: " << other_row;
    EXPECT_FALSE(has_colour(t.styled_text())) << t.styled_text();
    ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t, "Main Menu"));
    EXPECT_TRUE(t.wait_until([&] { return has_reverse(styled_row(t, "Quit")); }))
        << "the light bar: " << styled_row(t, "Quit");
    EXPECT_FALSE(has_reverse(styled_row(t, "Awards Functions"))) << styled_row(t, "Awards Functions");
    ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  }
}

TEST(Home, InTheCLocaleBoxesAreDrawnWithTheTerminalsLineDrawingSet) {
  SKIP_WITHOUT_TMUX();
  for (const char* term : {"vt100", "xterm", "linux"}) {
    SCOPED_TRACE(term);
    TempDir league;
    Tmux t(run_and_report(league, "/NL"), 80, 25, {{"TERM", term}, {"LANG", "C"}});
    ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(t, "Main Menu"));
    // tmux keeps a cell of the line-drawing set as its letter: l is the
    // corner, q the line, x the side; ASCII would be + - |.
    const std::vector<std::string> rows = t.rows();
    ASSERT_GT(rows.size(), 14u);
    EXPECT_EQ(rows[5].substr(28, 23), "l" + std::string(21, 'q') + "k") << t.text();
    EXPECT_EQ(rows[6].substr(28, 1), "x") << t.text();
    EXPECT_EQ(rows[14].substr(28, 23), "m" + std::string(21, 'q') + "j") << t.text();
    EXPECT_NE(t.styled_text().find("\x0el"), std::string::npos) << "in the alternate set (SO)";
    ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
  }
}

TEST(Home, Vt100FunctionKeysTypeNothingIntoAField) {
  SKIP_WITHOUT_TMUX();
  TempDir league;
  Tmux t(run_and_report(league, "/NL"), 80, 25, {{"TERM", "vt100"}});
  ASSERT_TRUE(t.wait_for_text("League Rules 1/4")) << t.text();
  // The bytes a vt100 sends for F5, F10 and F8, then a name.
  t.send_text("\x1bOt\x1bOx\x1bOlFall League");
  ASSERT_TRUE(t.wait_for_text("is Fall League")) << t.text();
  EXPECT_NE(t.text().find("The name of your bowling league is Fall League\n"), std::string::npos)
      << "no 4, 8 or l typed before it: " << t.text();
  t.send_keys({"Escape"});
  for (const char* page : {"League Rules 2/4", "League Rules 3/4", "League Rules 4/4"}) {
    ASSERT_TRUE(t.wait_for_text(page)) << t.text();
    t.send_keys({"Escape"});
  }
  ASSERT_NO_FATAL_FAILURE(past_help_warning(t, "Main Menu"));
  ASSERT_NO_FATAL_FAILURE(quit_from_main_menu(t));
}

// Goes from damage to use again: three members are stored, the last record is cut short, the
// program refuses the table and names the repair, and after the repair the league opens with two
// members.
TEST(Home, DamagedTableNamesTheRepairWhichBringsTheLeagueBack) {
  SKIP_WITHOUT_TMUX();
  TempDir league;
  {
    // The block ends the session and closes its tables before the file is cut and the real program
    // opens it.
    Session s;
    s.tables().set_data_directory(league.str());
    BOWLINIT();
    WorkArea& b = s.tables().use("BOWLER");
    for (const char* name : {"Ann Archer", "Bob Baker", "Cy Carter"}) {
      b.append_blank();
      b.set_str("BNAME", name);
    }
    s.tables().close_all();
  }
  const fs::path bowler = league.path() / "BOWLER.DBF";
  fs::resize_file(bowler, fs::file_size(bowler) - 30);  // into the last member

  {
    Tmux t(run_and_report(league, "/NL"));
    ASSERT_TRUE(t.wait_for_text("laneroll --repair")) << t.text();
    EXPECT_NE(t.text().find("Cannot open BOWLER.DBF"), std::string::npos) << t.text();
    t.send_keys({"Enter"});  // Quit
    ASSERT_TRUE(t.wait_for_text("laneroll ended 1")) << t.text();
    // The advice is looked for after the program has ended, so it must still be readable in the
    // shell, with the league's directory filled in.
    EXPECT_NE(t.text().find("To mend the league, run: laneroll --repair " + league.str()), std::string::npos)
        << t.text();
  }

  // The repair runs outside tmux, so its output goes to a file in the league directory and stays
  // out of the test's own output.
  const std::string repair = shell_quote(laneroll_binary()) + " --repair " + shell_quote(league.str()) + " >" +
                             shell_quote((league.path() / "repair.txt").string());
  ASSERT_EQ(std::system(repair.c_str()), 0);
  EXPECT_TRUE(fs::exists(league.path() / "BOWLER.BAD"));

  Tmux t(run_and_report(league, "/NL"));
  // The league exists by now, so no rules pages are expected, just the help warning and then the
  // menu.
  ASSERT_NO_FATAL_FAILURE(past_help_warning(t, "Main Menu"));
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"y"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
  Session s;
  s.tables().set_data_directory(league.str());
  WorkArea& b = s.tables().use("BOWLER");
  // The cut reached into the third record, so 3 - 1 = 2 remain, in their old order: record 2 is
  // still Bob Baker.
  EXPECT_EQ(b.rec_count(), 2u) << "both whole members kept";
  b.go_to(2);
  EXPECT_EQ(b.str("BNAME").substr(0, 9), "Bob Baker");
  s.tables().close_all();
}

}  // namespace
}  // namespace lr::test
