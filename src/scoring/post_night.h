#pragma once
// Posting a night: the score records, the team's night and records, the
// awards and the members' averages and records, each night written whole or
// not at all.

#include "platform/core/date.h"
#include "league/team_night.h"

namespace lr {

// Writes a team's night as computed (BOWLER, TEAM, SCORES with its index,
// TSCORES and AWARDS open): one SCORES record per position, and after a
// prebowler whose games were held out a second one for no team; the TSCORES
// record; the team's highs and lows (not on averages or tournament nights);
// the awards of every member bowling for the team (prebowlers apart); each
// member's games (not on a tournament night). True when an award was logged.
bool post_team_night(const TeamNight& night);

// Writes one member's games that count for no team: a SCORES record with team
// and position 0, the awards and the member's games (records on regular
// nights only). Nothing is written when all three games were absent; the
// result says whether anything was. 'awarded' is set when an award was
// logged.
bool post_individual(Date date, char game_type, const NightPosition& p, bool& awarded);

}  // namespace lr
