#pragma once
// The league's files held for a whole run, by what they are rather than by
// the name they were reached by: a second copy of the program that reaches
// the same tables, memos, indexes or journal through another directory
// (symbolic or hard links, another spelling, a second mount) is turned
// away at its start, as one on the same directory is by the directory lock
// (directory_lock.h). The locks are advisory flocks held on descriptors of
// the run's own, taken at the start on every league file there is.
//
// A rename over a name leaves the lock on the file that had it, no longer
// the league's, and the file now under the name unheld. So whatever puts a
// file in a league name's place has the run hold the new one before the
// rename (File::replace hands over the lock its File took; a swap of whole
// files has the staged files held) and then lets go of the old one; a file
// made under a league name is held once the table store opens it.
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

// An exclusive flock of the open file `fd`, not waiting: 0, EWOULDBLOCK when
// another open of the file (from this process or another) holds it, or
// another errno (ENOLCK, EOPNOTSUPP: a file system without locks).
int lock_open_file(int fd);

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
  // A File written whole under a temporary name now has `path`, renamed
  // over whatever had it: the run holds it (under the File's own lock)
  // when the name is one of its own, and lets go of the file the name
  // had; true then, and the File is to call closed(*id) when it lets it go.
  static bool renamed(int fd, const std::string& path, Identity* id);

  // Before a file of the run's directory is renamed into a league name's
  // place: the file at `path` is held from now on, so there is no moment
  // when the name is the league's and no one holds it.
  static void hold(const std::string& path);
  // After renames, erasures or a file made outside the table store: each
  // league name in the run's directory is held by the file it now names,
  // and a file no longer under any of them is let go of. A file another
  // process holds is left to it (its own locks then refuse that copy).
  static void follow();

 private:
  struct Held {
    Fd fd;
    std::string name;  // in capitals; empty for a file not yet in its place
    int open_files = 0;
  };
  bool covers(const std::string& path) const;
  bool in_directory(const std::string& path) const;
  void keep(int fd, const Identity& id, const std::string& name);
  // Locks the file at `path` on a descriptor of its own, unless it is held
  // already: 0, or why it could not (EWOULDBLOCK: another copy holds it).
  int lock_at(const std::string& path, const std::string& name);

  std::string dir_;
  std::vector<std::string> names_;  // in capitals
  std::map<Identity, Held> held_;
  std::string busy_;
};

}  // namespace lr
