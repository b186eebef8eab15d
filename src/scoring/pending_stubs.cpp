// The listing and team points procedures until they are written: each
// comes straight back to the menu.
#include "scoring/scoring_procs.h"

namespace lr {

void BOWLSCFL() {}
void BOWLSCFT() {}
void BOWLSCFP() {}

}  // namespace lr
