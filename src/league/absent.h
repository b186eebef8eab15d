#pragma once
// The score credited to a member for a game he missed.

#include "league/scoring_rules.h"

namespace lr {

// A share of the basis average less a number of pins, never below 0 nor
// above the highest game (a percentage over 100, negative pins or an
// average no game reaches, in rules another program wrote).
// A whole-in-decimal share (10 percent of 150) must not lose a pin to
// binary error, so the tolerance is added before its truncation.
double absent_score(double basis_average, const ScoringRules& rules);
double CALC_ABSENT(double basis_average);

}  // namespace lr
