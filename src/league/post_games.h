#pragma once
// Posting a night's games to a member's record.

#include "platform/core/date.h"
#include "league/handicap.h"
#include "league/member_record.h"
#include "league/night.h"

namespace lr {

// Adds the night to the member's average, games, handicap, last posting date
// and start average and, when 'update_records' is set on any night but an
// averages night, to his high and low games and series.
// 'games' are the three games as posted (absentee scores in place),
// 'counted_games' those he bowled, 'absent_pins' the absentee scores' sum.
// A tournament night, the vacancy bowler and a night with no game bowled
// post nothing; the result says whether the record changed.
bool post_games(MemberRecord& m, Date night, char game_type, const Games3& games,
                const ScoreTypes3& types, int counted_games, double absent_pins,
                double night_handicap, bool update_records, const HandicapRules& rules);
bool POST_GAMES(MemberRecord& m, Date night, char game_type, const Games3& games,
                const ScoreTypes3& types, int counted_games, double absent_pins,
                double night_handicap, bool update_records);

// What a score record as stored counts for: the games not of type M (the
// others are absentee scores standing in) and the pins of those absentee
// scores, the counted games and absentee pins posting was given.
struct CountedGames {
  int games = 0;
  double absent_pins = 0;
};
CountedGames counted_games(const Games3& games, const ScoreTypes3& types);

// Games a member needs for his season average to become his start average
// when he came without one.
inline constexpr double kStartAverageGames = 21;

}  // namespace lr
