/*
 * Turns an average into a whole-number handicap within the range the rules hold.
 */
#include "league/handicap.h"

#include <algorithm>

#include "league/arith.h"

namespace lr {

double HandicapRules::held(double handicap) const { return std::clamp(handicap, lowest, highest); }

double handicap_for(double average, const HandicapRules& rules) {
  const double counted = INT(ROUND(average, 1));
  // With mark 200 and allowance 0.8, an average of 179.94 counts as 179, and 21 x 0.8 = 16.8 gives
  // 16.
  const double share = INT((rules.scratch_mark - counted) * rules.allowance);
  // The clamp comes last, so highest wins even over a larger minimum.
  return rules.held(std::max(share, rules.minimum));
}

}  // namespace lr
