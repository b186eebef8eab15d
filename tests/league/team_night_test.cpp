// The night computation on its own: no table, no screen.
#include <gtest/gtest.h>

#include "league/team_night.h"

namespace lr {
namespace {

// The vacancy handicap is given outright and not worked out from the score. A game needs three
// players present to count, and an absent member with an average of 150 scores 150 - 15 = 135.
NightRules rules() {
  NightRules r;
  r.scoring.handicap = {200, 0.9, 0};
  r.scoring.absent_share = 0.9;
  r.max_players = 4;
  r.min_players = 3;
  r.prebowls_at_quarter_end = false;
  r.vacancy_score = 120;
  r.vacancy_handicap = 72;
  return r;
}

// The games go in after seating, so the scores under test are the ones given here whatever
// seat_member puts in the position.
NightPosition member(double number, double average, double handicap, Games3 games) {
  MemberRecord m;
  m.BNO = number;
  m.BAVG = average;
  m.BNGAMES = 30;
  m.BHCAP = handicap;
  NightPosition p;
  seat_member(p, m, "M", rules().scoring);
  p.scores = games;
  return p;
}

NightPosition vacancy() {
  NightPosition p;
  make_vacant(p, rules());
  return p;
}

// A vacant position scores the vacancy score in whole pins, as SCORES
// stores a game, and never more than the highest game nor below 0.
TEST(TeamNight, AVacancyScoresWholePinsUpToTheHighestGame) {
  // A five_pin_game of 0 means the row keeps the default highest game, 300. Rounding comes with
  // the limits: 120.5 becomes 121, while 999.99 ends at 300, or at 450 where that is the highest
  // game.
  const struct {
    double score, five_pin_game, want;
  } cases[] = {
      {120, 0, 120}, {120.5, 0, 121}, {120.49, 0, 120}, {999.99, 0, 300},
      {-999.99, 0, 0}, {420, 450, 420}, {999.99, 450, 450},
  };
  for (const auto& c : cases) {
    NightRules r = rules();
    r.vacancy_score = c.score;
    if (c.five_pin_game) r.scoring.highest_game = c.five_pin_game;
    NightPosition p;
    make_vacant(p, r);
    EXPECT_EQ(p.scores, (Games3{c.want, c.want, c.want})) << c.score;
    // vacancy_game has to agree with what make_vacant put into the position.
    EXPECT_EQ(vacancy_game(r), c.want) << c.score;
  }
}

// A vacancy adds its score and handicap but is not a player present. In the first row game 1
// totals 150 + 160 + 140 + 120 = 570, with handicaps 45 + 36 + 54 + 72 = 207. A game with fewer
// than three players gets 0 for both, yet the team handicap still sums all four positions: 45 + 36
// + 72 + 72 = 225 in the last row.
TEST(TeamNight, PlayersPresentDecideEachGame) {
  const struct {
    const char* what;
    std::vector<NightPosition> positions;
    Games3 totals;
    Games3 game_handicaps;
    double team_handicap;  // every position, lost games or not
  } cases[] = {
      {"all present", {member(1, 150, 45, {150, 160, 170}), member(2, 160, 36, {160, 170, 180}),
                       member(3, 140, 54, {140, 150, 160}), vacancy()},
       {570, 600, 630}, {207, 207, 207}, 207},
      // A vacancy and an absence in game 2 leave two players.
      {"one game lost", {member(1, 150, 45, {150, 0, 170}), member(2, 160, 36, {160, 170, 180}),
                         member(3, 140, 54, {140, 150, 160}), vacancy()},
       {570, 0, 630}, {207, 0, 207}, 207},
      // Two vacancies: no game has three players.
      {"every game lost", {member(1, 150, 45, {150, 160, 170}), member(2, 160, 36, {160, 170, 180}),
                           vacancy(), vacancy()},
       {0, 0, 0}, {0, 0, 0}, 225},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TeamNight n;
    n.positions = c.positions;
    compute_night(n, rules());
    EXPECT_EQ(n.totals, c.totals);
    EXPECT_EQ(n.game_handicaps, c.game_handicaps);
    EXPECT_EQ(n.team_handicap, c.team_handicap);
  }
}

TEST(TeamNight, PrebowledGamesAreHeldOutOnlyAtAQuarterEndThatDoesNotCountThem) {
  const struct {
    const char* what;
    char game_type;
    bool prebowls_at_quarter_end;
    bool held_out;
  } cases[] = {
      {"quarter end, prebowls do not count", kGameQuarterEnd, false, true},
      {"quarter end, prebowls count", kGameQuarterEnd, true, false},
      {"a regular night, prebowls do not count at quarter end", kGameRegular, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NightRules r = rules();
    r.prebowls_at_quarter_end = c.prebowls_at_quarter_end;
    TeamNight n;
    n.game_type = c.game_type;
    n.positions = {member(1, 150, 45, {}), member(2, 160, 36, {160, 170, 180}),
                   member(3, 140, 54, {140, 150, 160}), member(4, 155, 40, {155, 165, 175})};
    n.positions[0].prebowl = true;
    // The order follows a real entry: the grid is prepared with the prebowl mark already set, the
    // scores are then keyed in, and compute_night decides whether they count.
    prepare_grid(n);
    n.positions[0].scores = {200, 210, 190};
    compute_night(n, r);
    EXPECT_EQ(n.set_aside, c.held_out);
    // Held out, the absentee score stands in for his games.
    EXPECT_EQ(n.totals[0], (c.held_out ? 135 : 200) + 160 + 140 + 155);
    EXPECT_EQ(n.positions[0].counted, c.held_out ? 0 : 3);
    // His own games are posted as bowled in either case; holding them out changes only what the
    // team gets.
    EXPECT_EQ(games_to_post(n.positions[0], n.set_aside).games, (Games3{200, 210, 190}));
  }
}

TEST(TeamNight, QuarterEndPrebowlsAreHeldOutAndComeBackForCorrection) {
  TeamNight n;
  n.game_type = kGameQuarterEnd;
  n.positions = {member(1, 150, 45, {}), member(2, 160, 36, {160, 170, 180}),
                 member(3, 140, 54, {140, 150, 160}), member(4, 155, 40, {155, 165, 175})};
  n.positions[0].prebowl = true;
  prepare_grid(n);
  // The 0 in the middle separates a game not bowled from the two that were.
  n.positions[0].scores = {200, 0, 190};
  compute_night(n, rules());
  const NightPosition& p = n.positions[0];
  EXPECT_TRUE(n.set_aside);
  EXPECT_EQ(p.scores, (Games3{135, 135, 135}));
  EXPECT_EQ(p.types, (ScoreTypes3{'M', 'M', 'M'}));
  EXPECT_EQ(p.counted, 0);
  EXPECT_EQ(n.totals[0], 135 + 160 + 140 + 155);

  // His own average gets the games he bowled; the 0 was no game.
  const PostedGames g = games_to_post(p, n.set_aside);
  // The games come from those set aside, not from the 135s now in the position. The 0 is posted as
  // 'M' and not counted, and no absentee pins are reported because the posted games contain none.
  EXPECT_EQ(g.games, (Games3{200, 0, 190}));
  EXPECT_EQ(g.types, (ScoreTypes3{'P', 'M', 'P'}));
  EXPECT_EQ(g.counted, 2);
  EXPECT_EQ(g.absent_pins, 0);

  // Preparing the grid again puts the bowled scores back in place of the absentee ones, so they
  // can be corrected. All three types return to 'P', even for the game of 0, and a member who did
  // not prebowl gets 'R'.
  prepare_grid(n);
  EXPECT_EQ(n.positions[0].scores, (Games3{200, 0, 190}));
  EXPECT_EQ(n.positions[0].types, (ScoreTypes3{'P', 'P', 'P'}));
  EXPECT_EQ(n.positions[1].types, (ScoreTypes3{'R', 'R', 'R'}));
}

TEST(TeamNight, AVacancyMarkedAsPrebowledStaysAVacancy) {
  TeamNight n;
  n.game_type = kGameQuarterEnd;
  n.positions = {member(1, 150, 45, {150, 160, 170}), member(2, 160, 36, {160, 170, 180}),
                 member(3, 140, 54, {140, 150, 160}), vacancy()};
  // Quarter end and the prebowl mark would hold a member's games out; on a vacancy they must
  // change neither scores nor types.
  n.positions[3].prebowl = true;
  prepare_grid(n);
  compute_night(n, rules());
  EXPECT_FALSE(n.set_aside);
  EXPECT_EQ(n.positions[3].scores, (Games3{120, 120, 120}));
  EXPECT_EQ(n.positions[3].types, (ScoreTypes3{'V', 'V', 'V'}));
}

// A key is the position digit followed by the number, right-aligned in four places. The blanks
// make text order agree with number order, so 3 comes before 12 within a position. A vacancy's
// 90000 sorts behind the positions used here.
TEST(TeamNight, OrderKeysSortStablyWithVacanciesLast) {
  std::vector<NightPosition> l(4);
  for (NightPosition& p : l) make_vacant(p, rules());
  l[0].order_key = order_key(2, 7);
  l[1].order_key = order_key(1, 12);
  l[2].order_key = order_key(2, 3);
  l[0].name = "a";
  l[3].name = "b";
  sort_lineup(l);
  EXPECT_EQ(l[0].order_key, "1  12");
  EXPECT_EQ(l[1].order_key, "2   3");
  EXPECT_EQ(l[2].order_key, "2   7");
  EXPECT_EQ(l[3].order_key, "90000");
  EXPECT_EQ(l[3].name, "b");
  // The digit is read back from the front of the key: "2   3" gives 2.
  EXPECT_EQ(l[1].position_digit(), 2);
}

}  // namespace
}  // namespace lr
