// The reports menu: its two boxes, the light bar, hot keys, and the weekly
// batch that stops at the first report abandoned.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "league/settings.h"
#include "report_league.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"
#include "reports/reports_menu.h"

namespace lr::test {
namespace {

// Where the item of this text stands.
MenuPlace place_of(std::string_view text) {
  const auto items = reports_menu_items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].text == text) return reports_menu_place(i);
  ADD_FAILURE() << "no item " << text;
  return {-1, -1};
}

struct ReportsMenu : ReportLeague {
  std::vector<Screen> shots;
  ReportsMenu() {
    s.tables().close_all();  // the menu opens its own
    s.keyboard().bind(Key::F10, [this] { shots.push_back(s.screen()); });
  }
  // The place of the item under the light bar: the one cell of the items'
  // last columns drawn in another colour than the rest.
  static MenuPlace bar(const Screen& sc) {
    std::vector<MenuPlace> at;
    for (std::size_t i = 0; i < reports_menu_items().size(); ++i) at.push_back(reports_menu_place(i));
    for (auto [r, c] : at) {
      int same = 0;
      for (auto [r2, c2] : at) same += sc.cell(r2, c2 + 21).attr == sc.cell(r, c + 21).attr;
      if (same == 1) return {r, c};
    }
    return {-1, -1};
  }
};

TEST(ReportsMenuLayout, ItemsGoDownTheLeftBoxThenTheRightOne) {
  const struct {
    std::size_t item, count;
    MenuPlace at;
  } cases[] = {
      // The 22 items of two boxes of eleven.
      {0, 22, {6, 10}},  {10, 22, {16, 10}}, {11, 22, {6, 50}}, {21, 22, {16, 50}},
      // One more: both boxes a row longer, the left one takes the twelfth.
      {11, 23, {17, 10}}, {12, 23, {6, 50}}, {22, 23, {16, 50}},
      {23, 24, {17, 50}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reports_menu_place(c.item, c.count), c.at) << c.item << " of " << c.count;
}

TEST_F(ReportsMenu, ShowsBothBoxesWithTheBarOnQuit) {
  s.keys().pause();  // the menu discards keys typed ahead of it
  s.keys().push({Key::F10, Key::Esc});
  BOWLRPTM();
  ASSERT_EQ(shots.size(), 1u);
  const Screen& sc = shots[0];
  EXPECT_NE(sc.row_text(1).find("League Reports Menu"), std::string::npos);
  const auto items = reports_menu_items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuPlace at = reports_menu_place(i);
    EXPECT_EQ(sc.row_text(at.row, at.col, at.col + 21), fit(std::string(items[i].text), 22));
  }
  EXPECT_EQ(items.front().text, "Averages List");
  EXPECT_EQ(items.back().text, "Quit");
  EXPECT_EQ(bar(sc), place_of("Quit"));
  EXPECT_NE(sc.row_text(24).find("Return to the Main Menu"), std::string::npos);
  EXPECT_EQ(s.tables().find("BOWLER"), nullptr) << "tables closed on leaving";
}

