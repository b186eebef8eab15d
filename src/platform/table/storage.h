#pragma once
// The bytes behind a table, memo or index file. Tables, memos and indexes
// read and write only through this: on disk it is a File (file.h), with
// its lock, its transaction and the fault hook; in memory it is a
// MemoryStorage, so that tests and the fuzzers run the table store without
// a disk, write faults included.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/file.h"

namespace lr {

class Storage {
 public:
  virtual ~Storage() = default;
  // False when fewer than n bytes exist at off.
  virtual bool read_at(uint64_t off, void* buf, size_t n) = 0;
  // Write failures are reported through the error handler with the file name.
  virtual void write_at(uint64_t off, const void* buf, size_t n) = 0;
  virtual uint64_t size() const = 0;
  // What has reached the file (File::written_size).
  virtual uint64_t written_size() const { return size(); }
  virtual void truncate(uint64_t size) = 0;
  // Buffered bytes go to the system.
  virtual void flush() = 0;
  // The bytes are on disk.
  virtual void sync() = 0;
  // The name the user knows ("BOWLER.DBF").
  virtual const std::string& name() const = 0;
  // The host path (the name for bytes in memory).
  virtual const std::string& host_path() const { return name(); }
  virtual bool writable() const { return true; }
  // Exclusive use for this run (File::lock).
  virtual void lock() {}
  // Bytes written whole under a temporary name go into their place:
  // synced, renamed, the directory synced (File::replace).
  virtual void replace(const std::string& host_path) { (void)host_path; }
  // Gives up bytes written under a temporary name.
  virtual void discard() noexcept {}
  // The file is marked as left in step with the table at `table_path`
  // (file_times.h); bytes in memory have no time to mark.
  virtual void mark_in_step_with(const std::string& table_path) noexcept { (void)table_path; }

  // Up to n bytes at off; how many there were.
  size_t read_some(uint64_t off, void* buf, size_t n) {
    const uint64_t s = size();
    if (off >= s) return 0;
    const size_t take = static_cast<size_t>(std::min<uint64_t>(n, s - off));
    return read_at(off, buf, take) ? take : 0;
  }
};

// A host file (File) as storage.
std::unique_ptr<Storage> file_storage(File file);

// Bytes in memory. Its writes and truncations count as disk operations for
// WriteFaults, so a test can make the Nth fail (an Exit fault fails too:
// there is no disk to crash on).
class MemoryStorage : public Storage {
 public:
  explicit MemoryStorage(std::vector<uint8_t> bytes = {}, std::string name = "memory")
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  bool read_at(uint64_t off, void* buf, size_t n) override;
  void write_at(uint64_t off, const void* buf, size_t n) override;
  uint64_t size() const override { return bytes_.size(); }
  void truncate(uint64_t size) override;
  void flush() override {}
  void sync() override {}
  const std::string& name() const override { return name_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
};

}  // namespace lr
