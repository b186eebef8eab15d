#pragma once
// The league's index files on its work areas: a key builder as a function of
// the area's current record, and attaching an index file, rebuilt from the
// table when it cannot be trusted.

#include <string_view>

#include "db/keys.h"
#include "platform/table/workarea.h"

namespace lr {

// The key of a table's current record.
KeyFn key_fn(const KeyDef& key);

// Attaches the index `file` of the data directory (SCORESD.NTX, ...) to the
// area under `key`; a missing, foreign, damaged or stale file is rebuilt
// first. Returns the order's number (for WorkArea::set_order).
int attach_index(WorkArea& area, std::string_view file, const KeyDef& key);
// Builds `file` afresh over the area's table and attaches it (the report
// index).
int build_index(WorkArea& area, std::string_view file, const KeyDef& key);

}  // namespace lr
