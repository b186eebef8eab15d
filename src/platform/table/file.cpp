/*
 * Carries file bytes between callers and the disk in two layers. The lower one, `disk`, wraps
 * system calls, returns 0 or an errno, and runs them past one process-wide fault counter so that a
 * test can fail or stop a chosen operation. The upper one, File, gathers adjoining writes in a
 * single buffer, lays that buffer over what it reads back, and asks the error handler whether a
 * failed call is tried again. Once a File has joined a transaction, its reads, writes and
 * truncations go to an overlay; outside one, the last commit's journal is settled before the file
 * changes.
 */
#include "platform/table/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/core/error.h"
#include "platform/table/transaction_files.h"

namespace lr {

bool host_file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string parent_directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // The root needs its own case: for "/A.DBF" the slash is at 0, and substr(0, 0) would give "",
  // which sync_directory takes as the working directory.
  return slash == 0 ? "/" : path.substr(0, slash);
}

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

struct FaultPlan {
  uint64_t count = 0;
  uint64_t syncs = 0;
  uint64_t nth = 0;  // 0: nothing armed
  WriteFaults::Action action = WriteFaults::Action::Fail;
  bool recording = false;
  std::vector<WriteFaults::Done> done;
};

FaultPlan& faults() {
  static FaultPlan p;
  return p;
}

std::string path_of_descriptor(int fd) {
  char buf[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Every disk-changing operation passes here first: 0, or the errno it is
// to fail with.
int fault_point(WriteFaults::Op op = WriteFaults::Op::Write, const std::string* path = nullptr, int fd = -1) {
  // The count goes up before it is compared, which makes nth 1-based: with nth = 3, operations 1
  // and 2 pass and the third is hit. The operation is recorded before its fate is decided, so the
  // list also holds those made to fail.
  FaultPlan& p = faults();
  ++p.count;
  if (p.recording) p.done.push_back({op, path ? *path : fd >= 0 ? path_of_descriptor(fd) : std::string()});
  if (p.nth == 0 || p.count < p.nth) return 0;
  switch (p.action) {
    // _exit runs no destructors, so bytes still buffered in a File are lost, as they would be in a
    // crash.
    case WriteFaults::Action::Exit: ::_exit(WriteFaults::kExitStatus);
    case WriteFaults::Action::FailOnward: return ENOSPC;
    case WriteFaults::Action::Fail:
      if (p.count == p.nth) return EIO;
      return 0;
  }
  return 0;
}

}  // namespace

void WriteFaults::reset() { faults() = FaultPlan{}; }
// Does not restart the count. With 5 operations counted, arm(3, Fail) never strikes, because the
// next is number 6, while arm(3, FailOnward) strikes at once.
void WriteFaults::arm(uint64_t nth, Action action) {
  faults().nth = nth;
  faults().action = action;
}
void WriteFaults::disarm() { faults().nth = 0; }
uint64_t WriteFaults::count() { return faults().count; }
uint64_t WriteFaults::syncs() { return faults().syncs; }
void WriteFaults::record() { faults().recording = true; }
const std::vector<WriteFaults::Done>& WriteFaults::recorded() { return faults().done; }

int WriteFaults::hit() {
  FaultPlan& p = faults();
  // Handled here because fault_point would end the process; a storage in memory gets EIO for that
  // one operation instead.
  if (p.action == Action::Exit) {
    ++p.count;
    return p.nth != 0 && p.count == p.nth ? EIO : 0;
  }
  return fault_point();
}

namespace disk {

int pwrite_all(int fd, const void* buf, size_t n, uint64_t offset) {
  // One fault point covers the whole block, however many system calls it takes, so operation
  // counts do not depend on short writes.
  if (int err = fault_point(WriteFaults::Op::Write, nullptr, fd)) return err;
  const char* p = static_cast<const char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A short write goes on where it stopped: 4 of 10 bytes written leaves 6 to write at offset +
    // 4. After an error part of the block may be on file, and a caller's retry writes all of it
    // again at the same place.
    done += static_cast<size_t>(r);
  }
  return 0;
}

int ftruncate(int fd, uint64_t size) {
  if (int err = fault_point(WriteFaults::Op::Truncate, nullptr, fd)) return err;
  while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

namespace {

int sync_descriptor(int fd, WriteFaults::Op op, const std::string* path, bool data_only) {
  if (int err = fault_point(op, path, fd)) return err;
  // Counted after the fault point, so a sync that was made to fail shows in count() but not in
  // syncs().
  ++faults().syncs;
#if defined(__APPLE__) && defined(F_FULLFSYNC)
  (void)data_only;
  // On macOS a plain fsync may leave bytes in the drive's own cache; this asks the drive to empty
  // it. Where the request is refused, the fsync below serves.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  for (;;) {
#if !defined(__APPLE__) && defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    const int r = data_only ? ::fdatasync(fd) : ::fsync(fd);
#else
    (void)data_only;
    const int r = ::fsync(fd);
#endif
    if (r == 0) return 0;
    if (errno == EINTR) continue;
    // Some file systems cannot sync a read-only descriptor or a directory.
    if (errno == EINVAL) return 0;
    return errno;
  }
}

}  // namespace

int fsync(int fd) { return sync_descriptor(fd, WriteFaults::Op::Sync, nullptr, false); }

int fdatasync(int fd) { return sync_descriptor(fd, WriteFaults::Op::Sync, nullptr, true); }

int sync_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Resolves to disk::fsync, so it is counted. A read-only descriptor will do, as a sync concerns
  // the file and not the descriptor that wrote to it.
  const int err = fsync(fd);
  ::close(fd);
  return err;
}

