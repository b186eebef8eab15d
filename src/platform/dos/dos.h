#pragma once
// DOS as the program sees it, on the host: the drive table, the current drive
// and directory, the environment, and the directory bare file names live in.
//
// Paths keep their DOS form inside the program ("C:\FALL89\BOWLER.DBF").
// resolve() turns one into a host path:
//  - "\" and "/" both separate components; "X:" in front names a drive;
//  - a path without a drive is on the current drive; this is also how a host
//    path such as "/home/me/league" is read: absolute on the current drive,
//    whose root is "/" unless the drive table says otherwise;
//  - a relative path starts from the drive's current directory (the host
//    working directory on the current drive, the root on every other drive);
//    a bare name (no drive, no directory) is in the default directory
//    instead once one is set (the data directory);
//  - "." is skipped and ".." goes up, never above the drive root;
//  - each component is matched to an existing entry without regard to case,
//    an exact match first; a name that matches nothing is kept as written,
//    so new files get the name the program gave them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/drives.h"

namespace lr {

class Dos {
 public:
  // host_cwd: the host working directory. The current drive is the drive
  // whose root holds it; when none does, C: (or the first mapped drive) at
  // its root.
  Dos(DriveTable drives, const std::filesystem::path& host_cwd, EnvLookup env);
  // The real environment and working directory.
  static Dos from_host();

  const DriveTable& drives() const { return drives_; }
  // 'A'..'Z', or 0 when no drive is mapped at all.
  char current_drive() const { return current_drive_; }
  // The current directory of the current drive, without leading or trailing
  // separator ("home\me\league"; "" at the root).
  std::string current_dir() const;
  // The current drive and directory as one DOS path: "C:\home\me\league",
  // "C:\" at the root ("" when no drive is mapped).
  std::string current_path() const;

  // An environment variable, nullopt when not set (BOWLDRV).
  std::optional<std::string> getenv(const std::string& name) const { return env_(name); }

  // Where relative names without a drive are created and looked for: a DOS
  // directory ending in "\" or ":" (the data path). Empty: the current
  // directory.
  void set_default_dir(std::string dos_dir) { default_dir_ = std::move(dos_dir); }
  const std::string& default_dir() const { return default_dir_; }

  // The host path of a DOS path; nullopt when its drive does not exist in the
  // table (unmapped, or no letter).
  std::optional<std::filesystem::path> resolve(std::string_view dos_path) const;

  // The drive is mapped and its root directory is there (the NUL-device test).
  bool drive_exists(char letter) const;
  // A fixed disk: an existing drive other than the diskette drives A: and B:.
  bool is_fixed(char letter) const { return drive_exists(letter) && !DriveTable::removable(letter); }

 private:
  std::optional<std::filesystem::path> resolve_plain(std::string_view dos_path) const;

  DriveTable drives_;
  EnvLookup env_;
  char current_drive_ = 0;
  std::filesystem::path current_below_;  // current directory below the current root
  std::string default_dir_;
};

// The run-wide DOS. Without an installed one, the host's (built on first use).
Dos& dos();
// Installs d (nullptr: back to the host's); returns the one installed before.
Dos* install_dos(Dos* d);

// The entry of a host directory that stands for a name: the exact name when
// it exists, else the first (in name order) that equals it without regard to
// case, else the name as written. Path resolution and the table store find
// every file this one way.
std::filesystem::path match_entry(const std::filesystem::path& dir, const std::string& name);

// Splits a DOS path at its drive: 'C' and "\FALL89" for "c:\FALL89"; 0 and
// the whole text when there is no drive prefix.
struct DriveSplit {
  char drive;
  std::string_view rest;
};
DriveSplit split_drive(std::string_view dos_path);

}  // namespace lr
