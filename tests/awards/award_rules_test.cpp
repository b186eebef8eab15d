/*
 * Checks the award rules alone, with no tables or screens. `night` builds the facts of one
 * member's night, `check_awards` judges them for a league, and `Recorder` stands in as the sink
 * that receives each award. `awards_for` joins these and returns the award texts in the order they
 * were given, so the tests compare both which awards are earned and their order.
 */
#include "league/award_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "awards/award_record.h"

namespace lr {
namespace {

// Keeps each award as LOG_AWARD would write it.
struct Recorder : AwardSink {
  // Awards are built through `award_record`, so the tests can also check fields it works out
  // itself, such as ASERIES and ASERIESH.
  std::vector<AwardRecord> records;
  void award(const AwardNight& n, std::string_view text) override {
    records.push_back(award_record(n.date, n.game_type, n.member, n.games[0], n.games[1],
                                   n.games[2], n.average, n.handicap, n.games_count, text));
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : records) t.push_back(r.AAWARD);
    return t;
  }
};

using Texts = std::vector<std::string>;

// Fills in what the rules tests seldom vary, including a handicap of 8 and 24 games. In `types`,
// one for each game, 'R' is a game bowled, 'M' an absentee score and 'P' a prebowled game. An
// average of 0 stands for a member without one.
AwardNight night(const char* sex, double average, Games3 games,
                 ScoreTypes3 types = {'R', 'R', 'R'}) {
  AwardNight n;
  n.date = *Date::from_ymd(2026, 10, 6);
  n.game_type = 'R';
  n.member = 17;
  n.sex = sex;
  n.games = games;
  n.types = types;
  n.average = average;
  n.handicap = 8;
  n.games_count = 24;
  return n;
}

Texts awards_for(const AwardNight& n, AwardLeague league = {}) {
  Recorder r;
  bool any = check_awards(n, league, r);
  // Checks on each use that the return value agrees with the sink: true exactly when at least one
  // award was recorded.
  EXPECT_EQ(any, !r.records.empty());
  return r.texts();
}

const AwardLeague kSenior{.senior = true};

// With average 190 the series is 900 - 570 = 330 over and each game 110 over, so the 150, 125, 100
// and 75 limits are all passed. The two senior awards come in among the series and game awards,
// not at the end. Three equal 300 games give one game award, not three.
TEST(Awards, PerfectSeriesOfAManInOrder) {
  const AwardNight n = night("M", 190.0, {300, 300, 300});
  EXPECT_EQ(awards_for(n), (Texts{"900 Series Award", "150 Pins over Average Series",
                                  "100 Pins over Average Game", "300 Game Award",
                                  "Triplicate Award"}));
  EXPECT_EQ(awards_for(n, kSenior),
            (Texts{"900 Series Award", "150 Pins over Average Series",
                   "125 Over Average Series Senior Award", "100 Pins over Average Game",
                   "75 Over Average Game Senior Award", "300 Game Award",
                   "Triplicate Award"}));
}

// The senior league is used because it yields the most awards from this night, seven, so the
// shared fields are checked on series, game and Triplicate awards alike. The series with handicap
// is 900 + 3 * 8 = 924.
TEST(Awards, EveryAwardOfANightCarriesTheSameNight) {
  Recorder r;
  ASSERT_TRUE(check_awards(night("M", 190.0, {300, 300, 300}), kSenior, r));
  ASSERT_EQ(r.records.size(), 7u);
  for (const auto& rec : r.records) {
    EXPECT_EQ(rec.ADATE, *Date::from_ymd(2026, 10, 6));
    EXPECT_EQ(rec.AGTYPE, "R");
    EXPECT_EQ(rec.ABNO, 17);
    EXPECT_EQ(rec.ASCORE1, 300);
    EXPECT_EQ(rec.ASCORE2, 300);
    EXPECT_EQ(rec.ASCORE3, 300);
    EXPECT_EQ(rec.AAVG, 190.0);
    EXPECT_EQ(rec.AHCAP, 8);
    EXPECT_EQ(rec.AGAMES, 24);
    EXPECT_EQ(rec.ASERIES, 900);
    EXPECT_EQ(rec.ASERIESH, 924);
  }
}

// The cases sit on both sides of each limit. A woman's 600 series award needs an average of at
// most 170, and the 500 one at most 140; 170.0001 and 140.0001 already lose them. Over average, a
// woman at 170 needs 3 * 170 + 125 = 635, and a man at 150 needs 3 * 150 + 150 = 600, where
// reaching the limit exactly is enough.
TEST(Awards, RulesTable) {
  // The nearest double below 181 separates two ways of taking the whole part. The series rule
  // allows a tolerance and counts it as 181, so 690 fails and 3 * 181 + 150 = 693 earns the award.
  // The game rule cuts it to 180, so a 280 game is 100 over, while at 181.0 it is not.
  const double just_below_181 = std::nextafter(181.0, 0.0);
  struct Case {
    const char* what;
    // The score types matter to the Triplicate only: 200 200 200 with one absentee score earns
    // nothing, yet an absentee 170 still counts towards a woman's 600 series. Game limits use the
    // whole part of the average, so at 150.9 a 225 is 75 over and a 224 is not.
    AwardNight n;
    // The full list in rule order. An extra award fails the case as much as a missing one, and
    // games of 298, 299 and 300 are expected as 300, 299, 298.
    Texts want;
    // Left out, the league is neither senior nor five-pin. It comes last so that only the cases
    // that need a senior league name one.
    AwardLeague league = {};
  } cases[] = {
      // the women's examples
      {"woman 150: 250 180 170", night("F", 150.0, {250, 180, 170}),
       {"600 Series Award", "125 Pins over Average Series", "100 Pins over Average Game"}},
      {"woman 150: 225 150 140, only the 75 over", night("F", 150.0, {225, 150, 140}),
       {"75 Pins over Average Game"}},
      {"woman 171 with 650: no 600 series", night("F", 171.0, {210, 220, 220}),
       {"125 Pins over Average Series"}},
      {"woman without an average with 650", night("F", 0, {210, 220, 220}), {}},
      {"absentee scores count for series and game rules",
       night("F", 150.0, {250, 180, 170}, {'R', 'R', 'M'}),
       {"600 Series Award", "125 Pins over Average Series", "100 Pins over Average Game"}},
      // 150 over: 3 x A3 + 150 with A3 the whole part after the tolerance
      {"man 180.0 with 690", night("M", 180.0, {220, 230, 240}),
       {"150 Pins over Average Series"}},
      {"man 180.5 with 690", night("M", 180.5, {220, 230, 240}),
       {"150 Pins over Average Series"}},
      {"man 181.0 with 690", night("M", 181.0, {220, 230, 240}), {}},
      {"man 181 held just below with 690", night("M", just_below_181, {220, 230, 240}), {}},
      {"man 181 held just below with 693", night("M", just_below_181, {223, 230, 240}),
       {"150 Pins over Average Series"}},
      // the game rules take the plain whole part: 180 + 100
      {"man 181 held just below with a 280 game", night("M", just_below_181, {280, 100, 100}),
       {"100 Pins over Average Game"}},
      {"man 181.0 with a 280 game", night("M", 181.0, {280, 100, 100}), {}},
      // series ranges are closed
      {"799", night("M", 0, {299, 250, 250}), {"700 Series Award", "299 Game Award"}},
      {"800", night("M", 0, {300, 250, 250}), {"800 Series Award", "300 Game Award"}},
      {"899 with 298 299 300: games in rule order", night("M", 0, {298, 299, 300}),
       {"800 Series Award", "300 Game Award", "299 Game Award", "298 Game Award"}},
      {"700", night("F", 0, {240, 230, 230}), {"700 Series Award"}},
      {"a woman's 900 earns no series-total award", night("F", 190.0, {300, 300, 300}),
       {"125 Pins over Average Series", "100 Pins over Average Game", "300 Game Award",
        "Triplicate Award"}},
      {"two 300 games log one 300 award", night("M", 0, {300, 300, 200}),
       {"800 Series Award", "300 Game Award"}},
      // the women's series awards and their average limits
      {"600 at average 170", night("F", 170.0, {199, 200, 201}), {"600 Series Award"}},
      {"600 at average 170.0001", night("F", 170.0001, {199, 200, 201}), {}},
      {"699 at average 170: 699 >= 635", night("F", 170.0, {233, 233, 233}),
       {"600 Series Award", "125 Pins over Average Series", "Triplicate Award"}},
      {"500 at average 140", night("F", 140.0, {150, 170, 180}), {"500 Series Award"}},
      {"599 at average 140.0001: 599 >= 545", night("F", 140.0001, {199, 200, 200}),
       {"125 Pins over Average Series"}},
      {"a man's 600 at average 151", night("M", 151.0, {200, 199, 201}), {}},
      {"a man's 600 at average 150: 150 over", night("M", 150.0, {200, 199, 201}),
       {"150 Pins over Average Series"}},
      // game over average
      {"woman 75 over exactly", night("F", 150.9, {225, 100, 100}),
       {"75 Pins over Average Game"}},
      {"woman 74 over", night("F", 150.9, {224, 100, 100}), {}},
      {"man 75 over, not senior", night("M", 150.0, {225, 100, 100}), {}},
      {"man 75 over, senior", night("M", 150.0, {225, 100, 100}),
       {"75 Over Average Game Senior Award"}, kSenior},
      {"senior woman's 125 over series is the women's award",
       night("F", 150.0, {200, 200, 175}), {"125 Pins over Average Series"}, kSenior},
      {"man 125 over series, senior", night("M", 150.0, {200, 200, 175}),
       {"125 Over Average Series Senior Award"}, kSenior},
      // without an average only the series totals, the high games and the
      // Triplicate can be earned, in a senior league too
      {"senior man without an average, 300 300 300", night("M", 0, {300, 300, 300}),
       {"900 Series Award", "300 Game Award", "Triplicate Award"}, kSenior},
      {"senior woman without an average, 550", night("F", 0, {200, 200, 150}), {}, kSenior},
      {"senior woman without an average, 680 with a 280 game", night("F", 0, {280, 200, 200}),
       {"WIBC 275-297 Game Award"}, kSenior},
      {"senior woman 75 over: the women's game award only", night("F", 150.0, {225, 100, 100}),
       {"75 Pins over Average Game"}, kSenior},
      // the women's 275 to 297 game
      {"woman 275", night("F", 0, {275, 100, 100}), {"WIBC 275-297 Game Award"}},
      {"woman 297", night("F", 0, {100, 297, 100}), {"WIBC 275-297 Game Award"}},
      {"woman 298", night("F", 0, {100, 100, 298}), {"298 Game Award"}},
      {"woman 274", night("F", 0, {274, 100, 100}), {}},
      {"man 280", night("M", 0, {280, 100, 100}), {}},
      // a sex code that is neither passes no sex test
      {"unknown sex, 300 300 300", night(" ", 190.0, {300, 300, 300}),
       {"100 Pins over Average Game", "300 Game Award", "Triplicate Award"}},
      // triplicate
      {"200 200 200 bowled", night("M", 180.0, {200, 200, 200}), {"Triplicate Award"}},
      {"200 200 200, the last an absentee score",
       night("M", 180.0, {200, 200, 200}, {'R', 'R', 'M'}), {}},
      {"absent all night", night("M", 180.0, {162, 162, 162}, {'M', 'M', 'M'}), {}},
      {"prebowled games count", night("M", 180.0, {200, 200, 200}, {'P', 'P', 'P'}),
       {"Triplicate Award"}},
      {"nothing", night("M", 180.0, {180, 170, 190}), {}},
  };
  // The description is printed with a failure, since the cases share one assertion.
  for (const auto& c : cases) EXPECT_EQ(awards_for(c.n, c.league), c.want) << c.what;
}

// The other tests use type 'R' only. The same night must earn the same five awards for each type,
// and the type must reach the record as a one-character string.
TEST(Awards, EveryGameTypeIsChecked) {
  for (char type : {'R', 'Q', 'T', 'A'}) {
    AwardNight n = night("M", 190.0, {300, 300, 300});
    n.game_type = type;
    Recorder r;
    EXPECT_TRUE(check_awards(n, {}, r)) << type;
    ASSERT_EQ(r.records.size(), 5u) << type;
    EXPECT_EQ(r.records[0].AGTYPE, std::string(1, type));
  }
}

// Each of these nights earns awards elsewhere in these tests when the league is not five-pin and
// the member is not 0, so an empty result comes from the exclusion and not from low scores. Member
// 0 is the vacancy.
TEST(Awards, NoneInFivePinModeOrForTheVacancyBowler) {
  AwardNight vacancy = night("M", 190.0, {300, 300, 300});
  vacancy.member = 0;
  struct Case {
    const char* what;
    AwardNight n;
    AwardLeague league;
  } cases[] = {
      {"five-pin", night("M", 190.0, {300, 300, 300}), {.senior = true, .five_pin = true}},
      {"five-pin woman", night("F", 150.0, {250, 180, 170}), {.five_pin = true}},
      {"vacancy", vacancy, kSenior},
  };
  for (const auto& c : cases) {
    Recorder r;
    // Both the return value and the sink are checked, because an award could be recorded even
    // though the call reports none.
    EXPECT_FALSE(check_awards(c.n, c.league, r)) << c.what;
    EXPECT_TRUE(r.records.empty()) << c.what;
  }
}

}  // namespace
}  // namespace lr
