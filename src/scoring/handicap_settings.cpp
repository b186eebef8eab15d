// CALC_HCP reads the settings store; it lives apart from the pure rule so
// that the rule links without the store.
#include "scoring/handicap.h"

#if __has_include("shell/settings.h")
#include "shell/settings.h"
#else
// The settings store's accessors, until its header is in the tree.
namespace lr {
double SCMARK();
double SCPERCENT();
double HCAPMIN();
}  // namespace lr
#endif

namespace lr {

HandicapRules current_handicap_rules() {
  return HandicapRules{SCMARK(), SCPERCENT(), HCAPMIN()};
}

double CALC_HCP(double average) {
  return handicap_for(average, current_handicap_rules());
}

}  // namespace lr
