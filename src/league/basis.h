#pragma once
// The average and handicap that stand for a member on a night before his
// games are known, and the handicap of a member's first night.

#include "league/member_record.h"
#include "league/scoring_rules.h"

namespace lr {

struct Basis {
  double average = 0;   // basis average
  double handicap = 0;  // night handicap
};

// Too few games this season for his own average: last year's average, or
// the men's or women's default when he has none. Otherwise his season
// average to one decimal and the handicap stored with it (inside the range
// the tables hold: one stored under rules since corrected may not be).
Basis basis_for(const MemberRecord& m, const ScoringRules& rules);
Basis CALC_BASIS(const MemberRecord& m);

// A member with no games yet and no night handicap is handicapped, for this
// night, from his own average of the night. 'series' holds the three games
// as they stand, absentee scores included; 'absent_pins' is their share.
// With nothing bowled, or for the vacancy bowler, the handicap stays.
double first_night_handicap(const MemberRecord& m, double night_handicap, double series,
                            double absent_pins, int counted_games,
                            const HandicapRules& rules);
double first_night_handicap(const MemberRecord& m, double night_handicap, double series,
                            double absent_pins, int counted_games);

}  // namespace lr
