// The score listing run headless over nights written as posting leaves them:
// the lines with their labels and marks, the totals worked out again under
// the legal-lineup rule, and the faults of the first screen.
#include <gtest/gtest.h>

#include "league/settings.h"
#include "platform/table/workarea.h"
#include "posted_league.h"
#include "scoring/scoring_procs.h"

namespace lr::test {
namespace {

// Starts from two live teams, a deleted third and five members, all seeded into team 1. The tests
// queue the keys first, then run BOWLSCFL, then compare the recorded screens row by row.
// Membership does not decide where a line is listed: Eve Ellis belongs to team 1, but her score is
// posted under team 2 and is expected there.
class Listing : public PostedLeague {
 public:
  Listing() {
    // The first screen proposes this date, so a single Enter takes night 3.
    DFLTDATE(night(3));
    seed_teams(2);
    // Becomes team 3, the deleted number that the faults test asks for.
    seed_team("Gone", true);
    for (const char* name : {"Ann Archer", "Bob Baker", "Cy Carter", "Dee Dunn", "Eve Ellis"}) seed_member(name, 1);
  }
  // Team 1's night: a member absent for game 2, a prebowler of an
  // end-of-quarter night without prebowls (his team line holds absentee
  // scores; his own games are the record of team 0), and a vacancy.
  void post_team_one() {
    // A seed reads member, team, position, games, one mark per game, handicap. The row under team
    // 0 must stay out of team 1's sums: with it, game 1 would come to 925 instead of 725.
    post_scores(night(3), {
                              {1, 1, 1, {150, 160, 170}, "RRR", 20, "Q"},
                              {2, 1, 2, {140, 126, 150}, "RMR", 30, "Q"},
                              {3, 1, 3, {135, 135, 135}, "MMM", 40, "Q"},
                              {3, 0, 3, {200, 210, 220}, "PPP", 40, "Q"},
                              {4, 1, 4, {180, 190, 200}, "RRR", 10, "Q"},
                              {0, 1, 9, {120, 120, 120}, "VVV", 72, "Q"},
                          });
  }
  // Someone else's scores around it: another team, another night.
  void post_others() {
    post_scores(night(3), {{5, 2, 1, {210, 220, 230}, "RRR", 5}});
    // Member 1 and team 1 again, with scores unlike those of night 3, so a listing that ignored
    // the date would show.
    post_scores(night(10), {{1, 1, 1, {99, 99, 99}, "RRR", 0}});
  }
  void list(const std::string& team) {
    // Enter keeps the proposed date. One digit does not fill the team field, so the number needs
    // an Enter of its own.
    keys.push(Key::Enter);
    keys.type(team);
    keys.push(Key::Enter);
  }
};

// Pads a name to the 30 columns it takes on the screen; a longer one would be cut to fit.
std::string name30(const std::string& n) {
  std::string t = n;
  t.resize(30, ' ');
  return t;
}

TEST_F(Listing, ANightWithAnAbsenceAPrebowlerAndAVacancy) {
  post_others();
  post_team_one();
  list("1");
  keys.push(Key::Esc);
  BOWLSCFL();
  EXPECT_EQ(keys.left(), 0u);
  const int at = keys.find(24, 0, centred("Press Y to list another series or press Esc to exit"));
  // A negative position means no picture matched. The cast below would turn it into a huge index,
  // so the test has to stop here.
  ASSERT_GE(at, 0);
  const std::string& p = keys.screens()[static_cast<std::size_t>(at)];
  // Compares the 41 columns of the title only; the rest of the row is left open.
  EXPECT_EQ(picture_row(p, 1).substr(0, 41), "Quillmoor's Laneroll - List Series Scores");
  EXPECT_EQ(picture_row(p, 4), row_of({{15, "   1"}, {20, name30("Team 1")}, {50, "Games played 26.12.03"}}));
  EXPECT_EQ(picture_row(p, 6),
            row_of({{14, "|-------------Name------------|"}, {47, "|-HCP-|"}, {56, "|----Scores----|"}}));
  // A mark stands right after its three-digit score: 57 then 60, 62 then 65, 67 then 70. Cy missed
  // all three games and is labelled Absent; Bob missed one and is not. The V marks of the vacancy
  // are not printed. A line's total keeps all its games: Bob's 416 is 140 + 126 + 150, even though
  // game 2 is void for the team.
  const std::string lines[] = {
      row_of({{9, "   1"}, {15, name30("Ann Archer")}, {48, "  20"}, {57, "150"}, {62, "160"}, {67, "170"},
              {72, " 480"}}),
      row_of({{9, "   2"}, {15, name30("Bob Baker")}, {48, "  30"}, {57, "140"}, {62, "126"}, {65, "m"},
              {67, "150"}, {72, " 416"}}),
      row_of({{0, "Absent"}, {9, "   3"}, {15, name30("Cy Carter")}, {48, "  40"}, {57, "135"}, {60, "m"},
              {62, "135"}, {65, "m"}, {67, "135"}, {70, "m"}, {72, " 405"}}),
      row_of({{9, "   4"}, {15, name30("Dee Dunn")}, {48, "  10"}, {57, "180"}, {62, "190"}, {67, "200"},
              {72, " 570"}}),
      row_of({{0, "Vacancy"}, {9, "   0"}, {15, name30("John Doe")}, {48, "  72"}, {57, "120"}, {62, "120"},
              {67, "120"}, {72, " 360"}}),
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(picture_row(p, 7 + i), lines[i]) << "line " << i + 1;
  // Game 2 had two players present (a vacancy and two absences among five):
  // it scores nothing, neither pins nor handicap.
  EXPECT_EQ(picture_row(p, 12), row_of({{56, "==== ==== ====  ===="}}));
  // Game 1 has Ann, Bob and Dee present, so all five lines count, absentee and vacancy scores
  // included: 150 + 140 + 135 + 180 + 120 = 725. The lines of game 2 would add up to 731 if it
  // were not void.
  EXPECT_EQ(picture_row(p, 13),
            row_of({{21, "Sub-Total of Team Scores"}, {56, " 725"}, {61, "   0"}, {66, " 775"}, {72, "1500"}}));
  // 20 + 30 + 40 + 10 + 72 = 172 for a game that counts, and two such games make 344.
  EXPECT_EQ(picture_row(p, 14),
            row_of({{21, "Team Handicap"}, {56, " 172"}, {61, "   0"}, {66, " 172"}, {72, " 344"}}));
  EXPECT_EQ(picture_row(p, 15), row_of({{56, "==== ==== ====  ===="}}));
  EXPECT_EQ(picture_row(p, 16), row_of({{21, "Total Team Scores with Handicap"}, {56, " 897"}, {61, "   0"},
                                        {66, " 947"}, {72, "1844"}}));
  EXPECT_EQ(picture_row(p, 17), "");
  EXPECT_EQ(picture_row(p, 18), row_of({{56, "m-Absent   p-Prebowl"}}));
  EXPECT_EQ(s.dump().find_first_not_of(" \n"), std::string::npos) << "the screen is cleared when left";
}

// A prebowled game of 0 prints no score but keeps its p in column 65, and the total is 190 + 210 =
// 400. The legend depends on the marks, not on the number of lines: it stays on row 18 for three
// lines as for five.
TEST_F(Listing, PrebowledGamesAreMarkedAndAPlainNightHasNoLegend) {
  struct Case {
    const char* what;
    std::vector<ScoreSeed> scores;
    std::string first_line;
    std::string legend;
  };
  const Case cases[] = {
      {"a prebowler",
       {{1, 1, 1, {190, 0, 210}, "PPP", 20}, {2, 1, 2, {150, 150, 150}, "RRR", 30},
        {4, 1, 3, {160, 160, 160}, "RRR", 10}},
       row_of({{0, "Prebowl"}, {9, "   1"}, {15, name30("Ann Archer")}, {48, "  20"}, {57, "190"}, {60, "p"},
               {65, "p"}, {67, "210"}, {70, "p"}, {72, " 400"}}),
       row_of({{56, "m-Absent   p-Prebowl"}})},
      {"every game bowled",
       {{1, 1, 1, {190, 200, 210}, "RRR", 20}, {2, 1, 2, {150, 150, 150}, "RRR", 30},
        {4, 1, 3, {160, 160, 160}, "RRR", 10}},
       row_of({{9, "   1"}, {15, name30("Ann Archer")}, {48, "  20"}, {57, "190"}, {62, "200"}, {67, "210"},
               {72, " 600"}}),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a new league the second case would find the first one's scores on the same night.
    fresh_league();
    seed_teams(1);
    // Cy Carter is seeded but gets no score, so he must not take up a line; row 10 stays empty.
    for (const char* name : {"Ann Archer", "Bob Baker", "Cy Carter", "Dee Dunn"}) seed_member(name, 1);
    post_scores(night(3), c.scores);
    RecordingKeys k(s);
    k.push(Key::Enter);
    k.type("1");
    k.push({Key::Enter, Key::Esc});
    BOWLSCFL();
    const std::string& p = k.screens().back();
    EXPECT_EQ(picture_row(p, 7), c.first_line);
    EXPECT_EQ(picture_row(p, 18), c.legend);
    EXPECT_EQ(picture_row(p, 10), "") << "three lines only";
  }
}

TEST_F(Listing, FaultsOfTheFirstScreenAreToldOnTheResultLine) {
  post_team_one();
  struct Case {
    const char* team;
    std::vector<Key> then;  // after the number is accepted
    std::string result;
  };
  // Numbers 9 and blank take one more Esc before the message appears; the deleted team and the
  // team without scores are told at once. Team 2 exists, but only team 1 has been posted here.
  const Case cases[] = {
      {"9", {Key::Esc}, "Team not found ... please try again"},
      {"", {Key::Esc}, "Team not found ... please try again"},
      {"3", {}, "Team has been deleted ... please try again"},
      {"2", {}, "Scores for team 2 on 26.12.03 have not been entered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    RecordingKeys k(s);
    k.push(Key::Enter);
    k.type(c.team);
    k.push(Key::Enter);
    for (Key key : c.then) k.push(key);
    k.push({key_of('x'), Key::Esc});  // any key after the message; Esc on the first screen again
    BOWLSCFL();
    // Nothing left over shows that the procedure asked for exactly the keys foreseen, the extra
    // Esc included.
    EXPECT_EQ(k.left(), 0u);
    const int told = k.find(22, 0, centred(c.result));
    ASSERT_GE(told, 0) << s.dump();
    EXPECT_EQ(picture_row(k.screens()[static_cast<std::size_t>(told)], 24), centred("Press Enter to continue ..."));
    EXPECT_EQ(picture_row(k.screens().back(), 6), row_of({{20, "   Team Number:"}})) << "asked again";
  }
}

TEST_F(Listing, TheTeamPickedFromTheListAndAnotherWithTheDateKept) {
  post_others();
  post_team_one();
  // Keys are only queued here, so the default date set further down is still in place before the
  // first screen opens.
  keys.type("26.12.03");  // over the date proposed; full, it moves on
  keys.push(Key::Enter);  // team 0: the pick list
  keys.push(Key::Enter);  // team 1 under the bar
  keys.push(Key::Enter);  // another: yes
  keys.push(Key::Enter);  // the date kept
  keys.type("2");
  keys.push({Key::Enter, Key::Esc});
  // A default other than night 3 makes the typed date matter: if it were ignored, Ann's line would
  // show her 99s.
  DFLTDATE(night(10));
  BOWLSCFL();
  EXPECT_EQ(keys.left(), 0u);
  EXPECT_GE(keys.find(1, 0, "Quillmoor's Laneroll - Find Team"), 0);
  EXPECT_GE(keys.find(7, 0, row_of({{9, "   1"}, {15, name30("Ann Archer")}, {48, "  20"}, {57, "150"},
                                    {62, "160"}, {67, "170"}, {72, " 480"}})),
            0);
  const int again = keys.find(4, 20, "Games were played on: 26.12.03", 1);
  ASSERT_GE(again, 0);
  EXPECT_EQ(picture_row(keys.screens()[static_cast<std::size_t>(again)], 6), row_of({{20, "   Team Number:"}}));
  const std::string& last = keys.screens().back();
  EXPECT_EQ(picture_row(last, 4), row_of({{15, "   2"}, {20, name30("Team 2")}, {50, "Games played 26.12.03"}}));
  EXPECT_EQ(picture_row(last, 7), row_of({{9, "   5"}, {15, name30("Eve Ellis")}, {48, "   5"}, {57, "210"},
                                          {62, "220"}, {67, "230"}, {72, " 660"}}));
  // The typed date has replaced the default of night 10, which is why the second round could keep
  // it with Enter.
  EXPECT_EQ(DFLTDATE(), night(3));
}

}  // namespace
}  // namespace lr::test
