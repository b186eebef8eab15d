#pragma once
// The utilities: backing the league's tables up to the backup location,
// restoring them from it, and preparing them for a new season.

namespace lr {

// The Utility Functions menu.
void BOWLUFNM();

// The menu's actions. Each runs with every table closed and leaves them
// closed.
void backup_databases();
// Ends the program (throws EndProgram) after restoring tables written by an
// earlier version, so that the next start upgrades them.
void restore_databases();
void start_new_season();

}  // namespace lr
