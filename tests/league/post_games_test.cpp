/*
 * Checks what posting one night's games does to a member record. Posting first works out the new
 * average, games count and handicap, then updates the high and low records if the night allows it.
 * Each test starts from a known record, posts through one helper with fixed dates and rules, and
 * compares the result. Nights that must not be posted return false and leave the record as it was.
 */
#include "league/post_games.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lr {

// GoogleTest finds this by argument-dependent lookup, which does not see into the unnamed
// namespace below, so it has to stay outside it. BNO, BSEX and BLYRHCAP are not part of the text.
void PrintTo(const MemberRecord& m, std::ostream* os) {
  *os << "{avg " << m.BAVG << " games " << m.BNGAMES << " hcap " << m.BHCAP << " start "
      << m.BSTARTAVG << " date " << m.BLUDATE.dtos() << " hi " << m.BHIGAME << "/"
      << m.BHIGAMEH << "/" << m.BHISERIES << "/" << m.BHISERIESH << " lo " << m.BLOGAME << "/"
      << m.BLOGAMEH << "/" << m.BLOSERIES << "/" << m.BLOSERIESH << "}";
}

namespace {

const HandicapRules kRules{200, 0.8, 0};  // scratch 200, 80 percent, no minimum
// The two dates differ, so a posting shows in BLUDATE.
const Date kBefore = *Date::from_ymd(2026, 11, 3);
const Date kNight = *Date::from_ymd(2026, 11, 10);

// The arguments of one posting. The defaults describe a regular night with three games bowled,
// none absent and records on, so a test names just what differs.
struct Night {
  char game_type = 'R';
  Games3 games{};
  ScoreTypes3 types{'R', 'R', 'R'};
  // Games actually bowled, which is what BNGAMES grows by. It has to agree with types: one 'M'
  // goes with 2.
  int counted = 3;
  // Pins in games that stand for absent ones. They are taken out of the average but stay in the
  // series.
  double absent_pins = 0;
  double hcap = 0;
  bool records = true;
};

// A member with nine games: 150.3333 average, handicap 39.
MemberRecord nine_games() {
  MemberRecord m;
  m.BNO = 12;
  m.BSEX = "M";
  m.BAVG = 150.3333;
  m.BNGAMES = 9;
  m.BHCAP = 39;
  m.BSTARTAVG = 148.0;
  m.BLUDATE = kBefore;
  m.BHIGAME = 190;
  m.BHIGAMEH = 229;
  m.BHISERIES = 460;
  m.BHISERIESH = 610;
  m.BLOGAME = 120;
  m.BLOGAMEH = 160;
  m.BLOSERIES = 420;
  m.BLOSERIESH = 600;
  return m;
}

// Games 200 110 160 posted on top of nine_games(): pins ROUND(1352.9997, 1) +
// 470 = 1823 over 12 games, 151.91666 stored as 151.9167, handicap from
// 151 is 39.2, so 39.
MemberRecord nine_games_after_470() {
  // The high and low records stay those of nine_games(), so this is also the full result of a
  // night that updates no records.
  MemberRecord m = nine_games();
  m.BAVG = 151.9167;
  m.BNGAMES = 12;
  m.BHCAP = 39;
  m.BLUDATE = kNight;
  return m;
}

// Returns what post_games returns: true if the night was posted.
bool post(MemberRecord& m, const Night& n) {
  return post_games(m, kNight, n.game_type, n.games, n.types, n.counted, n.absent_pins, n.hcap,
                    n.records, kRules);
}

TEST(PostGames, RegularNightUpdatesAverageThenRecords) {
  MemberRecord m = nine_games();
  // The night handicap, not the new one, goes into the records.
  ASSERT_TRUE(post(m, Night{.games = {200, 110, 160}, .hcap = 41}));
  // Records not set below must stay: the series 470 + 3 x 41 = 593 does not beat 610, and 470 is
  // no lower than 420.
  MemberRecord want = nine_games_after_470();
  want.BHIGAME = 200;      // 200 > 190
  want.BHIGAMEH = 241;     // 200 + 41 > 229
  want.BLOGAME = 110;      // 110 < 120
  want.BLOGAMEH = 151;     // 110 + 41 < 160
  want.BHISERIES = 470;    // 470 > 460
  want.BLOSERIESH = 593;   // 470 + 3 x 41 < 600
  EXPECT_EQ(m, want);
}

TEST(PostGames, RecordsOnlyWithTheFlagAndNeverOnAnAveragesNight) {
  struct Case {
    const char* what;
    char game_type;
    bool records;
  } cases[] = {
      {"averages night with the flag", 'A', true},
      {"averages night", 'A', false},
      {"regular night without the flag", 'R', false},
      {"end of quarter without the flag", 'Q', false},
  };
  for (const auto& c : cases) {
    MemberRecord m = nine_games();
    // These games would break several records of nine_games(), so an update that should not happen
    // shows up in the comparison.
    Night n{.game_type = c.game_type, .games = {200, 110, 160}, .hcap = 39, .records = c.records};
    EXPECT_TRUE(post(m, n)) << c.what;
    EXPECT_EQ(m, nine_games_after_470()) << c.what;
  }
}

TEST(PostGames, NothingPostedForATournamentAVacancyOrNoGameBowled) {
  MemberRecord vacancy = nine_games();
  // Member number 0 marks the vacancy; the rest of the record is an ordinary one, so the number
  // alone decides.
  vacancy.BNO = 0;
  struct Case {
    const char* what;
    MemberRecord m;
    Night n;
  } cases[] = {
      {"tournament", nine_games(), Night{.game_type = 'T', .games = {200, 110, 160}, .hcap = 39}},
      {"vacancy", vacancy, Night{.games = {120, 120, 120}, .hcap = 39}},
      {"all three absent", nine_games(),
       Night{.games = {135, 135, 135}, .types = {'M', 'M', 'M'}, .counted = 0,
             .absent_pins = 405, .hcap = 39}},
  };
  for (const auto& c : cases) {
    MemberRecord m = c.m;
    EXPECT_FALSE(post(m, c.n)) << c.what;
    // Comparing the whole record shows that the date is not touched either.
    EXPECT_EQ(m, c.m) << c.what;
  }
}

TEST(PostGames, AGamesCountThatCancelsTheNightGivesAnAverageOfZero) {
  // BNGAMES -3 can only come from a damaged table; dividing by the 0 games
  // left must give 0, never an infinite average the table cannot hold.
  MemberRecord m = nine_games();
  m.BNGAMES = -3;
  ASSERT_TRUE(post(m, Night{.games = {200, 110, 160}, .hcap = 39}));
  EXPECT_EQ(m.BAVG, 0);
  EXPECT_EQ(m.BNGAMES, 0);
  EXPECT_EQ(m.BHCAP, 160);  // the handicap of an average of 0
}

TEST(PostGames, AnAbsentGameCountsOnlyInTheSeries) {
  MemberRecord m;
  m.BNO = 3;
  m.BSEX = "F";
  m.BAVG = 160.0;
  m.BNGAMES = 6;
  m.BHCAP = 32;
  // Game 2 missed: 144 stands in for it.
  ASSERT_TRUE(post(m, Night{.games = {180, 144, 170}, .types = {'R', 'M', 'R'}, .counted = 2,
                            .absent_pins = 144, .hcap = 32}));
  // The high and low records of m start at 0, and the lows are still set: a low of 0 counts as no
  // record yet. BSTARTAVG stays 0, as 8 games are too few for it.
  MemberRecord want;
  want.BNO = 3;
  want.BSEX = "F";
  want.BAVG = 163.75;    // (960 + 494 - 144) / 8
  want.BNGAMES = 8;
  want.BHCAP = 29;       // 163.75 counts as 163.8, then 163: 37 x 0.8 = 29.6
  want.BLUDATE = kNight;
  want.BHIGAME = 180;
  want.BHIGAMEH = 212;
  want.BLOGAME = 170;    // not the 144 substitute
  want.BLOGAMEH = 202;
  want.BHISERIES = 494;  // the three games as posted
  want.BHISERIESH = 558; // the handicap twice, once per game bowled
  want.BLOSERIES = 494;
  want.BLOSERIESH = 558;
  EXPECT_EQ(m, want);
}

TEST(PostGames, FirstNightOfANewMember) {
  MemberRecord m;
  m.BNO = 30;
  m.BSEX = "M";
  ASSERT_TRUE(post(m, Night{.games = {150, 160, 170}, .hcap = 32}));
  // Copied after the posting, so the comparison tests the fields assigned below and no others.
  MemberRecord want = m;
  want.BAVG = 160;
  want.BNGAMES = 3;
  want.BHCAP = 32;
  want.BLUDATE = kNight;
  want.BHIGAME = 170;
  want.BHIGAMEH = 202;
  want.BLOGAME = 150;
  want.BLOGAMEH = 182;
  // The first series is both the highest and the lowest: 150 + 160 + 170 = 480, and 480 + 3 x 32 =
  // 576 with handicap.
  want.BHISERIES = want.BLOSERIES = 480;
  want.BHISERIESH = want.BLOSERIESH = 576;
  EXPECT_EQ(m, want);
}

TEST(PostGames, StartAverageIsSetOnceAtTwentyOneGames) {
  MemberRecord m;
  m.BNO = 8;
  m.BSEX = "M";
  m.BAVG = 170.1111;
  // Three more games reach 21 exactly, the first count at which a start average is set.
  m.BNGAMES = 18;
  m.BHCAP = 23;
  // (ROUND(3061.9998, 1) + 570) / 21 = 172.952380.. stored as 172.9524.
  ASSERT_TRUE(post(m, Night{.games = {180, 190, 200}, .hcap = 23}));
  EXPECT_EQ(m.BNGAMES, 21);
  EXPECT_EQ(m.BAVG, 172.9524);
  EXPECT_EQ(m.BHCAP, 21);  // 173: 27 x 0.8 = 21.6
  // The stored 172.9524 rounded to one decimal.
  EXPECT_EQ(m.BSTARTAVG, 173.0);
  // (ROUND(3632.0004, 1) + 300) / 24 = 163.8333: the start average stays.
  ASSERT_TRUE(post(m, Night{.games = {100, 100, 100}, .hcap = 21}));
  EXPECT_EQ(m.BNGAMES, 24);
  EXPECT_EQ(m.BAVG, 163.8333);
  // 163.8333 counts as 163.8, then 163: 37 x 0.8 = 29.6, and the fraction is dropped.
  EXPECT_EQ(m.BHCAP, 29);
  EXPECT_EQ(m.BSTARTAVG, 173.0);
}

TEST(PostGames, StartAverageNeedsTwentyOneGamesAndNoneBefore) {
  struct Case {
    const char* what;
    double games_before, start_avg, want_start;
  } cases[] = {
      {"20 games is too few", 17, 0, 0},
      {"a last year's average is kept", 18, 148.0, 148.0},
      {"past 21 without one: set now", 30, 0, 150.0},
  };
  for (const auto& c : cases) {
    MemberRecord m;
    m.BNO = 8;
    m.BAVG = 150;
    m.BNGAMES = c.games_before;
    m.BSTARTAVG = c.start_avg;
    // Nights of 150s keep the average at 150, so the start average that gets set does not depend
    // on the number of games before.
    ASSERT_TRUE(post(m, Night{.games = {150, 150, 150}, .hcap = 40}));
    EXPECT_EQ(m.BSTARTAVG, c.want_start) << c.what;
  }
}

}  // namespace
}  // namespace lr
