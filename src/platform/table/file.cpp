#include "platform/table/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/core/error.h"
#include "platform/table/log.h"
#include "platform/table/transaction_files.h"

namespace lr {

std::string temporary_name(const std::string& host_path) { return host_path + ".LRNEW"; }

bool is_temporary_name(const std::string& file_name) {
  constexpr std::string_view kSuffix = ".LRNEW";
  // A name that is nothing but the suffix has no target in front of it, so it does not count as
  // temporary.
  if (file_name.size() <= kSuffix.size()) return false;
  const std::string_view tail = std::string_view(file_name).substr(file_name.size() - kSuffix.size());
  // Folds only the name to upper case, so kSuffix itself must stay upper case; "a.dbf.lrnew"
  // matches too.
  for (size_t i = 0; i < kSuffix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(tail[i])) != kSuffix[i]) return false;
  return true;
}

namespace {

// Longest run of bytes pending_ may hold; a single write of this size or more skips the buffer.
constexpr size_t kBufferLimit = 256 * 1024;

}  // namespace

File::File(const std::string& host_path, const std::string& shown_name, Mode mode)
    : path_(host_path), shown_(shown_name) {
  created_ = txn::active() && mode == Mode::Create && !host_file_exists(path_);
  for (;;) {
    writable_ = true;
    int err = disk::open(path_, mode == Mode::Create ? O_RDWR | O_CREAT : O_RDWR, fd_);
    if (err == EACCES || err == EROFS || err == EPERM) {
      if (mode == Mode::Open) {
        writable_ = false;
        err = disk::open(path_, O_RDONLY, fd_);
      }
    }
    if (!err) break;
    Error e{mode == Mode::Create ? "create" : "open", shown_,
            err == ENOENT ? "file not found" : std::strerror(err), true, false};
    handle_error(e);  // returns only on Retry
  }
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) {
    const int err = errno;
    fd_.reset();
    fail_errno("open", err);
  }
  disk_size_ = static_cast<uint64_t>(st.st_size);
  if (txn::active()) {
    // Opened again in the transaction that changed it (and holds its lock):
    // go on from its changes.
    txn::Overlay* o = txn::find(st.st_dev, st.st_ino);
    if (o && !o->owner()) {
      txn_ = o;
      o->set_owner(this);
    }
  }
  if (mode == Mode::Create) {
    try {
      lock();
      truncate(0);
    } catch (...) {
      fd_.reset();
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
  if (txn_) txn_->set_owner(nullptr);
  let_go_of_run_lock();
}

void File::let_go_of_run_lock() {
  if (std::exchange(run_held_, false)) HeldFiles::closed(held_id_);
}

File::File(File&& o) noexcept
    : path_(std::move(o.path_)),
      shown_(std::move(o.shown_)),
      fd_(std::move(o.fd_)),
      writable_(o.writable_),
      created_(o.created_),
      disk_size_(o.disk_size_),
      pending_at_(o.pending_at_),
      pending_(std::move(o.pending_)),
      txn_(std::exchange(o.txn_, nullptr)),
      run_held_(std::exchange(o.run_held_, false)),
      held_id_(o.held_id_) {
  if (txn_) txn_->set_owner(this);
}

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    try {
      flush();
    } catch (...) {
    }
    if (txn_) txn_->set_owner(nullptr);
    path_ = std::move(o.path_);
    shown_ = std::move(o.shown_);
    fd_ = std::move(o.fd_);
    writable_ = o.writable_;
    disk_size_ = o.disk_size_;
    pending_at_ = o.pending_at_;
    pending_ = std::move(o.pending_);
    created_ = o.created_;
    txn_ = std::exchange(o.txn_, nullptr);
    if (txn_) txn_->set_owner(this);
    let_go_of_run_lock();
    run_held_ = std::exchange(o.run_held_, false);
    held_id_ = o.held_id_;
  }
  return *this;
}

void File::fail_errno(const char* operation, int err) const {
  fail(Error{operation, shown_, std::strerror(err)});
}

void File::lock() {
  if (txn_ || run_held_) return;  // the transaction or the run holds it on this file's behalf
  // A run holding its league's files: the run's lock covers this one.
  if (const auto err = HeldFiles::opened(fd_.get(), path_, &held_id_, &run_held_)) {
    if (*err == EWOULDBLOCK) fail(Error{"open", shown_, "the file is in use by another copy of Laneroll"});
    if (*err && *err != ENOLCK && *err != EOPNOTSUPP) fail_errno("lock", *err);
    return;
  }
  // flock locks belong to the open file, so a second open of the same file
  // (from this process or another) is refused too. Available on Linux and
  // the BSDs, macOS included.
  const int err = lock_open_file(fd_.get());
  if (err == EWOULDBLOCK) fail(Error{"open", shown_, "the file is in use by another copy of Laneroll"});
  if (err && err != ENOLCK && err != EOPNOTSUPP) fail_errno("lock", err);  // else a file system without locks
}

