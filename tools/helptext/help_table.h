#pragma once
// Writes the help table (HELP.DBF and HELP.DBT) from the help texts.

#include <vector>

#include "platform/table/workarea.h"
#include "helptext/help_source.h"

namespace lr {

// Creates HELP.DBF and HELP.DBT in the data directory of the work areas,
// replacing any there, with one record per entry in the given order.
void write_help_table(WorkAreas& areas, const std::vector<HelpEntry>& entries);

}  // namespace lr
