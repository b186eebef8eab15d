// Manual point scoring run headless: the browser of one night, the cells
// that can be typed over, and a changed total carried to the chosen quarter
// and the year to date.
#include <gtest/gtest.h>

#include <map>

#include "league/settings.h"
#include "platform/table/workarea.h"
#include "posted_league.h"
#include "scoring/scoring_procs.h"

namespace lr::test {
namespace {

// Scripts whole sessions of BOWLSCFP against a small posted league and then compares the score and
// team tables, and in places the recorded screens, with worked figures. A test must queue its
// keys, down to the last Esc, before it calls BOWLSCFP, because the call reads them as it runs.
// The constructor, the helpers and the tests share one session and its open tables, so whatever
// reads a table back has to leave the tables open for the next step. Expected points are listed as
// game 1, game 2, game 3, bonus and total.
class Manual : public PostedLeague {
 public:
  Manual() {
    // The date screen offers this night, which is why enter() can accept the date with a bare
    // Enter.
    DFLTDATE(night(3));
    seed_teams(3);
    post_night(night(1), {{1, {800, 800, 800}}});
    // Nights are posted out of date order and teams out of number order, with one night on either
    // side of night(3). Rows shown in posting order, or a bar that strays out of the night, would
    // then fail the tests.
    post_night(night(10), {{3, {800, 800, 800}}, {2, {800, 800, 800}}, {1, {800, 800, 800}}});
    post_night(night(3), {{2, {800, 800, 800}}, {3, {800, 800, 800}}, {1, {800, 800, 800}}});
    for (uint32_t t = 1; t <= 3; ++t) {
      // Three different starting totals, so points added to the wrong quarter or to the wrong
      // total show up in the figures.
      set_team(t, "TPTSQ1", 10);
      set_team(t, "TPTSQ3", 20);
      set_team(t, "TPTSYTD", 30);
    }
  }

  // The night and quarter screen as its instruction asks (PgDn after the
  // quarter), then the browser.
  void enter(char quarter) {
    keys.push(Key::Enter);
    keys.type(std::string(1, quarter));
    keys.push(Key::PgDn);
  }
  // Enter on the current cell, then a value typed and Enter.
  void edit(const std::string& value) {
    // The typed value replaces the old one, and the bar stays on the same cell after the closing
    // Enter, so a following Right moves on from the edited column.
    keys.push(Key::Enter);
    keys.type(value);
    keys.push(Key::Enter);
  }
  // Counted from Team at 0, the columns are Team Name 1, Game1 2, Game2 3, Game3 4, Bonus 5 and
  // Total 6; right(5) from the first column therefore lands on Bonus.
  void right(int n) {
    for (int i = 0; i < n; ++i) keys.push(Key::Right);
  }
  // The first Esc closes the browser and the second leaves the night and quarter screen beneath
  // it.
  void leave() { keys.push({Key::Esc, Key::Esc}); }

