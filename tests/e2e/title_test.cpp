// The real program in a real terminal.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e/run_support.h"
#include "support/session.h"
#include "support/tmux.h"

namespace lr::test {
namespace {

// Every check waits for the version line first, so the screen is read only once the title is
// painted. The order at the end matters too: the key leaves the title, finish_first_run sees the
// run through, and only then is the exit report waited for.
TEST(EndToEnd, TitleInColourThenAKeyEndsTheProgram) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  Tmux t(run_and_report(dir));
  ASSERT_TRUE(t.wait_for_text("Version 1.50a")) << t.text();
  const auto rows = t.rows();
  // A shorter capture has to end the test here, because rows 1 to 7 and 24 are indexed below
  // without a bounds check.
  ASSERT_GE(rows.size(), 25u);
  // Centred in 80 columns: the text is 13 characters, and (80 - 13) / 2 rounds down to 33 blanks.
  // Comparing the whole row also rules out other text on it.
  EXPECT_EQ(rows[24], std::string(33, ' ') + "Version 1.50a");
  // Block glyphs, not bytes: the full, upper and lower half blocks.
  const std::string title = rows[1] + rows[2] + rows[3] + rows[4] + rows[5] + rows[6] + rows[7];
  for (const char* glyph : {"\u2588", "\u2580", "\u2584"}) EXPECT_NE(title.find(glyph), std::string::npos) << glyph;
  EXPECT_EQ(rows[1].rfind("       ", 0), 0u);
  EXPECT_EQ(t.display("#{alternate_on}"), "1");
  EXPECT_EQ(t.display("#{cursor_flag}"), "0");
  // W+/B: bright white (97) on blue (44).
  const std::string styled = t.styled_text();
  // Only the end of the escape sequence is matched, so other attributes may come before the
  // number.
  EXPECT_NE(styled.find("44m"), std::string::npos) << styled;
  EXPECT_NE(styled.find("97m"), std::string::npos) << styled;

  t.send_keys({"x"});
  finish_first_run(t);
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
  expect_restored(t);
}

TEST(EndToEnd, GlyphsAndColoursFollowTheTerminal) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    Tmux::Env env;
    const char* block;  // what the full block shows as
    bool colour;
    const char* bright;  // how bright white shows
  };
  const Case cases[] = {
      // No UTF-8: the terminal's line-drawing set, whose checkerboard tmux
      // keeps as the letter a (xterm has no solid block there).
      {{{"LANG", "C"}}, "aaaaaaa", true, "97m"},
      {{{"TERM", "xterm-mono"}}, "\u2588", false, "\x1b[1m"},  // no colours: monochrome
      {{{"TERM", "xterm"}}, "\u2588", true, "\x1b[1m"},        // eight colours: bold
  };
  for (const auto& c : cases) {
    // Each case sets one variable, so the front pair is enough to name it.
    SCOPED_TRACE(c.env.front().first + "=" + c.env.front().second);
    TempDir dir;
    Tmux t(run_and_report(dir), 80, 25, c.env);
    ASSERT_TRUE(t.wait_for_text("Version 1.50a")) << t.text();
    const auto rows = t.rows();
    EXPECT_NE(rows.at(1).find(c.block), std::string::npos) << t.text();
    // Checked both ways: with LANG=C the expected block is letters, so a solid block anywhere in
    // the row fails.
    EXPECT_EQ(rows.at(1).find("\u2588") != std::string::npos, std::string(c.block) == "\u2588");
    const std::string styled = t.styled_text();
    EXPECT_EQ(styled.find("44m") != std::string::npos, c.colour) << styled;  // blue background
    EXPECT_NE(styled.find(c.bright), std::string::npos) << styled;
    t.send_keys({"Enter"});
    finish_first_run(t);
    ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
    expect_restored(t);
  }
}

TEST(EndToEnd, SignalRestoresTheTerminal) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  Tmux t(run_and_report(dir));
  ASSERT_TRUE(t.wait_for_text("Version 1.50a")) << t.text();
  int pid = 0;
  std::ifstream(dir.path() / "laneroll.pid") >> pid;
  // An unreadable pid file leaves 0 here, and kill with 0 would signal the test's own process
  // group.
  ASSERT_GT(pid, 1);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(t.wait_for_text("laneroll ended 143")) << t.text();  // 128 + SIGTERM
  expect_restored(t);
}

TEST(EndToEnd, TooSmallTerminalSaysSoAndEndsOnEscAndYes) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  Tmux t(run_and_report(dir), 60, 20);
  ASSERT_TRUE(t.wait_for_text("at least 80 columns by 25 rows")) << t.text();
  EXPECT_NE(t.text().find("60 columns by 20 rows"), std::string::npos) << t.text();
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("Exit to DOS")) << t.text();
  t.send_keys({"y"});
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
  expect_restored(t);
}

TEST(EndToEnd, TitleAppearsOnceTheTerminalGrows) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  // Only the width falls short here; 25 rows are enough.
  Tmux t(run_and_report(dir), 70, 25);
  ASSERT_TRUE(t.wait_for_text("at least 80 columns")) << t.text();
  t.resize(100, 30);
  ASSERT_TRUE(t.wait_for_text("Version 1.50a")) << t.text();
  EXPECT_EQ(t.text().find("at least 80 columns"), std::string::npos) << t.text();
  // Centring on the new width would give (100 - 13) / 2 = 43 blanks; 33 shows the screen keeps its
  // 80 columns.
  EXPECT_EQ(t.rows().at(24), std::string(33, ' ') + "Version 1.50a");  // top left of the larger window
  t.send_keys({"Enter"});
  finish_first_run(t);
  ASSERT_TRUE(t.wait_for_text("laneroll ended 0")) << t.text();
}

}  // namespace
}  // namespace lr::test
