#pragma once
// The league's index files on its work areas: a key builder as a function of
// the area's current record, and attaching an index file, rebuilt from the
// table when it cannot be trusted.

#include <string>
#include <string_view>

#include "db/keys.h"
#include "platform/table/ntx_sort.h"
#include "platform/table/workarea.h"

namespace lr {

// The key of a table's current record.
KeyFn key_fn(const KeyDef& key);

// Every record's key (deleted records included) into the sorter of an
// index being built, read in one pass over the table.
void add_record_keys(WorkArea& area, const KeyDef& key, ntx::KeySorter& sorter);

// Attaches the index `file` of the data directory (SCORESD.NTX, ...) to the
// area under `key`; a missing, foreign, damaged or stale file is rebuilt
// first. Returns the order's number (for WorkArea::set_order).
int attach_index(WorkArea& area, std::string_view file, const KeyDef& key);
// Builds `file` afresh over the area's table and attaches it (the report
// index).
int build_index(WorkArea& area, std::string_view file, const KeyDef& key);
// Writes the index of the area's table at a host path (a file that is to
// take the place of `shown`, SCORESD.NTX, later) without attaching it.
void write_index_file(WorkArea& area, const std::string& host_path, std::string_view shown, const KeyDef& key);

}  // namespace lr
