#pragma once
// The bytes behind an index file. The index reads and writes only through
// this, so that every write of the table store can later pass through one
// journal, and so that the index reader can be driven from memory (fuzzing).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lr::ntx {

class Storage {
 public:
  virtual ~Storage() = default;
  // False when fewer than n bytes exist at off.
  virtual bool read_at(uint64_t off, void* buf, size_t n) = 0;
  // Write failures are reported through lr::fail with the file name.
  virtual void write_at(uint64_t off, const void* buf, size_t n) = 0;
  virtual uint64_t size() const = 0;
  virtual void truncate(uint64_t size) = 0;
  // Buffered bytes go to the system.
  virtual void flush() = 0;
  // The bytes are on disk.
  virtual void sync() = 0;
  virtual const std::string& name() const = 0;
  // Bytes written whole under a temporary name go into their place:
  // synced, renamed, the directory synced (File::replace).
  virtual void replace(const std::string& host_path) { (void)host_path; }
  // Gives up bytes written under a temporary name.
  virtual void discard() noexcept {}
};

// A host file through the table store's file layer, locked for this run;
// errors name it as `shown`. open_file gives nullptr when there is no such
// file; other failures go to the error handler.
std::unique_ptr<Storage> open_file(const std::string& path, const std::string& shown);
// Creates (or empties) the file.
std::unique_ptr<Storage> create_file(const std::string& path, const std::string& shown);

// Bytes in memory, for tests and the fuzzer.
class MemoryStorage : public Storage {
 public:
  explicit MemoryStorage(std::vector<uint8_t> bytes = {}, std::string name = "memory")
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  bool read_at(uint64_t off, void* buf, size_t n) override;
  void write_at(uint64_t off, const void* buf, size_t n) override;
  uint64_t size() const override { return bytes_.size(); }
  void truncate(uint64_t size) override { bytes_.resize(size); }
  void flush() override {}
  void sync() override {}
  const std::string& name() const override { return name_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
};

}  // namespace lr::ntx
