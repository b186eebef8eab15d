#pragma once
// The league's files held for a whole run, by what they are rather than by
// the name they were reached by: a second copy of the program that reaches
// the same tables, memos, indexes or journal through another directory
// (symbolic or hard links, another spelling, a second mount) is turned
// away at its start, as one on the same directory is by the directory lock
// (directory_lock.h). The locks are advisory flocks held on descriptors of
// this run's own, taken at the start on every file of the league there is
// and, while the run lasts, on each of those names the table store opens
// (a file made or replaced meanwhile).
//
// A file the run holds is opened by the table store without a lock of its
// own (its lock is the run's); a second File of this process on it is
// still refused, as a second lock would refuse it.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/disk.h"

namespace lr {

class HeldFiles {
 public:
  // Locks each of `names` (file names in `host_dir`, found without regard
  // to letter case) that is there. When another process holds one, nothing
  // is held and in_use() says so; otherwise this is the run's holder until
  // it ends (a file system without locks holds nothing, and refuses no one).
  HeldFiles(const std::string& host_dir, const std::vector<std::string>& names);
  ~HeldFiles();
  HeldFiles(const HeldFiles&) = delete;
  HeldFiles& operator=(const HeldFiles&) = delete;

  bool in_use() const { return !busy_.empty(); }
  // The file another process holds, as the host spells it.
  const std::string& busy_file() const { return busy_; }

  struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    auto operator<=>(const Identity&) const = default;
  };

  // For the table store's File, while a run holds its league's files
  // (nullopt when none does: the File takes its own lock): 0 when the open
  // file `fd` at `path` may be used, the run's lock covering it from now on
  // (*held then says to call closed() when the File lets it go), or
  // EWOULDBLOCK when another File of this process or another process has it.
  static std::optional<int> opened(int fd, const std::string& path, Identity* id, bool* held);
  static void closed(const Identity& id);
  // Whether a File of this process has the open file `fd`; nullopt when the
  // run does not hold it (its own lock then says whether anyone has it).
  static std::optional<bool> open_here(int fd);
  // A File written whole under a temporary name now has `path`: the run
  // holds it under that name when the name is one of its own; true then,
  // and the File is to call closed(*id) when it lets it go.
  static bool renamed(int fd, const std::string& path, Identity* id);

 private:
  struct Held {
    Fd fd;
    std::string name;  // in capitals
    int open_files = 0;
  };
  bool covers(const std::string& path) const;
  void keep(int fd, const Identity& id, const std::string& name);

  std::string dir_;
  std::vector<std::string> names_;  // in capitals
  std::map<Identity, Held> held_;
  std::string busy_;
};

}  // namespace lr
