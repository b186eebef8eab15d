#pragma once
// A backup file judged as the league check judges a table, before a
// restore puts anything of the set in place.

#include <string>

#include "utils/backup_set.h"

namespace lr {

// Why the backup file of `table` at `host_path` is damaged (the first thing
// the check finds), or "" when it is sound. A file in one of the table's
// earlier layouts is sound: the next start upgrades it.
std::string backup_damage(const BackupTable& table, const std::string& host_path);

}  // namespace lr
