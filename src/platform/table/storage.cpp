/*
 * Puts two kinds of bytes behind the Storage interface: a host file, whose calls pass to the File
 * the adapter took over, and a vector in memory. The vector's writes and truncations ask
 * WriteFaults first, so a test can make them fail.
 */
#include "platform/table/storage.h"

#include <cstring>

#include "platform/core/error.h"
#include "platform/table/file_times.h"

namespace lr {
namespace {

class FileStorage : public Storage {
 public:
  explicit FileStorage(File file) : file_(std::move(file)) {}
  ~FileStorage() override {
    // An exception that left a destructor would end the program.
    try {
      file_.flush();
    } catch (...) {
      // Nothing can be reported while a file closes on the way out.
    }
  }
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;

  bool read_at(uint64_t off, void* buf, size_t n) override { return file_.read_at(off, buf, n) == n; }
  void write_at(uint64_t off, const void* buf, size_t n) override { file_.write_at(off, buf, n); }
  uint64_t size() const override { return file_.size(); }
  uint64_t written_size() const override { return file_.written_size(); }
  void truncate(uint64_t size) override { file_.truncate(size); }
  void flush() override { file_.flush(); }
  void sync() override { file_.sync(); }
  const std::string& name() const override { return file_.name(); }
  const std::string& host_path() const override { return file_.host_path(); }
  bool writable() const override { return file_.writable(); }
  void lock() override { file_.lock(); }
  void replace(const std::string& host_path) override { file_.replace(host_path); }
  void discard() noexcept override { file_.discard(); }
  void mark_in_step_with(const std::string& table_path) noexcept override {
    mark_in_step(file_.host_path(), table_path);
  }

 private:
  File file_;
};

// Both callers ask before they touch the vector, so a fault comes while the bytes are still
// unchanged.
void memory_fault(const std::string& name) {
  if (const int err = WriteFaults::hit()) fail(Error{"write", name, std::strerror(err)});
}

}  // namespace

std::unique_ptr<Storage> file_storage(File file) { return std::make_unique<FileStorage>(std::move(file)); }

bool MemoryStorage::read_at(uint64_t off, void* buf, size_t n) {
  // Subtracting keeps a huge n from wrapping the sum: with 10 bytes held, 3 at offset 8 fail
  // because 3 > 2.
  if (off > bytes_.size() || n > bytes_.size() - off) return false;
  if (n > 0) std::memcpy(buf, bytes_.data() + off, n);
  return true;
}

void MemoryStorage::write_at(uint64_t off, const void* buf, size_t n) {
  memory_fault(name_);
  // Growing fills any gap with zeros: 2 bytes written at 6 into 4 make 8, with bytes 4 and 5 zero.
  if (off + n > bytes_.size()) bytes_.resize(off + n);
  if (n > 0) std::memcpy(bytes_.data() + off, buf, n);
}

void MemoryStorage::truncate(uint64_t size) {
  memory_fault(name_);
  bytes_.resize(size);
}

}  // namespace lr
