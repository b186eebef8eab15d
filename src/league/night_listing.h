#pragma once
// A team's posted night worked out again from its score records: the lines
// of the listing and the team's totals under the legal-lineup rule.

#include <array>
#include <span>
#include <string>

#include "league/night.h"

namespace lr {

// One SCORES record of the team's night.
struct ListedLine {
  double member = 0;  // 0: the vacancy bowler
  std::string name;
  double hcap = 0;
  Games3 games{};
  ScoreTypes3 types{};
  double series() const { return series_of(games); }
  bool vacancy() const { return member == 0; }
};

struct ListedTotals {
  Games3 scratch{};  // per game; 0 for a game without a legal lineup
  Games3 hcap{};     // the team handicap for a game that counted, else 0
  double team_hcap = 0;
};

// The players present of a game are the lines less the vacancies and the
// members absent from it; fewer than `min_players` lose the game.
ListedTotals listed_totals(std::span<const ListedLine> lines, double min_players);

}  // namespace lr
