#include "league/post_games.h"

#include "platform/core/error.h"
#include "league/arith.h"

namespace lr {
namespace {

void raise(double& high, double v) {
  if (v > high) high = v;
}
void lower(double& low, double v) {
  if (v < low) low = v;
}

void update_highs_and_lows(MemberRecord& m, const Games3& games, const ScoreTypes3& types,
                           int counted_games, double h) {
  for (int i = 0; i < 3; ++i) {
    if (types[i] == kScoreMissing) continue;
    const double g = games[i];
    raise(m.BHIGAME, g);
    raise(m.BHIGAMEH, g + h);
    lower(m.BLOGAME, g);
    lower(m.BLOGAMEH, g + h);
  }
  // The series counts the absentee scores; its handicap only the games bowled.
  const double s = series_of(games);
  const double sh = s + h * counted_games;
  raise(m.BHISERIES, s);
  raise(m.BHISERIESH, sh);
  lower(m.BLOSERIES, s);
  lower(m.BLOSERIESH, sh);
}

}  // namespace

CountedGames counted_games(const Games3& games, const ScoreTypes3& types) {
  CountedGames c;
  for (int i = 0; i < 3; ++i) {
    if (types[i] == kScoreMissing)
      c.absent_pins += games[i];
    else
      ++c.games;
  }
  return c;
}

bool post_games(MemberRecord& m, Date night, char game_type, const Games3& games,
                const ScoreTypes3& types, int counted_games, double absent_pins,
                double night_handicap, bool update_records, const HandicapRules& rules) {
  if (game_type == kGameTournament || m.BNO == 0 || counted_games <= 0) return false;

  // There is no pin total in the record: it is the average times the games.
  const double pins = ROUND(m.BAVG * m.BNGAMES, 1) + series_of(games) - absent_pins;
  // A games count read back from a damaged table can cancel the night's
  // games; the division then gives 0, as every division by zero does.
  m.BAVG = ROUND(safe_div(pins, m.BNGAMES + counted_games), 4);  // as the field stores it
  m.BNGAMES += counted_games;
  m.BHCAP = handicap_for(m.BAVG, rules);
  m.BLUDATE = night;
  if (m.BSTARTAVG == 0 && m.BNGAMES >= kStartAverageGames) m.BSTARTAVG = ROUND(m.BAVG, 1);

  if (update_records && game_type != kGameAverages)
    update_highs_and_lows(m, games, types, counted_games, night_handicap);
  return true;
}

}  // namespace lr
