#pragma once
// What the backup asks of the disks: the size of the tables, the drive
// number of a path, whether a drive is a fixed disk.
//
// FILESIZE and ISFIXED take exactly one text; called without one they give
// their "no" answer (-1, false).

#include <string_view>

namespace lr {

// Size in bytes of the named ordinary file (not hidden, not a directory);
// -1 when the name holds "*" or "?", when there is no such file, or when no
// name is given.
double FILESIZE(std::string_view name);
double FILESIZE();

// 1 for a path beginning with "A" up to 26 for "Z"; 0 (the current drive)
// when it begins with anything else, a small letter included, or is empty.
double DRVNUM(std::string_view path);

// True when the drive named by the first letter (either case) is a fixed
// disk; false for the diskette drives A: and B:, for a drive that does not
// exist, for a text that begins with no letter (an empty backup path), and
// when no text is given.
bool ISFIXED(std::string_view drive);
bool ISFIXED();

// Closes all tables and adds up the FILESIZE of the six league tables in the
// data directory (a missing table adds -1).
double TOTSPACE();

// What a backup takes on a file system of `block`-byte blocks: each table in
// whole blocks (a file of 1 byte takes one), and a block each for the
// swap's plan and the directory of the generation it keeps. Closes all
// tables.
double backup_space_needed(double block);

}  // namespace lr
