#pragma once
// The backup set: one .BAK file per league table, in the order they are
// copied, with the messages of each copy.

#include <span>
#include <string_view>

#include "db/layout_versions.h"

namespace lr {

struct BackupTable {
  std::string_view table;      // in the data directory
  std::string_view backup;     // in the backup location
  std::string_view backed_up;  // shown after the backup copy
  std::string_view restored;   // shown after the restore copy
  // The layouts earlier versions wrote; nullptr: not looked for.
  const UpgradableTable& (*upgrades)();
};

std::span<const BackupTable> backup_set();

}  // namespace lr
