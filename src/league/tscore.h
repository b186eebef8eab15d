#pragma once
// The ranking rule of team points: one game's teams ranked on their games
// with handicap, and a whole night ranked game by game.

#include <array>
#include <span>
#include <vector>

namespace lr {

// Ranks one game of n teams. `teams` and `scores` come back sorted by
// score, best first (equal scores keep their order), and `points` aligned
// with them: the best team n - 1, the next n - 2, ... down to 0; a tie
// shares the points of the places it holds (their average); a team whose
// score is 0 (no game) gets 0 and the others keep the points of their
// places. Every span holds n values. Always true.
bool TSCORE(std::size_t n, std::span<double> teams, std::span<double> scores, std::span<double> points);

// One team's night for the ranking: its number and its three games with
// handicap (0 for a game the team did not have).
struct RankedTeam {
  double team = 0;
  std::array<double, 3> games{};
};

// The points each team of the night wins, in the order given: per game and
// the night's total (the sum of the three).
struct TeamPoints {
  std::array<double, 3> games{};
  double total = 0;
};

std::vector<TeamPoints> rank_night(std::span<const RankedTeam> night);

}  // namespace lr
