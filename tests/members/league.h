#pragma once
// A league for the members and teams screens: a temporary data directory
// with empty BOWLER and TEAM tables open as the menus open them, known
// rules in the settings store, keys that are typed when the program waits,
// and the tables read back from disk afterwards.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "league_support/league_builder.h"
#include "platform/table/workarea.h"
#include "support/pictures.h"
#include "support/read_back.h"
#include "support/recording_keys.h"
#include "support/session.h"

namespace lr::test {

// The team numbers the member forms refuse, on a league of teams 1 to 3 and
// a deleted team 4: what the form then shows beside the team, and the alert.
struct RefusedTeam {
  const char* team;
  const char* place;
  const char* alert;
};
inline constexpr RefusedTeam kRefusedTeams[] = {
    {"9", "Team does not exist", "The team entered does not exist."},
    {"-1", "Team does not exist", "The team entered does not exist."},
    {"4", "Team has been deleted", "The team entered has previously been deleted."},
};

class League : public ::testing::Test {
 protected:
  League();
  ~League() override;

  // Appends a member or a team as the add screens would, straight into the
  // open tables.
  void seed_member(const MemberSeed& m) { builder.member(m); }
  void seed_team(const std::string& name, bool deleted = false) {
    builder.team({.name = name, .deleted = deleted});
  }
  void seed_teams(int count) { builder.teams(count); }
  // Makes record n of the table current (where a picker starts).
  void go_to(const std::string& alias, uint32_t n);

  // Empty BOWLER and TEAM again, open, BOWLER selected.
  void fresh_league();

  // Closes every table and reads the file back.
  std::vector<Row> read_back(const std::string& file) { return test::read_back(s.tables(), file); }

  // Selects the table the procedures expect to be current.
  void select(const std::string& alias) { s.tables().select(alias); }

  TempDir dir;
  Session s;
  RecordingKeys keys{s};
  LeagueBuilder builder{s.tables(), s.clock().today()};
};

}  // namespace lr::test
