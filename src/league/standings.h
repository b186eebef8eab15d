#pragma once
// The team standings as the Team Points List has them, in the pieces that
// are no table's: which quarter the quarter standings are of, and its
// ordinal word. (The order itself is the report key of db/keys.h.)

#include <array>
#include <string_view>

namespace lr {

// A team's points of the four quarters.
using QuarterPoints = std::array<double, 4>;

// The current quarter is the highest of 2 to 4 in which some team has
// points, else 1. Folded over the teams, starting from 1:
//   int q = 1; for (each team) q = current_quarter(q, its quarters);
int current_quarter(int so_far, const QuarterPoints& points);

// "1st", "2nd", "3rd", "4th" for 1 to 4.
std::string_view quarter_ordinal(int quarter);

}  // namespace lr
