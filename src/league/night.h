#pragma once
// One member's three games of a night, as score entry leaves them.

#include <array>

namespace lr {

// Game type codes of a night.
inline constexpr char kGameRegular = 'R';
inline constexpr char kGameAverages = 'A';
inline constexpr char kGameQuarterEnd = 'Q';
inline constexpr char kGameTournament = 'T';

// Score type codes of one game.
inline constexpr char kScoreBowled = 'R';
inline constexpr char kScoreMissing = 'M';  // absent: the absentee score stands in
inline constexpr char kScoreVacancy = 'V';
inline constexpr char kScorePrebowled = 'P';

using Games3 = std::array<double, 3>;
using ScoreTypes3 = std::array<char, 3>;

inline double series_of(const Games3& g) { return g[0] + g[1] + g[2]; }

}  // namespace lr
