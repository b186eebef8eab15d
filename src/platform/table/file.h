#pragma once
// The one way the table store touches the disk. Every byte written to a
// table, memo or index file passes through File::write_at or
// File::truncate, and "on disk" is File::sync, so that a journal spanning
// several files can later be slotted in here without touching the formats.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lr {

// Whether anything exists at a host path.
bool host_file_exists(const std::string& path);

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
  // flush() and then wait until the bytes are on the disk.
  void sync();

 private:
  void write_through(uint64_t offset, const char* p, size_t n);
  [[noreturn]] void fail_errno(const char* operation, int err) const;
  void close_fd() noexcept;

  std::string path_;
  std::string shown_;
  int fd_ = -1;
  bool writable_ = false;
  uint64_t disk_size_ = 0;
  uint64_t pending_at_ = 0;
  std::vector<char> pending_;
};

}  // namespace lr
