#pragma once
// The start's look at the permanent indexes: an index is trusted as its
// table's unless the table was written after it (platform/table/
// file_times.h: the program marks an index as written after its table
// each time it closes a table it wrote). A table written later than its
// index was changed by someone else (another program, a copy of the files)
// or by a run that ended without closing it; such an index is checked
// against every record (db/index_check.h) and built again when it does not
// agree, each step told on the console. Two file times a table: an
// undisturbed start reads nothing more. An index, or its table, that is no
// longer as the program left it (db/league_stamp.h: a byte flipped in it,
// a copy put in its place) is checked the same way, and only a
// disagreement is told.

#include "db/league_stamp.h"

namespace lr {

// For the permanent indexes in the data directory of the work areas, with
// no table open. Returns whether an index was built again.
bool check_indexes_written_behind(const LeagueStamp& stamp);

}  // namespace lr