int create(const std::string& path, int* fd) {
  *fd = -1;
  if (int err = fault_point(WriteFaults::Op::Create, &path)) return err;
  *fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return *fd < 0 ? errno : 0;
}

// Renames and erasures may undo what a commit whose void is not yet on disk
// relies on (a table it wrote replaced or gone): the void goes first.
int rename(const std::string& from, const std::string& to) {
  if (int err = txn::settle()) return err;
  if (int err = fault_point(WriteFaults::Op::Rename, &to)) return err;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove(const std::string& path) {
  struct stat st {};
  // A missing file returns before the settle and the fault point, so erasing nothing is not
  // counted. lstat looks at a symbolic link itself, so a dangling one is still erased.
  if (::lstat(path.c_str(), &st) != 0) return 0;
  if (int err = txn::settle()) return err;
  if (int err = fault_point(WriteFaults::Op::Erase, &path)) return err;
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

int sync_directory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // not every system lets a directory be opened; the rename still stands
  const std::string shown = dir.empty() ? std::string(".") : dir;
  const int err = sync_descriptor(fd, WriteFaults::Op::SyncDirectory, &shown, false);
  ::close(fd);
  return err;
}

}  // namespace disk

File::File(const std::string& host_path, const std::string& shown_name, Mode mode)
    : path_(host_path), shown_(shown_name) {
  // Must be asked before the open below, since O_CREAT makes the file exist.
  created_ = txn::active() && mode == Mode::Create && !host_file_exists(path_);
  for (;;) {
    if (mode == Mode::Create) {
      // Opened without O_TRUNC: the contents must survive until lock() has succeeded further down.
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
    // Saved at once, because building the Error may change errno.
    const int err = errno;
    Error e{mode == Mode::Create ? "create" : "open", shown_,
            err == ENOENT ? "file not found" : std::strerror(err), true, false};
    handle_error(e);  // returns only on Retry
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    // The destructor does not run for a constructor that throws, so the descriptor is closed by
    // hand.
    close_fd();
    fail_errno("open", err);
  }
  disk_size_ = static_cast<uint64_t>(st.st_size);
  if (txn::active()) {
    // Opened again in the transaction that changed it (and holds its lock):
    // go on from its changes.
    txn::Overlay* o = txn::find(st.st_dev, st.st_ino);
    // The overlay is looked up by device and inode, so another spelling of the path finds it too.
    // It serves one File at a time, and one that already has an owner is left to it.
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
  // The overlay may outlive this File; with its owner cleared, a later File on the same file can
  // take it up.
  if (txn_) txn_->set_owner(nullptr);
  close_fd();
}

File::File(File&& o) noexcept
    : path_(std::move(o.path_)),
      shown_(std::move(o.shown_)),
      fd_(std::exchange(o.fd_, -1)),
      writable_(o.writable_),
      created_(o.created_),
      disk_size_(o.disk_size_),
      pending_at_(o.pending_at_),
      pending_(std::move(o.pending_)),
      txn_(std::exchange(o.txn_, nullptr)) {
  // The overlay points back at its File, so it must follow the move. The moved-from File has no
  // descriptor, buffer or overlay left, and its destructor does nothing to the file.
  if (txn_) txn_->set_owner(this);
}

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    try {
      flush();
    } catch (...) {
    }
    if (txn_) txn_->set_owner(nullptr);
    close_fd();
    path_ = std::move(o.path_);
    shown_ = std::move(o.shown_);
    fd_ = std::exchange(o.fd_, -1);
    writable_ = o.writable_;
    disk_size_ = o.disk_size_;
    pending_at_ = o.pending_at_;
    pending_ = std::move(o.pending_);
    created_ = o.created_;
    txn_ = std::exchange(o.txn_, nullptr);
    if (txn_) txn_->set_owner(this);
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
  if (txn_) return;  // the transaction holds it on this file's behalf
  // flock locks belong to the open file, so a second open of the same file
  // (from this process or another) is refused too. Available on Linux and
  // the BSDs, macOS included.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // With LOCK_NB this means another open of the file holds the lock; it is reported at once, not
    // waited for.
    if (errno == EWOULDBLOCK)
      fail(Error{"open", shown_, "the file is in use by another copy of Laneroll"});
    if (errno == ENOLCK || errno == EOPNOTSUPP) return;  // file system without locks
    fail_errno("lock", errno);
  }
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
  // Clamped to the size with the buffer included. Say the disk holds 100 bytes and the buffer
  // covers 120 to 150: reading 100 bytes at 90 gives end = 150 and want = 60. Ten bytes come from
  // disk, 50 are zeroed, then 30 buffered bytes are copied to out + 30, leaving the gap from 100
  // to 120 as zeros.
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
  // handle_error returns only on Retry and otherwise throws, so leaving this loop means the
  // journal is settled.
  while (int err = txn::settle_for(fd_))
    handle_error(Error{"write", journal::kFileName, std::strerror(err), true, false});
}

