#pragma once
// The handicap that belongs to an average.

#include "league/limits.h"

namespace lr {

// The rules the handicap depends on, as the settings store holds them.
struct HandicapRules {
  double scratch_mark = 0;  // SCMARK()
  double allowance = 0;     // SCPERCENT(): 0.8 for 80 percent
  double minimum = 0;       // HCAPMIN()
  // What the tables hold: a handicap beyond is cut to it.
  double highest = highest_handicap(false);  // highest_handicap()
  double lowest = lowest_handicap();

  double held(double handicap) const;
};

// The handicap for an average under the given rules: a whole number.
// The average counts to one decimal and then to the whole pin below
// (179.95 counts as 180, 179.94 as 179); the share of the difference to the
// scratch mark drops its fraction toward zero with no tolerance (70 percent
// of 90 is 62, because 0.7 x 90 is just below 63); the minimum is a floor.
// Rules no league bowls by (an allowance of 999 percent) are cut to the
// range the tables hold rather than lock the posting out.
double handicap_for(double average, const HandicapRules& rules);

// The rules as the settings store holds them now.
HandicapRules current_handicap_rules();

// The handicap for an average under the league's current rules.
double CALC_HCP(double average);

}  // namespace lr
