#pragma once
// The drive table: which host directory stands for each DOS drive letter.
// C: is the host root "/" unless LANEROLL_DRIVE_C names another directory;
// LANEROLL_DRIVE_<letter> maps any drive. An unmapped drive does not exist.
// A: and B: are removable (diskette) drives, every other drive is fixed.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lr {

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The real process environment.
EnvLookup host_environment();

class DriveTable {
 public:
  DriveTable() = default;  // no drive at all
  static DriveTable from_environment(const EnvLookup& env);

  // Maps a letter (either case) to a host directory.
  void map(char letter, std::filesystem::path root);

  // The host directory of a drive letter (either case); nullopt when unmapped
  // or not a letter.
  std::optional<std::filesystem::path> root(char letter) const;
  static bool removable(char letter);

  // The drive whose root holds the host directory, and the directory's path
  // below that root. The longest matching root wins; nullopt when no mapped
  // root holds it. Lexical: the directory should be absolute and normal.
  struct Place {
    char letter;
    std::filesystem::path below;  // relative, empty at the root
  };
  std::optional<Place> locate(const std::filesystem::path& host_dir) const;

 private:
  std::array<std::optional<std::filesystem::path>, 26> roots_;
};

// 'A'..'Z' for a letter of either case, 0 for anything else.
char drive_letter(char c);

}  // namespace lr
