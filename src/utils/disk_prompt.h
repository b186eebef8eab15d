#pragma once
// What backup and restore tell about the backup location before they start.

#include <string>

namespace lr {

// "Place backup diskette into Drive B:" on the error line unless the backup
// path is on a fixed disk.
void ask_for_diskette();

// The drive of the backup path as the messages name it: its first two
// characters.
std::string backup_drive();

// Where the backup location stands on this computer (the host directory its
// drive letter stands for, or, when the letter stands for none, the variable
// that maps it), for a user who has never seen a drive letter: two lines as
// the screen shows them.
struct ScreenLines {
  std::string first, second;
};
ScreenLines backup_location_on_host();

}  // namespace lr
