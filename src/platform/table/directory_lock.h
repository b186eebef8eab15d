#pragma once
// A claim on a whole data directory for one run of the program, so a
// second copy started on the same league is turned away at once instead of
// running until it meets a table the first copy has open. The lock is an
// advisory flock on the directory itself: nothing is written to it.

#include <string>

#include "platform/dos/disk.h"

namespace lr {

class DirectoryLock {
 public:
  // Tries to claim `host_dir`. A directory that cannot be opened or a file
  // system without locks gives no claim and no refusal: the tables' own
  // locks still keep two copies from writing one file.
  explicit DirectoryLock(const std::string& host_dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // True when another copy (or another DirectoryLock) holds the directory.
  bool in_use() const { return in_use_; }
  // True when this run holds the directory: only then may it roll back a
  // journal or erase temporary files left in it.
  bool held() const { return fd_.open(); }

 private:
  Fd fd_;
  bool in_use_ = false;
};

}  // namespace lr
