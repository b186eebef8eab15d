#pragma once
// The utilities: backing the league's tables up to the backup location,
// restoring them from it, and preparing them for a new season.

#include <cstdint>
#include <functional>
#include <optional>

namespace lr {

// The Utility Functions menu.
void BOWLUFNM();

// The menu's actions. Each runs with every table closed and leaves them
// closed.
void backup_databases();
// The same with the free space of a drive (by number, 0 the current one)
// measured by `free_space_of`.
using FreeSpaceFn = std::function<std::optional<std::uint64_t>(int drive_number)>;
void backup_databases(const FreeSpaceFn& free_space_of);
// Ends the program (throws EndProgram) after restoring tables written by an
// earlier version, so that the next start upgrades them.
void restore_databases();
void start_new_season();

}  // namespace lr
