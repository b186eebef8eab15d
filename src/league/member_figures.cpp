/*
 * Rounds a season average for display and rebuilds the pin total from it.
 */
#include "league/member_figures.h"

#include "league/arith.h"

namespace lr {

double shown_average(double average) { return ROUND(average, 1); }

// An average of 180.3333 over 3 games is 540.9999, which gives 541.
double total_pins(double average, double games) { return ROUND(average * games, 0); }

}  // namespace lr
