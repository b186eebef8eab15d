#pragma once
// The utilities: backing the league's tables up to the backup location,
// restoring them from it, and preparing them for a new season.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/dos/files.h"

namespace lr {

// The Utility Functions menu.
void BOWLUFNM();

// The menu's actions. Each runs with every table closed and leaves them
// closed.
void backup_databases();
// The same with the space of the backup location's file system (free bytes
// and its block, by the location's DOS path) measured by `space_of`.
using DiskSpaceFn = std::function<std::optional<DiskSpace>(std::string_view dos_dir)>;
void backup_databases(const DiskSpaceFn& space_of);
// Ends the program (throws EndProgram) after restoring tables written by an
// earlier version, so that the next start upgrades them.
void restore_databases();
void start_new_season();

}  // namespace lr
