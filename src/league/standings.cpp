/*
 * Finds the latest quarter with points and gives its ordinal word.
 */
#include "league/standings.h"

namespace lr {

int current_quarter(int so_far, const QuarterPoints& points) {
  // Stops above so_far, so the result never drops: 2 so far with points only in quarter 1 stays 2.
  for (int q = 4; q > so_far; --q)
    if (points[static_cast<std::size_t>(q - 1)] != 0) return q;
  return so_far;
}

std::string_view quarter_ordinal(int quarter) {
  static constexpr std::string_view kOrdinals[] = {"1st", "2nd", "3rd", "4th"};
  // Values outside 1 to 4 read as "1st".
  return kOrdinals[quarter >= 1 && quarter <= 4 ? quarter - 1 : 0];
}

}  // namespace lr
