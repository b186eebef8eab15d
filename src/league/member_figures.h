#pragma once
// A member's season figures as every printed list and the web pages show
// them, worked out one way so that they agree to the last digit.

namespace lr {

// The average shown: BAVG rounded half away from zero to one decimal (the
// field keeps four), so 180.04 and 180.01 both show 180.0.
double shown_average(double average);

// The pins bowled: there is no field for them, they are BAVG x BNGAMES
// rounded to a whole number.
double total_pins(double average, double games);

}  // namespace lr