TEST_F(ReportsMenu, HotKeyLetterIsShownAtItsPlaceInTheText) {
  s.keys().pause();
  s.keys().push({Key::F10, Key::Esc});
  BOWLRPTM();
  ASSERT_EQ(shots.size(), 1u);
  const Screen& sc = shots[0];
  // The one cell of an item drawn in another colour than its padding.
  auto hot_offset = [&sc](MenuPlace at) {
    std::vector<int> other;
    for (int i = 0; i < 22; ++i)
      if (sc.cell(at.row, at.col + i).attr != sc.cell(at.row, at.col + 21).attr) other.push_back(i);
    return other;
  };
  const struct {
    const char* item;
    int offset;
  } cases[] = {
      {"Averages List", 1},           // the small v
      {"Best Scratch Score", 0},
      {"Most Improved Average", 5},  // the capital I
      {"Roster and Statistics", 9},   // the d of "and"
      {"Scores Recap", 7},            // Recap's R, not the r of Scores
      {"Team Points List", 8},
      {"Set Print Options", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(hot_offset(place_of(c.item)), std::vector<int>{c.offset}) << c.item;
}

TEST_F(ReportsMenu, BarComesBackToTheChoiceAndMovesBetweenTheBoxes) {
  const struct {
    const char* what;
    std::vector<Key> keys;  // before the picture of the next pass
    const char* item;       // under the bar then
  } cases[] = {
      {"T asks the report date, then Member Statistics", {key_of('t'), Key::Enter}, "Member Statistics"},
      {"F: Fee Statements, no date", {key_of('f')}, "Fee Statements"},
      {"W: the weekly batch under one date", {key_of('W'), Key::Enter}, "Weekly Reports"},
      {"O: print options, left with Esc", {key_of('o'), Key::Esc}, "Set Print Options"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shots.clear();
    s.keys().pause();
    for (Key k : c.keys) s.keys().push(k);
    s.keys().pause();
    s.keys().push({Key::F10, Key::Right, Key::F10, Key::Esc});
    BOWLRPTM();
    ASSERT_EQ(shots.size(), 2u);
    const MenuPlace at = place_of(c.item);
    EXPECT_EQ(bar(shots[0]), at);
    // Right jumps to the same row of the other box.
    EXPECT_EQ(bar(shots[1]), (MenuPlace{at.row, at.col == 10 ? 50 : 10}));
    EXPECT_EQ(s.keys().left(), 0u);
  }
}

TEST_F(ReportsMenu, BatchWithNoPrinterAndEscPrintsNothing) {
  PRTPORT(0);
  tp.status.bytes = {0xF8};
  s.keys().pause();
  s.keys().push({key_of('W'), Key::Enter, Key::Esc});
  s.keys().pause();
  s.keys().push({Key::F10, Key::Esc});
  BOWLRPTM();
  EXPECT_EQ(tp.status.ports_read, std::vector<int>{0});
  EXPECT_EQ(printed(), "");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(bar(shots[0]), place_of("Weekly Reports")) << "back in the menu on the batch";
}

TEST_F(ReportsMenu, PaperIsAskedForOncePerMenuChoice) {
  PRTPORT(3);  // a serial printer: no status check, but the paper prompt
  s.tables().use("TEAM");
  seed_team({"Alley Cats", 1, 0, 0, 0, 1});
  s.tables().close_all();
  auto paper_prompt = [this] {
    s.keys().push(Key::F10);
    s.keys().push(Key::Enter);
  };
  s.keys().pause();
  s.keys().push({key_of('W'), Key::Enter});  // the batch, its date
  paper_prompt();                            // before its first report only
  s.keys().pause();
  s.keys().push({key_of('N'), Key::Enter});  // the standings, their date
  paper_prompt();                            // asked again for this choice
  s.keys().pause();
  s.keys().push(Key::Esc);
  BOWLRPTM();
  ASSERT_EQ(shots.size(), 2u);
  for (const Screen& sc : shots) {
    std::string text;
    for (int r = 0; r < 25; ++r) text += sc.row_text(r) + "\n";
    EXPECT_NE(text.find("Set your printer to the top of a new page."), std::string::npos) << text;
  }
  EXPECT_EQ(s.keys().left(), 0u);
  const std::string bytes = printed();
  std::size_t standings = 0;
  for (std::size_t at = 0; (at = bytes.find("Team Aggregate Point Standings", at)) != std::string::npos; ++at) ++standings;
  EXPECT_EQ(standings, 2u) << "the batch's and the choice's";
}

// Reports of a test batch: each prints one page through the frame; an Esc
// is typed while the third prints.
ScriptedKeys* g_keys = nullptr;
std::string g_ran;
template <int N>
void fake_report() {
  run_report({.table = "TEAM", .index = "", .filter = {}, .message = "Printing"}, [](ReportRun& r) {
    r.page.new_page({"report " + std::to_string(N)});
    g_ran += std::to_string(N);
    if (N == 3) g_keys->push(Key::Esc);
  });
}

struct Batch : ReportLeague {};

TEST_F(Batch, EscDuringTheThirdReportLeavesExactlyThree) {
  const BatchReport reports[] = {{"one", fake_report<1>},
                                 {"two", fake_report<2>},
                                 {"three", fake_report<3>},
                                 {"four", fake_report<4>},
                                 {"five", fake_report<5>}};
  g_keys = &s.keys();
  g_ran.clear();
  EXPECT_FALSE(run_guarded([&] { run_batch(reports); }));
  EXPECT_EQ(g_ran, "123");
  const auto pages = pages_of(printed());
  ASSERT_EQ(pages.size(), 3u) << "each report ends its page with a form feed";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[static_cast<std::size_t>(i)], std::vector<std::string>{"report " + std::to_string(i + 1)});
}

}  // namespace
}  // namespace lr::test
