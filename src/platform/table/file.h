#pragma once
// A table, memo or index file open for the table store. Every byte written
// to one passes through File::write_at or File::truncate, and "on disk" is
// File::sync. Inside a Transaction (transaction.h) a File keeps its changes
// in memory until the commit writes them behind a journal; outside one it
// writes through a buffer. Its disk operations are those of `disk`
// (platform/dos/disk.h), like every other change to a file the program
// makes, so the test hook WriteFaults sees them all.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/disk.h"
#include "platform/table/held_files.h"

namespace lr {

namespace txn {
class Overlay;
}

// Whole files (a new table, a rebuilt index) are written under this name
// beside their place and renamed into it; start-up erases any left over.
std::string temporary_name(const std::string& host_path);
bool is_temporary_name(const std::string& file_name);

class File {
 public:
  enum class Mode {
    Open,    // an existing file, read and write (read only when the file is)
    Create,  // a new empty file; an existing one is emptied once it is
             // locked, so a file another copy holds is refused, not emptied
  };

  // Opens `host_path`; errors name the file as `shown_name` (the name the
  // user knows, e.g. "BOWLER.DBF"). Failure goes to the error handler.
  File(const std::string& host_path, const std::string& shown_name, Mode mode);
  ~File();  // writes what is still buffered; errors there are lost, so call flush()
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Takes an exclusive advisory lock for the life of this File; when
  // another process (or another File on the same path) holds it, the error
  // says the file is in use by another copy of the program.
  void lock();

  const std::string& name() const { return shown_; }
  const std::string& host_path() const { return path_; }
  bool writable() const { return writable_; }

  // Size including bytes still in the write buffer.
  uint64_t size() const;
  // Size of what has reached the file: the buffer left out, so a write
  // that failed does not count. Inside a transaction, what it holds.
  uint64_t written_size() const;

  // Reads up to n bytes at `offset`; returns how many there were.
  size_t read_at(uint64_t offset, void* buf, size_t n) const;
  // Reads exactly n bytes or reports the file as cut short.
  void read_exact(uint64_t offset, void* buf, size_t n) const;

  // Writes are buffered while they run on from one another (appending
  // records), so a run of appends costs one system call per buffer.
  void write_at(uint64_t offset, const void* buf, size_t n);
  void truncate(uint64_t size);
  // Hands buffered bytes to the system.
  void flush();
  // flush() and then wait until the bytes are on the disk. Inside a
  // transaction both wait for the commit.
  void sync();

  // A file written whole under a temporary name takes the place of
  // `host_path`: synced, renamed over it, the directory synced. This File
  // goes on under the new name. A file at `host_path` that another File or
  // copy of the program holds is not replaced (an error).
  void replace(const std::string& host_path);
  // Erases the file (a temporary one given up); this File is closed.
  void discard() noexcept;

 private:
  friend class txn::Overlay;
  void write_through(uint64_t offset, const char* p, size_t n);
  // Outside a transaction: the last commit's void is on disk before this
  // file, which it may name, changes.
  void settle_journal() const;
  [[noreturn]] void fail_errno(const char* operation, int err) const;
  void join_transaction();
  // The transaction ended: the disk holds what this File shows.
  void left_transaction(uint64_t disk_size) {
    txn_ = nullptr;
    disk_size_ = disk_size;
  }

  // The run holds this file's lock (held_files.h): the File lets go of its
  // use when it closes.
  void let_go_of_run_lock();

  std::string path_;
  std::string shown_;
  Fd fd_;
  bool writable_ = false;
  bool created_ = false;  // did not exist before this File made it
  uint64_t disk_size_ = 0;
  uint64_t pending_at_ = 0;
  std::vector<char> pending_;
  txn::Overlay* txn_ = nullptr;  // the changes of the open transaction
  bool run_held_ = false;
  HeldFiles::Identity held_id_{};
};

}  // namespace lr
