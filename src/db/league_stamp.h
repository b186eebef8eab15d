#pragma once
// The league's tables and indexes as the program last left them: the stamp
// file .lrfiles in the data directory names each with its identity (device
// and inode), size and times, and is written when a run that judged the
// league at its start ends. So the start judges, as the league check does,
// only what is no longer as the stamp says (a table another program wrote,
// a byte flipped, a copy put in place, a run a crash cut off): an
// undisturbed start reads no record, and a damaged file is not taken on
// trust. Without a stamp (a first start, a directory copied by hand) every
// file is judged once.

#include <cstdint>
#include <map>
#include <string>

namespace lr {

inline constexpr const char* kStampFile = ".lrfiles";

class LeagueStamp {
 public:
  // The stamp in `host_dir`; one that names nothing when there is none or
  // it does not read whole.
  static LeagueStamp read(const std::string& host_dir);
  // The file at `host_path` is there and is the one stamped under its name
  // (letter case aside), unchanged since.
  bool unchanged(const std::string& host_path) const;

  struct State {
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const State&) const = default;
  };

 private:
  std::map<std::string, State> files_;  // by the name in capitals
};

// Stamps the league's tables and indexes in `host_dir` as they are now,
// through the counted disk operations (written under a temporary name and
// renamed into place). Best effort: a stamp that cannot be written leaves
// the old one or none, which costs the next start a check of the files
// that changed, never a file taken on trust.
void stamp_league(const std::string& host_dir) noexcept;

}  // namespace lr
