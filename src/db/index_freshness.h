#pragma once
// The start's look at the permanent indexes: an index is trusted as its
// table's when the two were left in step (platform/table/file_times.h: the
// program gives an index its table's modification time whenever it leaves
// them in step) and neither is changed since the program last left the
// league (db/league_stamp.h). Any other write to either (another program
// changing a record, another league's index copied in, a copy of the files
// without their times, a run that ended without closing them) leaves their
// times apart, and such an index is checked against every record
// (db/index_check.h), told on the console; an index or table in step but
// no longer as the stamp says (a byte flipped in it) is checked the same
// way, and only a disagreement is told. An index that does not agree is
// built again; every index checked is marked in step. Two file times an
// index: an undisturbed start reads nothing more.

#include <string>
#include <vector>

#include "db/league_stamp.h"

namespace lr {

// For the permanent indexes in the data directory of the work areas, with
// no table open; `built` names the indexes this start built from their
// tables, which are in step and need no look. Returns whether an index was
// built again.
bool check_indexes_written_behind(const LeagueStamp& stamp, const std::vector<std::string>& built = {});

}  // namespace lr