  using P = NightPoints::mapped_type;
  // Relies on team n being the nth record of TEAM, with n counted from 1. The tables are reopened
  // before returning because the tests go on to use them, some running BOWLSCFP again.
  Row team(uint32_t n) {
    const Row r = read_back("TEAM").at(n - 1);
    reopen();
    return r;
  }
  // Sets one field and nothing else: a caller that changes a game or the bonus must also set
  // TSPOINTS, or the night's total no longer agrees with its parts. TSCORES has to be open, and
  // its record pointer is moved.
  void set_points(Date day, double team, const char* field, double v) {
    WorkArea& ts = *s.tables().find("TSCORES");
    for (uint32_t r = 1; r <= ts.rec_count(); ++r) {
      ts.go_to(r);
      if (ts.date("TSDATE") == day && ts.num("TSTNO") == team) ts.set_num(field, v);
    }
  }
};

// Differs from the session's today, so a fresh stamp in TLUDATE can be told from an untouched one.
const Date kLongAgo = *Date::from_ymd(2026, 9, 1);

TEST_F(Manual, BonusOfTwoRaisesTheTotalTheQuarterAndTheYearAndAgainChangesNothing) {
  enter('1');
  right(5);
  edit("2");
  leave();
  BOWLSCFP();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_EQ(night_points(night(3))[1], (P{0, 0, 0, 2, 2}));
  // The bonus goes from 0 to 2, and that difference of 2 is added to both totals: 10 becomes 12
  // and 30 becomes 32. Quarter 3 was not chosen and keeps its 20.
  Row t = team(1);
  EXPECT_EQ(t.num("TPTSQ1"), 12);
  EXPECT_EQ(t.num("TPTSYTD"), 32);
  EXPECT_EQ(t.num("TPTSQ3"), 20);
  EXPECT_EQ(t.date("TLUDATE"), Session::default_today());
  EXPECT_EQ(team(2).num("TPTSQ1"), 10);

  WorkArea& teams = *s.tables().find("TEAM");
  teams.go_to(1);
  // Typing the same 2 again is a difference of 0. Equal totals alone would not prove that the
  // record was left alone, so the date is set back first and must survive the second run.
  teams.set_date("TLUDATE", kLongAgo);
  teams.go_top();
  enter('1');
  right(5);
  edit("2");
  leave();
  BOWLSCFP();
  EXPECT_EQ(night_points(night(3))[1], (P{0, 0, 0, 2, 2}));
  t = team(1);
  EXPECT_EQ(t.num("TPTSQ1"), 12);
  EXPECT_EQ(t.num("TPTSYTD"), 32);
  EXPECT_EQ(t.date("TLUDATE"), kLongAgo) << "nothing changed, nothing written";
}

// The night and quarter are typed and PgDn pressed, as the screen asks, or
// each field left with Enter: the browser opens with the bar on the night's
// first team, where an edit lands.
TEST_F(Manual, TheBrowserOpensOnTheNightsFirstTeam) {
  const std::vector<Key> endings[] = {{Key::PgDn}, {Key::Enter}};
  for (const std::vector<Key>& ending : endings) {
    RecordingKeys k(s);
    int bar_row = -1;
    // Stays -1 if F2 is never read. The box starts at screen row 5, followed by the headings and a
    // rule, so the first record stands on row 8.
    k.keyboard().bind(Key::F2, [&] { bar_row = s.screen().row(); });
    k.push(Key::Enter);
    k.type("1");
    for (Key key : ending) k.push(key);
    k.push(Key::F2);
    k.push({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right});
    k.push(Key::Enter);
    k.type("2");
    k.push({Key::Enter, Key::Esc, Key::Esc});
    BOWLSCFP();
    EXPECT_EQ(k.left(), 0u);
    EXPECT_EQ(bar_row, 8) << "the first record's row";
    EXPECT_EQ(night_points(night(3))[1], (P{0, 0, 0, 2, 2}));
    // Puts the bonus and total back to 0 so that the second ending makes a real change too. The
    // team's totals are not put back, and this test does not look at them.
    set_points(night(3), 1, "TSPOINTSB", 0);
    set_points(night(3), 1, "TSPOINTS", 0);
  }
}

TEST_F(Manual, AChangedGameGoesToTheQuarterChosenOnTheScreen) {
  // The night was ranked into quarter 1; the correction counts for quarter 3.
  set_points(night(3), 2, "TSPOINTS1", 3);
  set_points(night(3), 2, "TSPOINTS2", 1.5);
  set_points(night(3), 2, "TSPOINTS", 4.5);
  enter('3');
  // The bar opens on team 1, so one Down reaches team 2, whose points were set above.
  keys.push(Key::Down);
  right(2);
  edit("5");
  keys.push(Key::Right);
  edit("1");  // game 2 lowered by half a point
  leave();
  BOWLSCFP();
  // Game 1 rises from 3 to 5 and game 2 falls from 1.5 to 1, a net 1.5. The night's total goes
  // from 4.5 to 6, quarter 3 from 20 to 21.5 and the year from 30 to 31.5.
  EXPECT_EQ(night_points(night(3))[2], (P{5, 1, 0, 0, 6}));
  const Row t = team(2);
  EXPECT_EQ(t.num("TPTSQ3"), 21.5);
  EXPECT_EQ(t.num("TPTSYTD"), 31.5);
  EXPECT_EQ(t.num("TPTSQ1"), 10);
}

TEST_F(Manual, OnlyTheGameAndBonusColumnsCanBeEdited) {
  struct Case {
    const char* column;
    std::vector<Key> to;  // from the first column
  };
  const Case cases[] = {
      {"Team", {}},
      {"Team Name", {Key::Right}},
      {"Total", {Key::CtrlEnd}},
      {"Total by End", {Key::End}},
      {"Total by Ctrl+Right", {Key::CtrlRight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    RecordingKeys k(s);
    k.push(Key::Enter);
    k.type("1");
    k.push(Key::Enter);
    for (Key key : c.to) k.push(key);
    // No cell opens on these columns, so the 9 and the Enter after it reach the browser itself,
    // which must neither store them nor lose its place before the two Esc.
    k.push(Key::Enter);
    k.type("9");
    k.push({Key::Enter, Key::Esc, Key::Esc});
    BOWLSCFP();
    EXPECT_EQ(k.left(), 0u);
    for (const auto& [n, p] : night_points(night(3))) EXPECT_EQ(p, P{}) << n;
    for (uint32_t n = 1; n <= 3; ++n) EXPECT_EQ(team(n).num("TPTSYTD"), 30);
  }
}

TEST_F(Manual, TheCellKeysReachEveryEditableColumn) {
  // From the last column back: Left to Bonus; Home and Ctrl+Left to Team,
  // then Right to the games.
  enter('1');
  keys.push({Key::CtrlEnd, Key::Left});
  edit("1");  // bonus
  keys.push({Key::Home, Key::Right, Key::Right});
  edit("2");  // game 1
  keys.push({Key::CtrlRight, Key::CtrlLeft, Key::Right, Key::Right, Key::Right});
  edit("3");  // game 2
  keys.push({Key::CtrlHome, Key::Right, Key::Right, Key::Right, Key::Right});
  edit("4");  // game 3
  leave();
  BOWLSCFP();
  // The four edits add 2 + 3 + 4 + 1 = 10 to a night that had no points, which takes quarter 1
  // from 10 to 20.
  EXPECT_EQ(night_points(night(3))[1], (P{2, 3, 4, 1, 10}));
  EXPECT_EQ(team(1).num("TPTSQ1"), 20);
}

TEST_F(Manual, TheBrowserStaysInsideTheNight) {
  enter('1');
  std::vector<std::string> rows;
  keys.keyboard().bind(Key::F2, [&] {
    rows.clear();
    for (int r = 5; r <= 19; ++r) rows.push_back(s.text(r, 0, 80));
  });
  keys.push(Key::F2);
  // Three teams bowled, so two presses bring the bar to team 3 and the other three must leave it
  // there.
  for (int i = 0; i < 5; ++i) keys.push(Key::Down);  // past the night's last team
  right(5);
  edit("1");
  // Moving between rows keeps the column, so the next edit is team 1's bonus without another
  // right().
  keys.push({Key::CtrlPgUp, Key::Up, Key::Up});  // before its first
  edit("2");
  keys.push({Key::CtrlPgDn, Key::PgDn});
  keys.push(Key::Left);
  edit("0.5");  // game 3 of the last team
  keys.push({Key::PgUp});  // the whole night is one page: its first team
  edit("1.5");
  leave();
  BOWLSCFP();
  ASSERT_EQ(rows.size(), 15u);
  // The columns' widths, their cells joined by `joint`, inside the box's
  // sides (or corners) `l` and `r`.
  const int widths[] = {4, 30, 5, 5, 5, 5, 6};
  // Pads or cuts each cell to its width. The widths add up to 60, six joints of three characters
  // make 18 and the sides 2, which gives the 80 columns captured from the screen. No more than
  // seven cells may be passed, one for each width.
  auto row_of = [&](const std::vector<std::string>& cells, const std::string& joint, char fill, char l, char r) {
    std::string t(1, l);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) t += joint;
      std::string c = cells[i];
      c.resize(static_cast<std::size_t>(widths[i]), fill);
      t += c;
    }
    return t + r;
  };
  // Empty cells are padded out with the fill character, so the same helper draws the horizontal
  // rules.
  const std::vector<std::string> rules(7, "");
  auto line = [&](const std::string& team, const std::string& name) {
    return row_of({team, name, " 0.00", " 0.00", " 0.00", " 0.00", "  0.00"}, " \xB3 ", ' ', '\xB3', '\xB3');
  };
  EXPECT_EQ(rows[0], "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(rows[1], row_of({"Team", "Team Name", "Game1", "Game2", "Game3", "Bonus", "Total"}, " \xB3 ", ' ',
                            '\xB3', '\xB3'));
  EXPECT_EQ(rows[2], row_of(rules, "\xC4\xC2\xC4", '\xC4', '\xB3', '\xB3'));
  EXPECT_EQ(rows[14], row_of(rules, "\xC4\xC1\xC4", '\xC4', '\xC0', '\xD9'));
  EXPECT_EQ(rows[3], line("   1", "Team 1"));
  EXPECT_EQ(rows[4], line("   2", "Team 2"));
  EXPECT_EQ(rows[5], line("   3", "Team 3"));
  EXPECT_EQ(rows[6], "\xB3" + std::string(78, ' ') + "\xB3") << "the next night is not shown";

