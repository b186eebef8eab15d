#pragma once
// The scores recap's page heading.

#include <string>

#include "reports/page.h"

namespace lr {

// A form feed unless no page was begun, then the three heading lines: the
// league name, "Scores Recap Report for " + date, a rule. Returns the new
// count, 3.
int RPSRHEAD(Page& page, const std::string& date);

}  // namespace lr
