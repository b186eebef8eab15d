#pragma once
// The league's number primitives. Every average, handicap and award threshold
// in the program truncates and rounds through these two, so that a league
// sheet shows the same figure wherever it is computed.

namespace lr {

// Drops the fraction, toward zero: INT(-3.6) is -3.
double INT(double x);

// Rounds half away from zero to the given number of decimals (0 to 15).
// The value is taken as the decimal it was meant to be: 179.95 is held as
// 179.94999999999998863 in binary, yet ROUND(179.95, 1) is 180.0, as a
// person reading the figure expects.
double ROUND(double x, int decimals);

// Added to a product before INT where the product ought to be whole in
// decimal (150 x 0.1, or 180.0 held as 179.99999999999997). Only the rules
// that say so use it; the handicap formula does not.
inline constexpr double kTruncTolerance = 0.00001;

}  // namespace lr
