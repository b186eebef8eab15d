#pragma once
// What the end-to-end runs share: how the program is started in a pane and
// how a run is taken to its end.

#include <gtest/gtest.h>

#include <string>

#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {

#define SKIP_WITHOUT_TMUX() \
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed"

// Runs the program in dir with the given (already quoted) arguments, then
// reports how it ended and the terminal's mode, and keeps the pane open for
// the test to read. The inner shell leaves its process id for tests that
// signal the program.
inline std::string run_and_report(const TempDir& dir, const std::string& args = "") {
  return "cd " + shell_quote(dir.str()) + " && sh -c 'echo $$ > laneroll.pid; exec \"$0\" \"$@\"' " +
         shell_quote(laneroll_binary()) + (args.empty() ? "" : " " + args) +
         "; echo \"laneroll ended $?\"; stty -a; exec sleep 600";
}

// True when the terminal is back in the mode a shell expects.
inline void expect_restored(Tmux& t) {
  EXPECT_EQ(t.display("#{alternate_on}"), "0") << "still on the program's screen";
  EXPECT_EQ(t.display("#{cursor_flag}"), "1") << "cursor left hidden";
  const std::string text = t.text();
  EXPECT_NE(text.find(" icanon"), std::string::npos) << text;
  EXPECT_EQ(text.find("-icanon"), std::string::npos) << text;
  EXPECT_EQ(text.find("-echo "), std::string::npos) << text;
}

// The help warning shown after the pause when there is no help table,
// answered; then the main menu. `menu` is the text waited for last: one the
// menu draws only after it has emptied the keyboard buffer, so no key sent
// next is thrown away.
inline void past_help_warning(Tmux& t, const char* menu = "Awards Functions") {
  ASSERT_TRUE(t.wait_for_text("Help is not available.")) << t.text();
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text(menu)) << t.text();
}

// After the title on an empty directory: the rules pages of the new league,
// each left with Esc, then the help warning, to the main menu.
inline void first_run_to_main_menu(Tmux& t, const char* menu = "Awards Functions") {
  for (const char* page : {"League Rules 1/4", "League Rules 2/4", "League Rules 3/4", "League Rules 4/4"}) {
    ASSERT_TRUE(t.wait_for_text(page)) << t.text();
    t.send_keys({"Escape"});
  }
  past_help_warning(t, menu);
}

// From the main menu: Quit and Yes, and the program ends with status 0.
inline void quit_from_main_menu(Tmux& t) {
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"y"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
}

// Adds a team from the main menu and comes back to it.
inline void add_team(Tmux& t, const std::string& name) {
  t.send_keys({"t"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"a"});
  ASSERT_TRUE(t.wait_for_text("Enter information and press PgDn to add or ESC to ignore")) << t.text();
  t.send_text(name);
  t.send_keys({"PgDn"});
  ASSERT_TRUE(t.wait_for_text("Team has been added")) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Delete Team")) << t.text();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Awards Functions")) << t.text();
}

// After the title on an empty directory: to the main menu as above, then
// Quit and Yes.
inline void finish_first_run(Tmux& t) {
  first_run_to_main_menu(t, "Main Menu");
  if (::testing::Test::HasFatalFailure()) return;
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"y"});
}

}  // namespace lr::test
