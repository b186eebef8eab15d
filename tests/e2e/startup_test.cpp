// Start-up of the real program in a real terminal: a new league set up
// through the rules pages, the data directory found each way, and a bad one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "db/tables.h"
#include "e2e/run_support.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

namespace fs = std::filesystem;

// Follows a new league from the first rules page to the exit, answering the exit question once
// with No and once with Yes, then reads back what the pages stored.
TEST(EndToEnd, NewLeagueThroughTheRulesPagesToTheMainMenuAndOut) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  Tmux t(run_and_report(dir, "/NL"));
  ASSERT_TRUE(t.wait_for_text("League Rules 1/4")) << t.text();
  t.send_text("Tuesday Mixed");
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("League Rules 2/4")) << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("League Rules 3/4")) << t.text();
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("League Rules 4/4")) << t.text();
  // The choice of printer port made with these keys is checked below as PRNPORT 4.
  t.send_keys({"Enter", "Enter", "Enter", "Left", "Space", "PgDn"});  // COM2
  ASSERT_NO_FATAL_FAILURE(past_help_warning(t, "Main Menu"));
  // The light bar starts on Quit: its message stands on the last row.
  ASSERT_TRUE(t.wait_for_text("Leave Quillmoor's Laneroll and Return to DOS")) << t.text();
  EXPECT_NE(t.rows().at(13).find("Quit"), std::string::npos) << t.text();

  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"n"});
  // Waiting for this message shows that No led back to a working menu before the next key is sent.
  ASSERT_TRUE(t.wait_for_text("Add, Change, Delete or List ABC/WIBC Awards")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  // Enter takes the answer already highlighted, which is Yes.
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
  expect_restored(t);

  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& r = areas.use(kRulesFile);
  r.go_top();
  // The typed 13 characters are padded with 17 blanks to the field's width of 30.
  EXPECT_EQ(r.str("LNAME"), "Tuesday Mixed" + std::string(17, ' '));
  EXPECT_EQ(r.num("PRNPORT"), 4);
  areas.close_all();
}

// Starts the program in one directory with its data in another, and checks that the tables appear
// in the second and not in the first.
TEST(EndToEnd, DataDirectoryFromTheCommandLineOrBowldrv) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* what;
    bool by_d;         // else BOWLDRV
    bool dos_style;    // C:\tmp\... rather than the host path
    bool upper;
  };
  const Case cases[] = {
      {"/D host path", true, false, false},
      {"/D DOS path", true, true, false},
      {"BOWLDRV, upper-cased by the program", false, false, false},
      {"BOWLDRV in capitals, DOS style", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data, elsewhere;
    std::string path = data.str();
    if (c.dos_style) {
      // A host path such as /tmp/x becomes C:\tmp\x.
      for (char& ch : path)
        if (ch == '/') ch = '\\';
      path = "C:" + path;
    }
    if (c.upper)
      for (char& ch : path) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Tmux::Env env;
    if (!c.by_d) env.push_back({"BOWLDRV", path});
    // The switch and path are quoted as one argument, or the shell would eat the backslashes of a
    // DOS path.
    Tmux t(run_and_report(elsewhere, c.by_d ? shell_quote("/NL") + " " + shell_quote("/D" + path) : "/NL"), 80,
           25, env);
    finish_first_run(t);
    ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
    for (const char* f : {"BOWLER.DBF", "RULES.DBF", "SCORESD.NTX"}) EXPECT_TRUE(fs::exists(data.path() / f)) << f;
    EXPECT_FALSE(fs::exists(elsewhere.path() / "BOWLER.DBF"));
  }
}

TEST(EndToEnd, BadDataPathEndsWithAnErrorStatusAndTheMessageStaysReadable) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  Tmux t(run_and_report(dir, shell_quote("/D/no/such/league")), 80, 60);  // room for the message and stty
  ASSERT_TRUE(t.wait_for_text("does not point to a valid drive or path")) << t.text();
  EXPECT_EQ(t.text().find("Version 1.50a"), std::string::npos) << "no title screen";
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 1")) << t.text();
  EXPECT_NE(t.text().find("        Current setting -->LANEROLL /D/no/such/league<--"), std::string::npos)
      << t.text();
  expect_restored(t);
  EXPECT_TRUE(fs::directory_iterator(dir.path()) != fs::directory_iterator());  // only the pid file
  EXPECT_FALSE(fs::exists(dir.path() / "BOWLER.DBF"));
}

