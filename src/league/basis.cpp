/*
 * Picks the average and handicap a member is scored with, then lets the night's own games supply a
 * handicap that is still zero.
 */
#include "league/basis.h"

#include "league/arith.h"

namespace lr {

Basis basis_for(const MemberRecord& m, const ScoringRules& rules) {
  if (m.BNGAMES < rules.established_games) {
    double average = m.BSTARTAVG != 0  ? m.BSTARTAVG
                     : m.BSEX == "M"   ? rules.default_avg_men
                                       : rules.default_avg_women;
    return Basis{average, handicap_for(average, rules.handicap)};
  }
  // The stored handicap is clamped, not recalculated, so it can differ from what the current rules
  // give for BAVG.
  return Basis{ROUND(m.BAVG, 1), rules.handicap.held(m.BHCAP)};
}

double first_night_handicap(const MemberRecord& m, double night_handicap, double series,
                            double absent_pins, int counted_games,
                            const HandicapRules& rules) {
  // The counted_games test also keeps the division below away from zero.
  if (m.BNO == 0 || m.BNGAMES != 0 || night_handicap != 0 || counted_games <= 0)
    return night_handicap;
  return handicap_for((series - absent_pins) / counted_games, rules);
}

}  // namespace lr
