#pragma once
// The leagues bench/scale measures, made once in a scratch directory: the
// same 48 teams of 5 and 300 members, with no history, a season of 36
// weekly nights, or a league night every day for the years that make
// 1,000,000 or 5,000,000 SCORES records; TSCORES and AWARDS grow with them.
// Each night's teams hand in their sheets in an order of their own.

#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace lr::bench {

struct LeagueSize {
  const char* name;  // "empty", "season", "1M", "5M"
  uint32_t nights;
  bool daily;  // a night each day rather than each week
};

inline constexpr int kScaleTeams = 48;
inline constexpr int kScalePlayers = 5;
inline constexpr int kScaleMembers = 300;

// The date of night n (1-based) of a league of this size.
Date league_night(const LeagueSize& size, uint32_t n);

// Makes the league in `dir` (every table, both indexes, the rules and the
// help table copied from `help_dir`) unless a finished one is there.
void make_league(const std::string& dir, const LeagueSize& size, const std::string& help_dir);

// `dir` with the TSCORES (and TSCORESD) and AWARDS of `season_dir`: a
// league of a long history of SCORES whose team nights and awards are a
// season's (the summary reads every team night, the awards list prints
// every award).
void make_with_season_tscores(const std::string& dir, const std::string& season_dir, const std::string& out);

}  // namespace lr::bench
