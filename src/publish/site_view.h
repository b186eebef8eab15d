#pragma once
// What the site's pages and files show, worked out from the tables: the
// standings in the Team Points List's order, the members in the orders of
// the averages page, and each member's nights. The orders are the printed
// reports' own: their index keys (db/keys.h), equal keys in record order
// as their temporary index gives them.

#include <cstdint>
#include <string>
#include <vector>

#include "publish/league_data.h"

namespace lr {

struct Standings {
  int quarter = 1;                              // the current quarter
  std::vector<const SiteTeam*> year_to_date;    // the aggregate standings
  std::vector<const SiteTeam*> quarter_order;   // the current quarter's standings
};

// Teams not marked deleted, as the Team Points List ranks them.
Standings team_standings(const LeagueData& d);

struct TeamGroup {
  const SiteTeam* team = nullptr;  // nullptr: the members on no team
  std::vector<const SiteMember*> members;  // in lineup order
};

struct AverageLists {
  std::vector<TeamGroup> by_team;  // the league's teams in number order, then the members on none
  // The Averages List: regular members of each sex by average, best first.
  std::vector<const SiteMember*> women, men;
};

// Active members (not made inactive, not marked deleted).
AverageLists average_lists(const LeagueData& d);

// One score record of a member, kept small: a long season of a big league
// is many of them.
struct MemberNight {
  uint32_t date = 0;  // yyyymmdd
  int16_t games[3] = {0, 0, 0};
  int16_t handicap = 0;
  char types[3] = {' ', ' ', ' '};
  char game_type = ' ';
  int32_t average_tenths = 0;  // the member's average after this night, in tenths
};

MemberNight member_night(const ScoreRecord& s);

// Puts a member's nights in date order (records of one date in the order
// they were posted) and gives each the average the member had after it:
// every record posted again from the start of the season by the posting
// rule (post_games), so the last is the average the member has.
void order_nights(std::vector<MemberNight>& nights);

}  // namespace lr