void File::write_through(uint64_t offset, const char* p, size_t n) {
  settle_journal();
  while (int err = disk::pwrite_all(fd_, p, n, offset))
    handle_error(Error{"write", shown_, std::strerror(err), true, false});  // returns on Retry
  // Reached only after a whole write, so written_size() leaves out one that was given up.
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
  // Buffered bytes go out before the cut, or a later flush would lengthen the file again. With a
  // buffer from 900 to 1100, truncate(1000) writes it all and then cuts at 1000.
  flush();
  settle_journal();
  while (int err = disk::ftruncate(fd_, size))
    handle_error(Error{"write", shown_, std::strerror(err), true, false});
  disk_size_ = size;
}

void File::sync() {
  if (txn_) return;  // the commit syncs every file it wrote
  flush();
  if (!writable_) return;
  while (int err = disk::fsync(fd_)) handle_error(Error{"write", shown_, std::strerror(err), true, false});
}

void File::discard() noexcept {
  // Cleared so that the destructor's flush finds nothing to write through the closed descriptor.
  pending_.clear();
  ::unlink(path_.c_str());
  close_fd();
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
  const int held = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  // No file in the way means nothing to lock. Otherwise the lock is kept until the rename is done,
  // so no other copy can lock the old file in between.
  if (held >= 0) {
    int r = 0;
    while ((r = ::flock(held, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // Other lock errors, such as a file system without locks, do not stop the replacement.
    const bool busy = r != 0 && errno == EWOULDBLOCK;
    if (busy) {
      ::close(held);
      discard();
      fail(Error{"create", shown_, "the file is in use by another copy of Laneroll"});
    }
  }
  for (;;) {
    const int err = disk::rename(path_, host_path);
    if (!err) break;
    try {
      handle_error(Error{"write", shown_, std::strerror(err), true, false});
    } catch (...) {
      if (held >= 0) ::close(held);
      discard();
      throw;
    }
  }
  if (held >= 0) ::close(held);
  // Set before the directory sync: the rename stands even if that sync is given up, and fd_ still
  // refers to the same file under its new name.
  path_ = host_path;
  while (int err = disk::sync_directory(parent_directory(path_)))
    handle_error(Error{"write", shown_, std::strerror(err), true, false});
}

}  // namespace lr
