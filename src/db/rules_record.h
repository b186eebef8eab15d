#pragma once
// The RULES record as the settings store takes it.

#include "platform/table/workarea.h"
#include "league/settings.h"

namespace lr {

// The fields of the current record of an open RULES table.
RulesRecord read_rules_record(const WorkArea& rules);

// Start-up's load: opens RULES, loads its first record into the settings
// store and closes it again.
void load_rules_from_table();

}  // namespace lr
