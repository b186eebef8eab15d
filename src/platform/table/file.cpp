#include "platform/table/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/error.h"

namespace lr {

bool host_file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}
namespace {

constexpr size_t kBufferLimit = 256 * 1024;

}  // namespace

File::File(const std::string& host_path, const std::string& shown_name, Mode mode)
    : path_(host_path), shown_(shown_name) {
  for (;;) {
    if (mode == Mode::Create) {
      fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      writable_ = true;
    } else {
      fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
      writable_ = true;
      if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        writable_ = false;
      }
    }
    if (fd_ >= 0) break;
    const int err = errno;
    Error e{mode == Mode::Create ? "create" : "open", shown_,
            err == ENOENT ? "file not found" : std::strerror(err), true, false};
    handle_error(e);  // returns only on Retry
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    close_fd();
    fail_errno("open", err);
  }
  disk_size_ = static_cast<uint64_t>(st.st_size);
  if (mode == Mode::Create) {
    try {
      lock();
      truncate(0);
    } catch (...) {
      close_fd();
      throw;
    }
  }
}

File::~File() {
  try {
    flush();
  } catch (...) {
    // The owner had its chance to flush and hear about it.
  }
  close_fd();
}

File::File(File&& o) noexcept
    : path_(std::move(o.path_)),
      shown_(std::move(o.shown_)),
      fd_(std::exchange(o.fd_, -1)),
      writable_(o.writable_),
      disk_size_(o.disk_size_),
      pending_at_(o.pending_at_),
      pending_(std::move(o.pending_)) {}

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    try {
      flush();
    } catch (...) {
    }
    close_fd();
    path_ = std::move(o.path_);
    shown_ = std::move(o.shown_);
    fd_ = std::exchange(o.fd_, -1);
    writable_ = o.writable_;
    disk_size_ = o.disk_size_;
    pending_at_ = o.pending_at_;
    pending_ = std::move(o.pending_);
  }
  return *this;
}

void File::close_fd() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void File::fail_errno(const char* operation, int err) const {
  fail(Error{operation, shown_, std::strerror(err)});
}

void File::lock() {
  // flock locks belong to the open file, so a second open of the same file
  // (from this process or another) is refused too. Available on Linux and
  // the BSDs, macOS included.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK)
      fail(Error{"open", shown_, "the file is in use by another copy of Laneroll"});
    if (errno == ENOLCK || errno == EOPNOTSUPP) return;  // file system without locks
    fail_errno("lock", errno);
  }
}

uint64_t File::size() const {
  return pending_.empty() ? disk_size_ : std::max(disk_size_, pending_at_ + pending_.size());
}

size_t File::read_at(uint64_t offset, void* buf, size_t n) const {
  char* out = static_cast<char*>(buf);
  const uint64_t end = std::min<uint64_t>(offset + n, size());
  if (offset >= end) return 0;
  const size_t want = static_cast<size_t>(end - offset);
  // The part already on disk.
  size_t got = 0;
  const uint64_t disk_end = std::min<uint64_t>(end, disk_size_);
  while (offset + got < disk_end) {
    const ssize_t r = ::pread(fd_, out + got, static_cast<size_t>(disk_end - offset - got),
                              static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      fail_errno("read", errno);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  if (got < want) std::memset(out + got, 0, want - got);
  // Buffered bytes take precedence over what the disk still holds.
  if (!pending_.empty()) {
    const uint64_t ps = std::max(offset, pending_at_);
    const uint64_t pe = std::min(end, pending_at_ + pending_.size());
    if (ps < pe)
      std::memcpy(out + (ps - offset), pending_.data() + (ps - pending_at_),
                  static_cast<size_t>(pe - ps));
  }
  return want;
}

void File::read_exact(uint64_t offset, void* buf, size_t n) const {
  if (read_at(offset, buf, n) != n) fail(Error{"read", shown_, "the file is cut short"});
}

void File::write_at(uint64_t offset, const void* buf, size_t n) {
  if (n == 0) return;
  if (!writable_) fail(Error{"write", shown_, "the file is read only"});
  const char* p = static_cast<const char*>(buf);
  const uint64_t pend = pending_at_ + pending_.size();
  if (!pending_.empty() && offset >= pending_at_ && offset <= pend &&
      offset + n <= pending_at_ + kBufferLimit) {
    // Overwrites the tail of the buffer and runs on from it.
    const size_t at = static_cast<size_t>(offset - pending_at_);
    if (at + n > pending_.size()) pending_.resize(at + n);
    std::memcpy(pending_.data() + at, p, n);
    return;
  }
  flush();
  if (n >= kBufferLimit) {
    write_through(offset, p, n);
    return;
  }
  pending_at_ = offset;
  pending_.assign(p, p + n);
}

void File::write_through(uint64_t offset, const char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      handle_error(Error{"write", shown_, std::strerror(errno), true, false});
      continue;  // Retry
    }
    done += static_cast<size_t>(r);
  }
  disk_size_ = std::max(disk_size_, offset + n);
}

void File::flush() {
  if (pending_.empty()) return;
  std::vector<char> bytes;
  bytes.swap(pending_);
  write_through(pending_at_, bytes.data(), bytes.size());
  bytes.clear();
  pending_.swap(bytes);  // keeps the capacity for the next run
}

void File::truncate(uint64_t size) {
  if (!writable_) fail(Error{"write", shown_, "the file is read only"});
  flush();
  while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno == EINTR) continue;
    handle_error(Error{"write", shown_, std::strerror(errno), true, false});
  }
  disk_size_ = size;
}

void File::sync() {
  flush();
  if (!writable_) return;
#if defined(__APPLE__) && defined(F_FULLFSYNC)
  if (::fcntl(fd_, F_FULLFSYNC) == 0) return;
#endif
  while (::fsync(fd_) != 0) {
    if (errno == EINTR) continue;
    handle_error(Error{"write", shown_, std::strerror(errno), true, false});
  }
}

}  // namespace lr
