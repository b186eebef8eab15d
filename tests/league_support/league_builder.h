#pragma once
// The league's records written straight into its open tables, as the
// program's own procedures would leave them: the one way every test folder
// seeds members, teams, nights of scores and awards. Numbers are record
// numbers. Each seed leaves its table on the first record and the
// selection as it was.

#include <string>

#include "db/score_records.h"
#include "platform/core/date.h"
#include "platform/table/workarea.h"

namespace lr::test {

// A BOWLER record as the member form writes one: every field of the seed,
// and the rest as a new member's record starts.
struct MemberSeed {
  std::string name;
  std::string type = "R";
  std::string sex = "M";
  double team = 0, position = 0;
  double average = 0, handicap = 0, games = 0;
  double start_avg = 0, last_hcap = 0;
  double high_game = 0, high_game_h = 0, high_series = 0, high_series_h = 0;
  std::string street{}, city{}, postal{}, abc{};
  double home_area = 0, home_phone = 0, work_area = 0, work_phone = 0, work_ext = 0;
  bool deleted = false;
};

// A TEAM record: the name and the points of the seed, the rest as a new
// team's record starts.
struct TeamSeed {
  std::string name;
  double q1 = 0, q2 = 0, q3 = 0, q4 = 0, ytd = 0;
  bool deleted = false;
};

// An AWARDS record; the series are the three games', with the handicap of
// each.
struct AwardSeed {
  Date date = *Date::from_ymd(2026, 10, 6);
  char type = 'R';
  double member = 1;
  Games3 games{150, 160, 170};
  double average = 150, handicap = 20, count = 30;
  std::string text = "Award";
  bool deleted = false;
};

// A team's night as posting writes it: the series of the totals, and with
// the handicap of each game bowled (a game lost to the line-up rule, 0, gets
// none).
TeamScoreRecord as_posted(TeamScoreRecord night);

class LeagueBuilder {
 public:
  // `made` is the date new members and teams are stamped with.
  LeagueBuilder(WorkAreas& tables, Date made) : tables_(tables), made_(made) {}

  double member(const MemberSeed& m);  // into BOWLER
  double team(const TeamSeed& t);      // into TEAM
  void teams(int count);               // "Team 1" ...
  void score(const ScoreRecord& s, bool deleted = false);          // into SCORES
  void team_night(const TeamScoreRecord& t, bool deleted = false);  // into TSCORES, as given
  void award(const AwardSeed& a);      // into AWARDS

 private:
  WorkAreas& tables_;
  Date made_;
};

}  // namespace lr::test
