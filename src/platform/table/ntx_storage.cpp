#include "platform/table/ntx_storage.h"

#include <cstring>
#include <filesystem>

#include "platform/table/file.h"

namespace lr::ntx {
namespace {

class FileStorage : public Storage {
 public:
  explicit FileStorage(File file) : file_(std::move(file)) {}
  ~FileStorage() override {
    try {
      file_.flush();
    } catch (...) {
      // Nothing can be reported while an index closes on the way out.
    }
  }
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;

  bool read_at(uint64_t off, void* buf, size_t n) override { return file_.read_at(off, buf, n) == n; }
  void write_at(uint64_t off, const void* buf, size_t n) override { file_.write_at(off, buf, n); }
  uint64_t size() const override { return file_.size(); }
  void truncate(uint64_t size) override { file_.truncate(size); }
  void flush() override { file_.flush(); }
  void sync() override { file_.sync(); }
  const std::string& name() const override { return file_.name(); }
  void replace(const std::string& host_path) override { file_.replace(host_path); }
  void discard() noexcept override { file_.discard(); }

 private:
  File file_;
};

}  // namespace

std::unique_ptr<Storage> open_file(const std::string& path, const std::string& shown) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  File f(path, shown, File::Mode::Open);
  f.lock();
  return std::make_unique<FileStorage>(std::move(f));
}

std::unique_ptr<Storage> create_file(const std::string& path, const std::string& shown) {
  return std::make_unique<FileStorage>(File(path, shown, File::Mode::Create));
}

bool MemoryStorage::read_at(uint64_t off, void* buf, size_t n) {
  if (off > bytes_.size() || n > bytes_.size() - off) return false;
  if (n > 0) std::memcpy(buf, bytes_.data() + off, n);
  return true;
}

void MemoryStorage::write_at(uint64_t off, const void* buf, size_t n) {
  if (off + n > bytes_.size()) bytes_.resize(off + n);
  if (n > 0) std::memcpy(bytes_.data() + off, buf, n);
}

}  // namespace lr::ntx
