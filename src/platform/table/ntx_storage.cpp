#include "platform/table/ntx_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/error.h"

namespace lr::ntx {
namespace {

class HostFile : public Storage {
 public:
  HostFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~HostFile() override { ::close(fd_); }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  bool read_at(uint64_t off, void* buf, size_t n) override {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
      const ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(off));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got;
      off += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  void write_at(uint64_t off, const void* buf, size_t n) override {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
      const ssize_t put = ::pwrite(fd_, p, n, static_cast<off_t>(off));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) fail({"write", name_, std::strerror(errno)});
      p += put;
      off += static_cast<uint64_t>(put);
      n -= static_cast<size_t>(put);
    }
  }

  uint64_t size() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
  }

  void truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) fail({"write", name_, std::strerror(errno)});
  }

  void sync() override {
    if (::fsync(fd_) != 0) fail({"commit", name_, std::strerror(errno)});
  }

  const std::string& name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
};

}  // namespace

std::unique_ptr<Storage> open_file(const std::string& path, bool writable) {
  const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<HostFile>(fd, path);
}

std::unique_ptr<Storage> create_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail({"create", path, std::strerror(errno)});
  return std::make_unique<HostFile>(fd, path);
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
