#pragma once
// The highest game and the range of a night handicap: what a night may
// hold so that every figure its posting writes fits its field, whatever
// the rules say and whatever is bowled.

namespace lr {

inline constexpr double kTenPinGame = 300;
inline constexpr double kFivePinGame = 450;

// The highest scratch game.
constexpr double highest_game(bool five_pin) { return five_pin ? kFivePinGame : kTenPinGame; }

// A team's series with handicap is kept in four digits (TEAM's THISERIESH
// and TLOSERIESH, -999 to 9999). Five players bowling three games of the
// highest game, each with the highest handicap, stay inside it, as do five
// with the lowest: 366 in ten-pin, 216 in five-pin, and -66.
inline constexpr int kTeamSeriesGames = 3 * 5;
constexpr double highest_handicap(bool five_pin) { return 9999 / kTeamSeriesGames - highest_game(five_pin); }
constexpr double lowest_handicap() { return -999 / kTeamSeriesGames; }

// The same for the league being run (ISFIVEPIN()).
double highest_game();
double highest_handicap();

}  // namespace lr
