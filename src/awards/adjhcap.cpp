// ADJHCAP: the handicap field follows the average typed above it.
#include "awards/awards.h"
#include "league/handicap.h"

namespace lr {

bool ADJHCAP(Get& handicap, double average) {
  handicap.set_value(CALC_HCP(average));
  return true;
}

}  // namespace lr
