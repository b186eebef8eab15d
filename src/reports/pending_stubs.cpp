// Reports that are not written yet: each returns at once, so the menu and the
// weekly batch go on past it. Delete a report's line here when its own file
// lands.
#include "reports/report_procs.h"

namespace lr {


}  // namespace lr
