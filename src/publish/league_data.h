#pragma once
// The league as the web site shows it, read from the tables. The tables are
// opened for reading only and without their locks: a command holds the
// directory lock, and inside the program (which holds it too) they may be
// open already under this run's own locks, which a second lock of the same
// file would run into. Nothing here writes.
//
// Everything but SCORES is read whole (the league's teams, members, awards
// and its latest night are small); SCORES is read once, record by record
// (for_each_score), so its size costs no memory here.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/score_records.h"
#include "league/night.h"
#include "league/standings.h"
#include "platform/core/date.h"

namespace lr {

class WorkAreas;

// Table texts are UTF-8 here, trailing blanks removed.
struct SiteTeam {
  int number = 0;  // TNO: the record number
  std::string name;
  bool deleted = false;
  QuarterPoints quarters{};
  double year_to_date = 0;
};

struct SiteMember {
  int number = 0;  // BNO: the record number
  std::string name;
  std::string sex;  // "M", "F", or "" for anything else
  bool deleted = false;  // the record's mark (the program itself never sets it)
  bool inactive = false;  // type "I": what "Delete Member" makes of a member
  bool regular = false;   // type "R"
  int team = 0;
  int position = 0;
  double average = 0, games = 0, handicap = 0;
  double high_game = 0, high_game_h = 0, high_series = 0, high_series_h = 0;
  // On the averages page (and with a page of his own once he has scores).
  bool active() const { return !deleted && !inactive; }
};

struct SiteAward {
  Date date;
  char game_type = ' ';
  int member = 0;
  Games3 games{};
  double series = 0, average = 0, handicap = 0, based_on_games = 0;
  std::string award;
};

struct LeagueData {
  std::string name;               // LNAME
  std::vector<SiteTeam> teams;    // every TEAM record, in record order
  std::vector<SiteMember> members;  // every BOWLER record, in record order
  Date latest_night;              // the latest TSDATE; blank without team nights
  std::vector<TeamScoreRecord> latest;  // that night's team records, in team order
  std::vector<SiteAward> awards;  // AWARDS not marked deleted, in record order

  // By number; nullptr for 0 and for a number no record has.
  const SiteTeam* team(int number) const;
  const SiteMember* member(int number) const;
};

// A table of the league that cannot be read as the program reads it: the
// text names it and says why. `damaged` when the table store refused its
// bytes (the repair mends it); otherwise the table is missing or of an
// earlier version's layout (a start of the program makes or converts it).
struct LeagueUnreadable {
  std::string text;
  bool damaged = false;
};

// The tables of the league in the data directory of `areas` (which need
// not have any open). Throws LeagueUnreadable, or lr::Failure for a file
// that cannot be read at all.
LeagueData read_league(const WorkAreas& areas);

// Calls fn for every SCORES record not marked deleted, in record order (the
// order the nights were posted), and returns how many it saw. Throws as
// read_league does.
uint32_t for_each_score(const WorkAreas& areas, const std::function<void(const ScoreRecord&)>& fn);

}  // namespace lr
