#pragma once
// A league whose nights have been posted: a temporary data directory with
// the scoring tables open as the scoring menu opens them, known rules in
// the settings store, score records written as posting leaves them, and the
// tables read back from disk afterwards.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "league_support/league_builder.h"
#include "platform/core/date.h"
#include "platform/ui/value.h"
#include "support/pictures.h"
#include "support/read_back.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr::test {

// A row of a team's night as posting writes it (as_posted): scratch totals
// (0 for a game lost to the legal-lineup rule) and the team handicap; points 0.
struct TeamNightSeed {
  double team;
  std::array<double, 3> totals;
  double hcap = 0;
  std::string type = "R";
};

// A row of one bowler's record of a team's night.
struct ScoreSeed {
  double member;  // 0: vacancy
  double team;
  double position;
  std::array<double, 3> games;
  std::string types = "RRR";
  double hcap = 0;
  std::string game_type = "R";
};

// A day of December 2026.
Date night(int day);

class PostedLeague : public ::testing::Test {
 public:
  PostedLeague();
  ~PostedLeague() override;

  // Tables as the scoring menu leaves them: BOWLER, TEAM, SCORES and
  // TSCORES with their indexes (natural order), AWARDS; SCORES selected.
  void open_tables();
  // An empty league again: every file of the directory removed, the tables
  // created and opened.
  void fresh_league();

  void seed_teams(int count) { builder.teams(count); }  // "Team 1" ...
  void seed_team(const std::string& name, bool deleted = false) {
    builder.team({.name = name, .deleted = deleted});
  }
  void seed_member(const std::string& name, double team = 0) { builder.member({.name = name, .team = team}); }
  // The night's TSCORES record per team.
  void post_night(Date day, const std::vector<TeamNightSeed>& teams);
  void post_scores(Date day, const std::vector<ScoreSeed>& scores);
  // Sets points fields of TEAM record n directly.
  void set_team(uint32_t n, const std::string& field, double v);

  std::vector<Row> read_back(const std::string& file) { return test::read_back(s.tables(), file); }
  // Reopens the tables after read_back, as they were.
  void reopen() { open_tables(); }
  // TSCORES points (1, 2, 3, bonus, total) of a night, by team, read back;
  // the tables are reopened afterwards.
  using NightPoints = std::map<double, std::array<double, 5>>;
  NightPoints night_points(Date day);
  // Whether any screen the program waited on showed the text somewhere.
  bool shown(const std::string& text) const;

  TempDir dir;
  Session s;
  RecordingKeys keys{s};
  LeagueBuilder builder{s.tables(), *Date::from_ymd(2026, 9, 1)};
};

}  // namespace lr::test