  // Comparing the whole map also catches points that landed on another team. Team 1 has 1.5 + 2 =
  // 3.5 and team 3 has 0.5 + 1 = 1.5.
  EXPECT_EQ(night_points(night(3)), (std::map<double, P>{{1, P{0, 0, 1.5, 2, 3.5}},
                                                          {2, P{}},
                                                          {3, P{0, 0, 0.5, 1, 1.5}}}));
  EXPECT_EQ(night_points(night(10)), (std::map<double, P>{{1, P{}}, {2, P{}}, {3, P{}}}));
  EXPECT_EQ(night_points(night(1)), (std::map<double, P>{{1, P{}}}));
}

TEST_F(Manual, TheScreensAndTheCellBar) {
  enter('3');
  std::string title, header, result, todo;
  Attr bar = 0, beside = 0;
  int cursor_col = -1;
  keys.keyboard().bind(Key::F2, [&] {
    title = s.row(1);
    header = s.row(3);
    result = s.row(22);
    todo = s.row(24);
    // Game1 covers columns 41 to 45 and Game2 columns 49 to 53. Column 45 is thus the bar's last
    // character, and column 54 is a blank outside it that must keep the ordinary colours.
    bar = s.screen().cell(8, 45).attr;
    beside = s.screen().cell(8, 54).attr;
    cursor_col = s.screen().col();
  });
  right(2);
  keys.push(Key::F2);
  leave();
  BOWLSCFP();
  EXPECT_EQ(title.substr(0, 41), "Quillmoor's Laneroll - Manual Point Entry");
  EXPECT_EQ(header, centred("Team Points for games played on 26.12.03 within Quarter/Round 3"));
  EXPECT_EQ(result, centred("Use the cursor keys \x1B\x12\x1A to position to the entry you wish to change."));
  EXPECT_EQ(todo, centred("Then press Enter to change points awarded or Esc to Exit"));
  EXPECT_EQ(cursor_col, 41) << "the cursor stands at the start of Game1";
  EXPECT_EQ(bar, *parse_pair("W+/N"));
  EXPECT_EQ(beside, *parse_pair("N/W"));

  // This picture dates from before the quarter was typed, so it shows 0 although 3 is entered
  // later.
  const int first = keys.find(1, 0, "Quillmoor's Laneroll - Manual Point Scoring");
  ASSERT_GE(first, 0);
  const std::string& p = keys.screens()[static_cast<std::size_t>(first)];
  EXPECT_EQ(picture_row(p, 6), "          Enter the date when the games were played: 26.12.03");
  EXPECT_EQ(picture_row(p, 9), "          In which quarter or round were these games played: 0");
  EXPECT_EQ(picture_row(p, 24), centred("Enter information and press PgDn or ESC to exit"));
}

TEST_F(Manual, AQuarterOutsideOrANightNotFoundIsToldAndAskedAgain) {
  keys.push(Key::Enter);
  keys.type("5");
  keys.push(Key::PgDn);
  keys.push(Key::Enter);  // the alert
  // The date is typed straight after the alert because reading starts again at the first field,
  // not at the refused quarter.
  keys.type("26.12.04");
  keys.push(Key::Enter);
  keys.type("2");
  keys.push(Key::PgDn);
  keys.push(Key::Enter);  // the alert
  // One Esc is enough here, since the browser never opened.
  keys.push(Key::Esc);
  BOWLSCFP();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_TRUE(shown("The Quarter/Round entered must be between 1 and 4"));
  EXPECT_TRUE(shown("Games for 26.12.04 could not be found."));
  const std::string& last = keys.screens().back();
  EXPECT_EQ(picture_row(last, 6), "          Enter the date when the games were played: 26.12.04");
  EXPECT_EQ(picture_row(last, 9), "          In which quarter or round were these games played: 2");
  EXPECT_EQ(DFLTDATE(), night(3)) << "a night not found is not the default";
}

TEST_F(Manual, EscInTheCellKeepsTheOldValue) {
  set_points(night(3), 1, "TSPOINTS2", 1);
  set_points(night(3), 1, "TSPOINTS", 1);
  enter('1');
  right(3);
  keys.push(Key::Enter);
  keys.type("7");
  // This Esc abandons the cell alone; the browser is still open, so leave() needs both of its own.
  keys.push(Key::Esc);
  leave();
  BOWLSCFP();
  EXPECT_EQ(night_points(night(3))[1], (P{0, 1, 0, 0, 1}));
  EXPECT_EQ(team(1).num("TPTSQ1"), 10);
}

TEST_F(Manual, ANightRecordOfAMissingTeamIsRefusedUnchanged) {
  // The fixture has teams 1 to 3 only, so team 7 has scores but no team record to carry a change
  // to. Its number sorts last, where Ctrl+PgDn finds it.
  post_night(night(3), {{7, {800, 800, 800}}});
  enter('1');
  keys.push(Key::CtrlPgDn);
  right(5);
  edit("2");
  keys.push(Key::Enter);  // the alert
  leave();
  BOWLSCFP();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_TRUE(shown("Team    7 of these scores could not be found."));
  EXPECT_EQ(night_points(night(3))[7], P{});
}

}  // namespace
}  // namespace lr::test

namespace lr::test {
namespace {

// The last night of the table: its bottom is found from the end of the file.
TEST_F(Manual, TheLastNightsLastTeamIsReachedFromTheEnd) {
  // Typed over the offered night(3) to reach night(10), the latest date posted.
  keys.type("26.12.10");
  keys.push(Key::Enter);
  keys.type("1");
  keys.push(Key::PgDn);
  // Down must not move past the last team. Ctrl+End then goes to Total, and Left steps back to
  // Bonus, the nearest column that accepts an edit.
  keys.push({Key::CtrlPgDn, Key::Down, Key::CtrlEnd, Key::Left});
  edit("2");
  leave();
  BOWLSCFP();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_EQ(night_points(night(10)), (std::map<double, P>{{1, P{}}, {2, P{}}, {3, P{0, 0, 0, 2, 2}}}));
  EXPECT_EQ(team(3).num("TPTSQ1"), 12);
}

}  // namespace
}  // namespace lr::test
