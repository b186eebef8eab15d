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

}  // namespace lr