uint64_t File::written_size() const { return txn_ ? txn_->size() : disk_size_; }

uint64_t File::size() const {
  if (txn_) return txn_->size();
  // Buffered bytes may lie inside the file or run past its end. With 1000 bytes on disk and a
  // buffer at 900, 50 buffered bytes leave the size at 1000 and 200 make it 1100.
  return pending_.empty() ? disk_size_ : std::max(disk_size_, pending_at_ + pending_.size());
}

size_t File::read_at(uint64_t offset, void* buf, size_t n) const {
  if (txn_) return txn_->read(offset, buf, n);
  char* out = static_cast<char*>(buf);
  const uint64_t end = std::min<uint64_t>(offset + n, size());
  if (offset >= end) return 0;
  const size_t want = static_cast<size_t>(end - offset);
  // The part already on disk.
  size_t got = 0;
  const uint64_t disk_end = std::min<uint64_t>(end, disk_size_);
  if (offset < disk_end)
    if (int err = disk::pread_all(fd_.get(), out, static_cast<size_t>(disk_end - offset), offset, &got))
      fail_errno("read", err);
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
  if (txn_ || txn::active()) {
    if (!txn_) join_transaction();
    txn_->write(offset, buf, n);
    return;
  }
  const char* p = static_cast<const char*>(buf);
  const uint64_t pend = pending_at_ + pending_.size();
  // The new bytes must touch or overlap the run, or a hole would open in it. With 200 bytes
  // buffered at 1000, a write at 1200 appends, one at 1201 flushes first, and 150 bytes at 1100
  // grow the buffer to 250.
  if (!pending_.empty() && offset >= pending_at_ && offset <= pend &&
      offset + n <= pending_at_ + kBufferLimit) {
    // Overwrites the tail of the buffer and runs on from it.
    const size_t at = static_cast<size_t>(offset - pending_at_);
    if (at + n > pending_.size()) pending_.resize(at + n);
    std::memcpy(pending_.data() + at, p, n);
    return;
  }
  // The old run goes out before the new bytes are taken, so writes reach the file in the order
  // they were made.
  flush();
  if (n >= kBufferLimit) {
    write_through(offset, p, n);
    return;
  }
  pending_at_ = offset;
  pending_.assign(p, p + n);
}

void File::join_transaction() {
  // Has to come before txn_ is set, since flush() does nothing once it is.
  flush();  // what was written before the transaction is not part of it
  txn_ = &txn::join(*this);
}

void File::settle_journal() const {
  disk::retry("write", journal::kFileName, [&] { return journal::log().checkpoint_for(fd_.get()); });
}

void File::write_through(uint64_t offset, const char* p, size_t n) {
  settle_journal();
  disk::retry("write", shown_, [&] { return disk::pwrite_all(fd_.get(), p, n, offset); });
  disk_size_ = std::max(disk_size_, offset + n);
}

void File::flush() {
  if (txn_ || pending_.empty()) return;
  std::vector<char> bytes;
  // Emptied before the write: if write_through throws, these bytes are dropped and the destructor
  // does not try them again.
  bytes.swap(pending_);
  write_through(pending_at_, bytes.data(), bytes.size());
  bytes.clear();
  pending_.swap(bytes);  // keeps the capacity for the next run
}

void File::truncate(uint64_t size) {
  if (!writable_) fail(Error{"write", shown_, "the file is read only"});
  if (txn_ || txn::active()) {
    if (!txn_) join_transaction();
    txn_->truncate(size);
    return;
  }
  flush();
  settle_journal();
  disk::retry("write", shown_, [&] { return disk::ftruncate(fd_.get(), size); });
  disk_size_ = size;
}

void File::sync() {
  if (txn_) return;  // the commit syncs every file it wrote
  flush();
  if (!writable_) return;
  disk::retry("write", shown_, [&] { return disk::fsync(fd_.get()); });
}

void File::discard() noexcept {
  pending_.clear();
  let_go_of_run_lock();
  fd_.reset();
  disk::remove(path_);
}

void File::replace(const std::string& host_path) {
  if (txn_) fail(Error{"write", shown_, "a file inside a transaction is not replaced whole"});
  try {
    sync();
  } catch (...) {
    discard();
    throw;
  }
  // The file in the way must not be in use: a table another copy has open
  // is refused, not replaced under it.
  const Fd held(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (held.open()) {
    const auto here = HeldFiles::open_here(held.get());
    if (here ? *here : lock_open_file(held.get()) == EWOULDBLOCK) {
      discard();
      fail(Error{"create", shown_, "the file is in use by another copy of Laneroll"});
    }
  }
  try {
    disk::retry("write", shown_, [&] { return disk::rename(path_, host_path); });
  } catch (...) {
    discard();
    throw;
  }
  path_ = host_path;
  if (!run_held_) run_held_ = HeldFiles::renamed(fd_.get(), path_, &held_id_);
  disk::retry("write", shown_, [&] { return disk::sync_directory(parent_directory(path_)); });
}

}  // namespace lr
