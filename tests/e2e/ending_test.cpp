// How the real program ends when it is not through Exit to DOS: a signal
// (the terminal closed, kill, Ctrl+C from another shell) and Esc on the
// "terminal too small" message. Either way what the forms have stored is
// written and the terminal is put back.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "e2e/run_support.h"
#include "platform/table/workarea.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

int program_pid(const TempDir& dir) {
  int pid = 0;
  std::ifstream(dir.path() / "laneroll.pid") >> pid;
  return pid;
}

std::string league_name(const TempDir& dir) {
  WorkAreas areas;
  areas.set_data_directory(dir.str());
  WorkArea& r = areas.use("RULES");
  r.go_to(1);
  const std::string name = r.str("LNAME");
  areas.close_all();
  return name;
}

// The first page of a new league's rules, its name typed and the page
// accepted: the name is in the RULES record, not yet on the disk.
void name_the_league(Tmux& t, const std::string& name) {
  ASSERT_TRUE(t.wait_for_text("League Rules 1/4")) << t.text();
  t.send_text(name);
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("League Rules 2/4")) << t.text();
}

TEST(EndToEnd, StopSignalWritesWhatTheFormsStoredAndEndsByTheSignal) {
  SKIP_WITHOUT_TMUX();
  const struct {
    int sig;
    const char* status;
  } cases[] = {{SIGTERM, "laneroll ended 143"}, {SIGHUP, "laneroll ended 129"}, {SIGINT, "laneroll ended 130"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    TempDir dir;
    {
      Tmux t(run_and_report(dir, "/NL"));
      name_the_league(t, "Signal League");
      const int pid = program_pid(dir);
      ASSERT_GT(pid, 1);
      ASSERT_EQ(::kill(pid, c.sig), 0);
      ASSERT_TRUE(t.wait_for_text(c.status)) << t.text();
      expect_restored(t);
    }
    EXPECT_EQ(league_name(dir), "Signal League" + std::string(17, ' '));
  }
}

TEST(EndToEnd, TooSmallTerminalAsksBeforeEndingAndKeepsWhatWasStored) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  {
    Tmux t(run_and_report(dir, "/NL"));
    name_the_league(t, "Small League");
    t.resize(60, 20);
    ASSERT_TRUE(t.wait_for_text("at least 80 columns by 25 rows")) << t.text();
    EXPECT_NE(t.text().find("60 columns by 20 rows"), std::string::npos) << t.text();
    // No: the message again, and the page where it was once the window grows.
    t.send_keys({"Escape"});
    ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
    EXPECT_NE(t.text().find("Yes"), std::string::npos) << t.text();
    t.send_keys({"n"});
    ASSERT_TRUE(t.wait_for_text("at least 80 columns by 25 rows")) << t.text();
    t.resize(80, 25);
    ASSERT_TRUE(t.wait_for_text("League Rules 2/4")) << t.text();
    EXPECT_EQ(t.text().find("Exit to DOS"), std::string::npos) << "the box is gone, shadow and all\n" << t.text();
    // Yes: the end, with the record written.
    t.resize(60, 20);
    ASSERT_TRUE(t.wait_for_text("at least 80 columns by 25 rows")) << t.text();
    t.send_keys({"Escape"});
    ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
    t.send_keys({"y"});
    ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
    expect_restored(t);
  }
  EXPECT_EQ(league_name(dir), "Small League" + std::string(18, ' '));
}

}  // namespace
}  // namespace lr::test
