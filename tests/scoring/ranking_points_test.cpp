// Ranking point scoring run headless over posted nights: the points written
// to the night's team records and carried to the quarter and the year to
// date, and every refusal leaving the tables as they were.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "league/settings.h"
#include "platform/table/workarea.h"
#include "posted_league.h"
#include "scoring/scoring_procs.h"

namespace lr::test {
namespace {

class Ranking : public PostedLeague {
 public:
  // The default date is what the date field proposes, so a bare Enter in these tests picks 3
  // December 2026.
  Ranking() { DFLTDATE(night(3)); }
};

// Eight teams, one of which lost game 3 to the legal-lineup rule; posted out
// of team order, with another night around it.
const std::vector<TeamNightSeed> kEightTeams = {
    {5, {750, 650, 600}}, {2, {810, 850, 0}, 20}, {8, {500, 500, 500}}, {1, {800, 850, 900}},
    {3, {790, 700, 880}, 30}, {7, {650, 690, 610}}, {4, {700, 600, 700}}, {6, {600, 640, 620}},
};

TEST_F(Ranking, EachGameRankedAndTheTotalsCarriedToTheQuarter) {
  seed_teams(8);
  // Team 3 comes in with points so that adding can be told from overwriting: its 18 points for the
  // night must make the second quarter 28 and the year 43.5, while the first quarter stays 15.5.
  set_team(3, "TPTSQ2", 10);
  set_team(3, "TPTSYTD", 25.5);
  set_team(3, "TPTSQ1", 15.5);
  post_night(night(10), {{1, {900, 900, 900}}, {2, {800, 800, 800}}});
  post_night(night(3), kEightTeams);
  keys.push(Key::Enter);  // the date proposed
  keys.type("2");
  // The first Enter takes the quarter, the second closes the completed message.
  keys.push({Key::Enter, Key::Enter});
  BOWLSCFT();

  const int form = keys.find(9, 20, "Enter the date the games were played: 26.12.03");
  ASSERT_GE(form, 0);
  const std::string& picture = keys.screens()[static_cast<std::size_t>(form)];
  EXPECT_EQ(picture_row(picture, 1).substr(0, 41), "Quillmoor's Laneroll - Team Point Scoring");
  EXPECT_EQ(picture_row(picture, 5), centred("   8 teams are defined for your league"));
  EXPECT_EQ(picture_row(picture, 6), centred("Points for each game will range from    7 to 0"));
  EXPECT_EQ(picture_row(picture, 7), centred("adjusting any number of tie games accordingly"));
  EXPECT_EQ(picture_row(picture, 24), centred("Enter the date the games were played and press enter or PgDn"));
  const int quarter = keys.find(15, 14, "To which quarter do you want these scores applied ? 0");
  ASSERT_GE(quarter, 0);
  for (int g = 1; g <= 3; ++g)
    EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(quarter)], 10 + g),
              centred("Scoring game " + std::to_string(g)));
  const int done = keys.find(22, 0, centred("Team point scoring for 26.12.03 completed"));
  ASSERT_GE(done, 0);
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(done)], 20),
            centred("Run team points report in report menu to see results"));
  EXPECT_EQ(s.dump().find_first_not_of(" \n"), std::string::npos) << "the screen is cleared";

  using P = std::array<double, 5>;
  // Places come from the totals with handicap, 7 points for the best of eight teams and 0 for the
  // last. In game 1 team 2 has 810 + 20 = 830, team 3 has 790 + 30 = 820 and team 1 has 800, so
  // they get 7, 6 and 5; without handicap team 1 would pass team 3. Team 2's lost game 3 counts as
  // 0 and ranks last, below the 500 of team 8.
  const std::map<double, P> want = {
      {1, P{5, 6, 6, 0, 17}}, {2, P{7, 7, 0, 0, 14}}, {3, P{6, 5, 7, 0, 18}}, {4, P{3, 1, 5, 0, 9}},
      {5, P{4, 3, 2, 0, 9}},  {6, P{1, 2, 4, 0, 7}},  {7, P{2, 4, 3, 0, 9}},  {8, P{0, 0, 1, 0, 1}},
  };
  EXPECT_EQ(night_points(night(3)), want);
  EXPECT_EQ(night_points(night(10)), (std::map<double, P>{{1, P{}}, {2, P{}}})) << "the other night untouched";

  const auto teams = read_back("TEAM");
  for (const Row& t : teams) {
    const double n = t.num("TNO");
    SCOPED_TRACE(n);
    const double total = want.at(n)[4];
    EXPECT_EQ(t.num("TPTSQ2"), total + (n == 3 ? 10 : 0));
    EXPECT_EQ(t.num("TPTSYTD"), total + (n == 3 ? 25.5 : 0));
    EXPECT_EQ(t.num("TPTSQ1"), n == 3 ? 15.5 : 0);
    EXPECT_EQ(t.num("TPTSQ3") + t.num("TPTSQ4"), 0);
    EXPECT_EQ(t.date("TLUDATE"), Session::default_today());
  }
}

