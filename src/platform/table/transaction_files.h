#pragma once
// Inside the write layer: the changes of the open transaction to one file,
// kept in memory as whole pages until the commit.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/disk.h"
#include "platform/table/journal.h"
#include "platform/table/redo_log.h"

namespace lr {
class File;
}

namespace lr::txn {

class Overlay {
 public:
  static constexpr uint64_t kPage = 4096;

  // Takes over the file's changes from now on. Holds a descriptor of its own
  // (and with it the file's lock) until the transaction ends, so the File
  // may close first.
  explicit Overlay(File& owner);
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  size_t read(uint64_t off, void* buf, size_t n) const;
  void write(uint64_t off, const void* buf, size_t n);
  void truncate(uint64_t size);
  uint64_t size() const { return size_; }
  bool changed() const { return !pages_.empty() || size_ != orig_ || low_ != orig_ || !existed_; }

  // The file's name in a journal of `journal_dir`.
  std::string journal_name(const std::string& journal_dir) const;
  // The undo entry, naming the file `name` (journal_name()): the bytes the
  // commit overwrites or cuts off, as they are now. Returns 0 or an errno
  // (reading them failed).
  int entry(const std::string& name, journal::Entry& out) const;
  // The log's change, naming the file `name`: everything the commit writes.
  void change(const std::string& name, journal::Change& out) const;
  // Writes the changes, without a sync; 0 or an errno. Idempotent.
  int apply();
  // Syncs what apply() wrote (and the file's name when the transaction
  // made it); 0 or an errno.
  int sync() const;
  // The transaction is over; the owner (if still open) reads the disk again.
  void release(bool committed);

  bool same_file(dev_t dev, ino_t ino) const { return dev_ == dev && ino_ == ino; }
  std::pair<dev_t, ino_t> identity() const { return {dev_, ino_}; }
  bool existed() const { return existed_; }
  File* owner() const { return owner_; }
  void set_owner(File* f) { owner_ = f; }
  const std::string& path() const { return path_; }
  const std::string& shown() const { return shown_; }

 private:
  std::vector<char>& page(uint64_t pno);
  // Reads file bytes as they stood when the transaction began: below the
  // lowest cut from the disk, zeros above.
  void read_base(uint64_t off, char* out, size_t n) const;

  File* owner_;
  std::string path_;  // absolute
  std::string shown_;
  Fd fd_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool existed_ = true;
  uint64_t orig_ = 0;  // length on disk when the file joined
  uint64_t low_ = 0;   // lowest length a truncation left (orig_ when none)
  uint64_t size_ = 0;
  std::map<uint64_t, std::vector<char>> pages_;  // by page number; bytes at or past size_ are 0
  // Of each page, the span [first, end) that writes changed: what the log
  // records (the rest of the page is as the file had it, or past a cut).
  std::map<uint64_t, std::pair<uint32_t, uint32_t>> written_;
};

// The open transaction's overlay of the file with this identity, or nullptr.
Overlay* find(dev_t dev, ino_t ino);
// A File's first change in the open transaction.
Overlay& join(File& f);
bool active();

}  // namespace lr::txn