TEST(EndToEnd, SecondCopyOnTheSameLeagueIsRefusedWhileTheFirstRuns) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  Tmux first(run_and_report(dir, "/NL"));
  ASSERT_TRUE(first.wait_for_text("League Rules 1/4")) << first.text();
  {
    Tmux second(run_and_report(dir, "/NL"), 80, 60);
    ASSERT_TRUE(second.wait_for_text("Another copy of Laneroll is already working")) << second.text();
    // The directory as the host spells it, not the DOS path "C:\\TMP\\...\\".
    EXPECT_NE(second.text().find("        " + dir.str() + "\n"), std::string::npos) << second.text();
    second.send_keys({"Enter"});
    ASSERT_TRUE(second.wait_for_text("laneroll ended 1")) << second.text();
    expect_restored(second);
  }
  finish_first_run(first);
  ASSERT_TRUE(first.wait_for_text("laneroll ended 0")) << first.text();
  // Once the first copy has ended, the next one starts as usual.
  Tmux third(run_and_report(dir, "/NL"));
  ASSERT_TRUE(third.wait_for_text("Help is not available.")) << third.text();
  third.send_keys({"Enter"});
  ASSERT_TRUE(third.wait_for_text("Main Menu")) << third.text();
  third.send_keys({"Escape"});
  ASSERT_TRUE(third.wait_for_text("Exit to DOS")) << third.text();
  third.send_keys({"y"});
  ASSERT_TRUE(third.wait_for_text("laneroll ended 0")) << third.text();
}

// Every file of a directory with one of the endings, by name.
std::map<std::string, std::string> files_ending(const TempDir& dir, const std::vector<std::string>& endings) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    for (const std::string& end : endings)
      if (name.size() > end.size() && name.ends_with(end)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[name] = std::string(std::istreambuf_iterator<char>(in), {});
      }
  }
  return out;
}

// `laneroll --check DIR`: its exit status, and what it wrote in *said.
int check_league(const TempDir& dir, std::string* said) {
  TempDir out;
  const std::string to = (out.path() / "said.txt").string();
  const int status = std::system((shell_quote(laneroll_binary()) + " --check " + shell_quote(dir.str()) + " >" +
                                  shell_quote(to) + " 2>&1").c_str());
  std::ifstream in(to);
  *said = std::string(std::istreambuf_iterator<char>(in), {});
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A directory of links to the league's tables, memos and indexes (not its
// journal) is not a way round the lock: the first copy holds the files
// themselves, the ones it made while it ran included, so a second copy on
// the links is refused at its start and by a command, and writes nothing.
TEST(EndToEnd, SecondCopyThroughLinksToTheLeaguesFilesIsRefused) {
  SKIP_WITHOUT_TMUX();
  const std::vector<std::string> tables = {".DBF", ".DBT", ".NTX"};
  TempDir a;
  Tmux first(run_and_report(a, "/NL"));
  // Every table and index of the new league is made while the copy runs.
  ASSERT_NO_FATAL_FAILURE(first_run_to_main_menu(first, "Main Menu"));
  ASSERT_NO_FATAL_FAILURE(add_team(first, "Pin Pals"));  // a step its journal holds
  const auto before = files_ending(a, tables);
  ASSERT_TRUE(before.count("SCORES.DBF") && before.count("SCORESD.NTX") && before.count("TSCORESD.NTX"));
  std::vector<std::unique_ptr<TempDir>> linked;
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic links" : "hard links");
    TempDir& b = *linked.emplace_back(std::make_unique<TempDir>());
    for (const auto& [name, bytes] : before)
      symbolic ? fs::create_symlink(a.path() / name, b.path() / name)
               : fs::create_hard_link(a.path() / name, b.path() / name);
    {
      Tmux second(run_and_report(b, "/NL"), 80, 60);
      ASSERT_TRUE(second.wait_for_text("Another copy of Laneroll is already working")) << second.text();
      second.send_keys({"Enter"});
      ASSERT_TRUE(second.wait_for_text("laneroll ended 1")) << second.text();
    }
    std::string said;
    EXPECT_EQ(check_league(b, &said), 1);
    EXPECT_NE(said.find("another copy of Laneroll is working in " + b.str()), std::string::npos) << said;
    EXPECT_EQ(files_ending(a, tables), before) << "the second copy wrote nothing";
  }
  // Once the first copy is gone (killed: nothing ended it in order), the
  // links reach a league no one holds.
  int pid = 0;
  std::ifstream(a.path() / "laneroll.pid") >> pid;
  ASSERT_GT(pid, 1);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  // Waited for by the process itself: the shell's "Killed" line, as long as
  // the pid is wide, may wrap the pane's "laneroll ended 137" at any letter.
  for (int tries = 0; ::kill(pid, 0) == 0 && tries < 300; ++tries) ::usleep(100'000);
  ASSERT_NE(::kill(pid, 0), 0) << "the killed copy is still there\n" << first.text();
  for (const auto& b : linked) {
    std::string said;
    check_league(*b, &said);
    EXPECT_EQ(said.find("another copy"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace lr::test