TEST_F(Ranking, TiesShareTheirPlacesAndTheQuarterIsAskedAgainUntilValid) {
  seed_teams(5);
  // Game 1: three tied for first; game 2: the last two tied; game 3 all
  // tied but one without a game.
  post_night(night(3), {{1, {880, 700, 800}}, {2, {900, 650, 800}}, {3, {900, 600, 800}},
                        {4, {700, 500, 0}}, {5, {900, 500, 800}}});
  keys.push({Key::Enter, Key::Enter, Key::Enter});  // the date, quarter 0 refused, the alert
  keys.type("9");
  keys.push({Key::Enter, Key::Enter});  // refused again
  keys.type("4");
  keys.push({Key::Enter, Key::Enter});
  BOWLSCFT();
  EXPECT_TRUE(shown("The Quarter/Round entered must be between 1 and 4"));
  using P = std::array<double, 5>;
  // Tied teams share the points of the places they fill. Game 1: three teams at 900 take (4 + 3 +
  // 2) / 3 = 3 each and 880 gets 1. Game 2: two at 500 take (1 + 0) / 2 = 0.5. Game 3: four at 800
  // take (4 + 3 + 2 + 1) / 4 = 2.5, leaving 0 for the team without a game.
  EXPECT_EQ(night_points(night(3)), (std::map<double, P>{{1, P{1, 4, 2.5, 0, 7.5}},
                                                          {2, P{3, 3, 2.5, 0, 8.5}},
                                                          {3, P{3, 2, 2.5, 0, 7.5}},
                                                          {4, P{0, 0.5, 0, 0, 0.5}},
                                                          {5, P{3, 0.5, 2.5, 0, 6}}}));
  // No points were seeded, so the fourth quarter and the year must have grown by the same amount.
  for (const Row& t : read_back("TEAM")) EXPECT_EQ(t.num("TPTSQ4"), t.num("TPTSYTD"));
}

