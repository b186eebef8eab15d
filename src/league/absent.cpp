/*
 * Subtracts the truncated missed share from the whole average, takes off the pins, then clamps the
 * result.
 */
#include "league/absent.h"

#include <algorithm>

#include "league/arith.h"

namespace lr {

double absent_score(double b, const ScoringRules& rules) {
  const double kept = INT(b) - INT(b * (1 - rules.absent_share) + kTruncTolerance);
  return std::clamp(kept - rules.absent_pins, 0.0, rules.highest_game);
}

}  // namespace lr
