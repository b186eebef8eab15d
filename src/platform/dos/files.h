#pragma once
// File services on DOS paths (resolved through the run-wide dos()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"

namespace lr {

struct DirEntry {
  std::string name;  // as the host spells it
  std::uint64_t size = 0;
};

// The ordinary files (no directories, no hidden dot-files) in the directory
// of the pattern whose names match its last component ("C:\DATA\*.DBF"), in
// name order. Nothing when the directory or its drive does not exist.
std::vector<DirEntry> find_files(std::string_view dos_pattern);

// An ordinary file of that name exists.
bool file_exists(std::string_view dos_name);
// A directory of that name exists (a drive root counts).
bool directory_exists(std::string_view dos_dir);
// The size of an ordinary, not hidden file; nullopt when there is none.
std::optional<std::uint64_t> file_size(std::string_view dos_name);

// Copies a file byte for byte. The copy is written beside the target and
// renamed over it only once every byte is on disk, so a copy that fails part
// way leaves the old target as it was. The error names the file it failed on.
std::optional<Error> copy_file(std::string_view from, std::string_view to);

// Erases an ordinary file; false when there was none or it could not go.
bool erase_file(std::string_view dos_name);

// Bytes free for the program on a drive's file system, by drive number
// (0 the current drive, 1 A:, 2 B:, ...); nullopt when the drive does not
// exist.
std::optional<std::uint64_t> free_space(int drive_number);

// The file system that holds a directory: what is free for the program, and
// the block a file's size is counted in (a file of 1 byte takes a block).
struct DiskSpace {
  std::uint64_t free = 0;
  std::uint64_t block = 1;
};
// nullopt when the directory is not there.
std::optional<DiskSpace> disk_space(std::string_view dos_dir);

}  // namespace lr