// Every refusal is told in an alert and writes nothing.
TEST_F(Ranking, RefusalsLeaveTheTablesAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(Ranking&)> setup;
    std::vector<Key> keys;
    std::vector<std::string> alert;  // its lines
  };
  // The two Enters are for the proposed date and the alert: these refusals come before the quarter
  // is asked. The case with no teams needs just one, as its alert comes even before the date.
  const std::vector<Key> date_only = {Key::Enter, Key::Enter};
  // Here the refusal comes after a valid quarter, so these cases check that nothing was written on
  // the way to it.
  const std::vector<Key> with_quarter = {Key::Enter, key_of('1'), Key::Enter, Key::Enter};
  const Case cases[] = {
      {"no team defined", [](Ranking&) {}, {Key::Enter},
       {"No teams have been defined.", "Please define your teams."}},
      {"no record of the date", [](Ranking& t) { t.seed_teams(2); t.post_night(night(4), {{1, {800, 800, 800}}}); },
       date_only, {"Game scores for 26.12.03", "could not be found"}},
      {"a tournament night",
       [](Ranking& t) {
         t.seed_teams(2);
         // One tournament record among regular ones is enough to refuse the night.
         t.post_night(night(3), {{1, {800, 800, 800}}, {2, {700, 700, 700}, 0, "T"}});
       },
       date_only, {"Tournament games cannot be used for team scoring."}},
      {"an averages night",
       [](Ranking& t) {
         t.seed_teams(2);
         t.post_night(night(3), {{1, {800, 800, 800}, 0, "A"}, {2, {700, 700, 700}, 0, "A"}});
       },
       date_only, {"Averages games cannot be used for team scoring."}},
      {"fewer records than teams",
       [](Ranking& t) {
         t.seed_teams(3);
         t.post_night(night(3), {{1, {800, 800, 800}}, {3, {700, 700, 700}}});
       },
       date_only, {"Scores for only    2 teams out of    3 were found.", "Please enter missing scores and try again."}},
      {"a team deleted after the night was posted",
       [](Ranking& t) {
         t.seed_teams(2);
         // The deleted team keeps its record and number 3, so the night has three records against
         // two defined teams.
         t.seed_team("Gone", true);
         t.post_night(night(3), {{1, {800, 800, 800}}, {2, {750, 750, 750}}, {3, {700, 700, 700}}});
       },
       date_only,
       {"Scores for    3 teams were found but only    2 teams are defined.",
        "Please use Manual Point Scoring for this night."}},
      {"already scored",
       [](Ranking& t) {
         t.seed_teams(2);
         t.post_night(night(3), {{1, {800, 800, 800}}, {2, {700, 700, 700}}});
         WorkArea& ts = *t.s.tables().find("TSCORES");
         ts.go_to(2);
         // Half a bonus point on one team's record is enough for the night to count as scored.
         ts.set_num("TSPOINTSB", 0.5);
         ts.set_num("TSPOINTS", 0.5);
       },
       date_only, {"Team point scoring for 26.12.03", "has already been done."}},
      {"Esc at the quarter",
       [](Ranking& t) {
         t.seed_teams(2);
         t.post_night(night(3), {{1, {800, 800, 800}}, {2, {700, 700, 700}}});
       },
       {Key::Enter, Key::Esc, Key::Enter}, {"Team point scoring aborted.", "Points will not be saved."}},
      {"a defined team without a record",
       [](Ranking& t) {
         t.seed_teams(3);
         // Three records for three teams pass the count, but team 2 has two of them; the gap at
         // team 3 shows up once the quarter has been entered.
         t.post_night(night(3), {{1, {800, 800, 800}}, {2, {700, 700, 700}}, {2, {650, 650, 650}}});
       },
       with_quarter,
       {"Team scores for 26.12.03 for team    3 could not be found.",
        "Your databases are damaged. Please restore them."}},
      {"a quarter total that would overflow",
       [](Ranking& t) {
         t.seed_teams(2);
         // Team 2 wins all three games at one point each, and 998.5 + 3 = 1001.5 is refused.
         t.set_team(2, "TPTSQ1", 998.5);
         t.post_night(night(3), {{1, {700, 700, 700}}, {2, {800, 800, 800}}});
       },
       with_quarter, {"The points of team    2 would not fit in its season totals.", "Points will not be saved."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_league();
    c.setup(*this);
    // The state before is read from the files too, so both sides of the comparison come the same
    // way; the procedure then needs the tables open again.
    const auto teams_before = read_back("TEAM");
    const auto nights_before = read_back("TSCORES");
    open_tables();
    // A recorder per case keeps an earlier case's screens from answering for this one's alert.
    RecordingKeys k(s);
    for (Key key : c.keys) k.push(key);
    BOWLSCFT();
    // Keys left over would mean that the procedure ended before the point this case is meant to
    // reach.
    EXPECT_EQ(k.left(), 0u);
    for (const std::string& line : c.alert) {
      bool seen = false;
      for (const std::string& p : k.screens()) seen = seen || p.find(line) != std::string::npos;
      EXPECT_TRUE(seen) << line;
    }
    EXPECT_GE(k.find(24, 0, centred("Press Enter to continue ...")), 0);
    const auto teams_after = read_back("TEAM");
    const auto nights_after = read_back("TSCORES");
    // The row counts are asserted before the loops index both lists with the same i.
    ASSERT_EQ(teams_after.size(), teams_before.size());
    ASSERT_EQ(nights_after.size(), nights_before.size());
    for (std::size_t i = 0; i < teams_after.size(); ++i) EXPECT_EQ(teams_after[i].f, teams_before[i].f);
    for (std::size_t i = 0; i < nights_after.size(); ++i) EXPECT_EQ(nights_after[i].f, nights_before[i].f);
  }
}

TEST_F(Ranking, EscAtTheDateLeavesAtOnce) {
  seed_teams(2);
  keys.push(Key::Esc);
  BOWLSCFT();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_FALSE(shown("could not be found"));
}

TEST_F(Ranking, TheDateTypedBecomesTheDefault) {
  // With one team the points run from 0 to 0, so the night is completed but adds nothing.
  seed_teams(1);
  post_night(night(17), {{1, {800, 800, 800}}});
  keys.type("26.12.17");
  keys.push(Key::Enter);
  keys.type("3");
  keys.push({Key::Enter, Key::Enter});
  BOWLSCFT();
  EXPECT_EQ(DFLTDATE(), night(17));
  const auto teams = read_back("TEAM");
  EXPECT_EQ(teams[0].num("TPTSQ3"), 0) << "a single team wins nothing";
  EXPECT_TRUE(shown("Team point scoring for 26.12.17 completed"));
}

}  // namespace
}  // namespace lr::test
