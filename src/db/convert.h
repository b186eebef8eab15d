#pragma once
// Upgrading one table to its current layout so that no record is ever held
// only by a half-written file (see docs/ARCHITECTURE.md).

#include "db/layout_versions.h"

namespace lr {

// Settles what an interrupted upgrade of this table left in the data
// directory: rebuilds the table from its work file when the table is missing
// or short of records, and erases the work file once the table is known to
// hold every record. A work file of another table is left alone. Returns
// true when the table was rebuilt.
bool settle_interrupted_upgrade(const UpgradableTable& t);

// Upgrades the table when it exists in one of its old layouts, with the
// message and the 3-second pause. Returns true when it did.
bool upgrade_if_old(const UpgradableTable& t);

}  // namespace lr
