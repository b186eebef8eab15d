#pragma once
// A league for the roster import: a scratch data directory with BOWLER,
// TEAM and the starting RULES (scratch 200, 90 percent, 5 players), members
// and teams seeded straight into the tables, and the import run on files
// given as text.

#include <gtest/gtest.h>

#include <string>

#include "league_support/league_builder.h"
#include "roster/roster_import.h"
#include "support/crash_points.h"
#include "support/read_back.h"
#include "support/session.h"

namespace lr::test {

class RosterLeague : public ::testing::Test {
 protected:
  RosterLeague();
  ~RosterLeague() override;

  void seed_member(const MemberSeed& m) { builder.member(m); }
  void seed_team(const std::string& name, bool deleted = false) {
    builder.team({.name = name, .deleted = deleted});
  }

  // Imports the texts (nullopt: no such file) and closes every table.
  roster::ImportResults import(std::optional<std::string> teams, std::optional<std::string> members,
                               bool write = true);
  roster::ImportResult import_members(const std::string& csv, bool write = true) {
    return import(std::nullopt, csv, write).members;
  }
  // Every fault as the command writes it, for the file "roster.csv".
  static std::string faults_of(const roster::ImportResult& r);

  std::vector<Row> members() { return read_back(s.tables(), "BOWLER"); }
  std::vector<Row> teams() { return read_back(s.tables(), "TEAM"); }
  Files files() {
    s.tables().close_all();
    return snapshot(dir.str());
  }

  ScratchDir dir;
  Session s;
  LeagueBuilder builder{s.tables(), s.clock().today()};
};

// The header of a members file with every column the import takes.
inline const char* kMemberHeader =
    "Member Number,Name,Street Address,\"City, Prov/State\",Postal/Zip Code,Home Phone,Work Phone,Ext,"
    "ABC/WIBC Number,Sex (M/F),Type of bowler,Last Year's Avg,Last Year's Handicap,Team Number,Position,"
    "Total Games,Average,Handicap\r\n";

}  // namespace lr::test
