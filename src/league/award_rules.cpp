/*
 * Judges one night against a fixed sequence of award tests, each passed through a local helper
 * that reports to the sink at once and remembers that something was earned. The tests are mostly
 * independent, so one night can earn several awards; the sequence of tests is the order in which
 * the sink receives them.
 */
#include "league/award_rules.h"

#include <algorithm>

#include "league/arith.h"

namespace lr {
namespace {

bool some_game(const Games3& g, double low, double high) {
  return std::any_of(g.begin(), g.end(), [&](double x) { return x >= low && x <= high; });
}
bool some_game_at_least(const Games3& g, double low) { return some_game(g, low, 1e300); }
bool between(double x, double low, double high) { return x >= low && x <= high; }

}  // namespace

bool check_awards(const AwardNight& n, const AwardLeague& league, AwardSink& sink) {
  if (league.five_pin || n.member == 0) return false;

  const double s = series_of(n.games);
  const double a = n.average;
  const bool man = n.sex == "M";
  const bool woman = n.sex == "F";
  // Without this guard an average of 0 would make the over-average thresholds trivial: any series
  // of 150 would do.
  const bool has_avg = a > 0;
  // The series thresholds must not lose a pin when the average is a whole
  // number held just below itself; the game thresholds take it as it is.
  const double a3 = INT(a + kTruncTolerance);
  // An average held as 179.99999999999997 gives 179 here but 180 in a3, so a 279 game is 100 over
  // while the 150-over series still needs 690.
  const double ag = INT(a);

  bool any = false;
  // Returns whether the award was given, so that a later test can depend on it.
  auto log = [&](bool holds, std::string_view text) {
    if (!holds) return false;
    sink.award(n, text);
    any = true;
    return true;
  };

  log(s == 900 && man, "900 Series Award");
  log(between(s, 800, 899), "800 Series Award");
  log(between(s, 700, 799), "700 Series Award");
  log(woman && between(s, 600, 699) && has_avg && a <= 170, "600 Series Award");
  log(woman && between(s, 500, 599) && has_avg && a <= 140, "500 Series Award");
  log(man && has_avg && s >= 3 * a3 + 150, "150 Pins over Average Series");
  log(woman && has_avg && s >= 3 * a3 + 125, "125 Pins over Average Series");
  log(league.senior && man && has_avg && s >= 3 * a3 + 125,
      "125 Over Average Series Senior Award");
  const bool hundred_over =
      log(has_avg && some_game_at_least(n.games, ag + 100), "100 Pins over Average Game");
  // The 75-pin award is only for a night that did not earn the 100-pin one; the senior award below
  // has no such exclusion.
  if (!hundred_over)
    log(woman && has_avg && some_game_at_least(n.games, ag + 75), "75 Pins over Average Game");
  log(man && league.senior && has_avg && some_game_at_least(n.games, ag + 75),
      "75 Over Average Game Senior Award");
  log(some_game(n.games, 300, 300), "300 Game Award");
  log(some_game(n.games, 299, 299), "299 Game Award");
  log(some_game(n.games, 298, 298), "298 Game Award");
  log(woman && some_game(n.games, 275, 297), "WIBC 275-297 Game Award");
  // One absentee score among the three rules out a triplicate, even when the figures match.
  const bool none_absent =
      std::none_of(n.types.begin(), n.types.end(), [](char t) { return t == kScoreMissing; });
  log(n.games[0] == n.games[1] && n.games[1] == n.games[2] && none_absent,
      "Triplicate Award");
  return any;
}

}  // namespace lr
