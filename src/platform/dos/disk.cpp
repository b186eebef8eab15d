/*
 * Wraps the system calls that read, write, name and sync files so that they return 0 or an errno,
 * and lets a test make the disk-changing ones fail or end the process at a chosen operation. Such
 * a call first passes fault_point(), which counts it in one process-wide FaultPlan, then does its
 * work and, while a power cut is being followed, tells power_cut what changed. rename() and
 * remove() also ask the table store's guard beforehand; the variants ending in _outside do not.
 */
#include "platform/dos/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2, renamex_np
#include <cstring>

#include "platform/core/run_state.h"
#include "platform/dos/power_cut.h"

namespace lr {

// Takes ownership of fd and closes the one held before, so passing the descriptor already held
// would leave a closed number behind.
void Fd::reset(int fd) noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool host_file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// "data/a.dbf" gives "data", "/a.dbf" gives "/", and "a.dbf" gives "", which sync_directory()
// takes as the current directory.
std::string parent_directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

struct FaultPlan {
  uint64_t count = 0;
  uint64_t syncs = 0;
  uint64_t nth = 0;  // 0: nothing armed
  WriteFaults::Action action = WriteFaults::Action::Fail;
  bool recording = false;
  std::vector<WriteFaults::Done> done;
  disk::NameChangeGuard guard = nullptr;  // set by the table store, kept by reset()
};

FaultPlan& faults() {
  static FaultPlan p;
  return p;
}

void reset_faults() {
  const disk::NameChangeGuard guard = faults().guard;
  faults() = FaultPlan{};
  faults().guard = guard;
  power_cut::stop();
}

const RunStateEntry kRunState{"disk faults armed by a test (WriteFaults)", reset_faults};

// Relies on Linux's /proc; where that is absent readlink fails and the recorded path is empty.
// readlink writes no terminating zero, so the string is built from the length.
std::string path_of_descriptor(int fd) {
  char buf[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Every disk-changing operation passes here first: 0, or the errno it is
// to fail with.
int fault_point(WriteFaults::Op op, const std::string* path = nullptr, int fd = -1) {
  FaultPlan& p = faults();
  ++p.count;
  if (p.recording) p.done.push_back({op, path ? *path : fd >= 0 ? path_of_descriptor(fd) : std::string()});
  // With nth = 3 the first two operations pass. Under Fail the third gets EIO and the fourth
  // passes again; under FailOnward the third and all later ones get ENOSPC, like a disk that stays
  // full. The operation was recorded above even if it fails here.
  if (p.nth == 0 || p.count < p.nth) return 0;
  switch (p.action) {
    case WriteFaults::Action::Exit: ::_exit(WriteFaults::kExitStatus);
    case WriteFaults::Action::PowerCut: power_cut::cut(WriteFaults::kExitStatus);
    case WriteFaults::Action::FailOnward: return ENOSPC;
    case WriteFaults::Action::Fail:
      if (p.count == p.nth) return EIO;
      return 0;
  }
  return 0;
}

// A rename or erasure may undo what the table store's journal relies on.
int guard_names() { return faults().guard ? faults().guard() : 0; }

}  // namespace

void WriteFaults::reset() { reset_faults(); }

void WriteFaults::arm(uint64_t nth, Action action) { arm(nth, action, Survival{}); }

// The count is not restarted here, so nth is measured from the last reset: after 5 operations,
// arm(7, ...) strikes the second one from now. A power cut has to be followed from this moment,
// because it depends on the operations that come before the cut.
void WriteFaults::arm(uint64_t nth, Action action, Survival survival) {
  faults().nth = nth;
  faults().action = action;
  if (action == Action::PowerCut) power_cut::follow(survival);
}

// The count, the recording and the guard stay as they are; only the armed fault and the following
// of a power cut end.
void WriteFaults::disarm() {
  faults().nth = 0;
  power_cut::stop();
}

uint64_t WriteFaults::count() { return faults().count; }
uint64_t WriteFaults::syncs() { return faults().syncs; }
void WriteFaults::record() { faults().recording = true; }
const std::vector<WriteFaults::Done>& WriteFaults::recorded() { return faults().done; }

void WriteFaults::cut_power_now() {
  if (faults().nth == 0 || faults().action != Action::PowerCut || !power_cut::following()) return;
  power_cut::keep_nothing();
  power_cut::cut(0);
}

int WriteFaults::hit() {
  FaultPlan& p = faults();
  // In the two modes that would end the process, the nth operation returns EIO to the caller
  // instead, and it is counted but not recorded. The other modes go through fault_point() as an
  // ordinary write.
  if (p.action == Action::Exit || p.action == Action::PowerCut) {
    ++p.count;
    return p.nth != 0 && p.count == p.nth ? EIO : 0;
  }
  return fault_point(Op::Write);
}

namespace disk {

void set_name_change_guard(NameChangeGuard guard) { faults().guard = guard; }

// Retry is the only answer the error allows, so coming back from here means the caller is to try
// the operation again; otherwise handle_error() throws Failure.
void report(const std::string& operation, const std::string& shown, int err) {
  handle_error(Error{operation, shown, std::strerror(err), true, false});  // returns on Retry
}

int create(const std::string& path, Fd& out) {
  out.reset();
  if (int err = fault_point(WriteFaults::Op::Create, &path)) return err;
  if (power_cut::following()) power_cut::before_names(path);
  // O_EXCL makes an existing file fail with EEXIST, which open() relies on to notice that another
  // process was faster. out was emptied above, so this reset closes nothing and errno is still the
  // one from ::open.
  out.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!out.open()) return errno;
  if (power_cut::following()) power_cut::created(path);
  return 0;
}

int open(const std::string& path, int flags, Fd& out) {
  out.reset();
  // A write-only request is opened for reading too, so the file's permissions must allow both.
  if ((flags & O_ACCMODE) == O_WRONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;
  // Creating and truncating are kept out of the plain open so that they go through create() and
  // ftruncate() below, where they are counted and can be made to fail.
  const int plain = (flags & ~(O_CREAT | O_TRUNC | O_EXCL)) | O_CLOEXEC;
  for (;;) {
    out.reset(::open(path.c_str(), plain));
    if (out.open()) break;
    if (errno == EINTR) continue;
    if (errno != ENOENT || (flags & O_CREAT) == 0) return errno;
    const int err = create(path, out);
    if (err != EEXIST) return err;  // made (0), or failed; else made by another meanwhile
  }
  // This is the function of this namespace, which returns an errno, not the system call with its
  // -1. A file just made by create() has returned already and is not truncated.
  if ((flags & O_TRUNC) != 0)
    if (int err = ftruncate(out.get(), 0)) {
      out.reset();
      return err;
    }
  return 0;
}

// Reaching the end of the file is no error, so the caller must compare *got with n: asking for 512
// bytes at offset 1000 of a 1200-byte file returns 0 with *got = 200. On an error *got tells how
// many bytes arrived before it.
int pread_all(int fd, void* buf, size_t n, uint64_t offset, size_t* got) {
  char* out = static_cast<char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      *got = done;
      return errno;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  *got = done;
  return 0;
}

int pwrite_all(int fd, const void* buf, size_t n, uint64_t offset) {
  // The whole call counts as one operation, however many pwrite calls it takes. An error from the
  // loop below can leave the first part of the data written.
  if (int err = fault_point(WriteFaults::Op::Write, nullptr, fd)) return err;
  // Announced before the first byte goes out, while the file still holds its old contents.
  if (power_cut::following()) power_cut::write(fd, offset, buf, n);
  const char* p = static_cast<const char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(r);
  }
  return 0;
}

int ftruncate(int fd, uint64_t size) {
  if (int err = fault_point(WriteFaults::Op::Truncate, nullptr, fd)) return err;
  if (power_cut::following()) power_cut::truncate(fd, size);
  while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

namespace {

int sync_descriptor(int fd, WriteFaults::Op op, const std::string* path, bool data_only) {
  if (int err = fault_point(op, path, fd)) return err;
  // Counts the syncs attempted; one stopped by the fault point above is not among them.
  ++faults().syncs;
  int result = 0;
#if defined(__APPLE__) && defined(F_FULLFSYNC)
  (void)data_only;
  // On macOS a plain fsync may leave data in the drive's own cache, and F_FULLFSYNC asks the drive
  // to flush it. Where that is refused, the loop below falls back to fsync.
  if (::fcntl(fd, F_FULLFSYNC) != 0)
#endif
    for (;;) {
#if !defined(__APPLE__) && defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
      // fdatasync may skip metadata such as the modification time, but still writes what is needed
      // to read the data back, a changed file size included.
      const int r = data_only ? ::fdatasync(fd) : ::fsync(fd);
#else
      (void)data_only;
      const int r = ::fsync(fd);
#endif
      if (r == 0) break;
      if (errno == EINTR) continue;
      // Some file systems cannot sync a read-only descriptor or a directory.
      if (errno != EINVAL) result = errno;
      break;
    }
  // A failed sync is not passed on, so its data does not count as having reached the disk. For
  // SyncDirectory the path must not be null.
  if (result == 0 && power_cut::following()) {
    if (op == WriteFaults::Op::SyncDirectory)
      power_cut::directory_synced(*path);
    else
      power_cut::synced(fd);
  }
  return result;
}

}  // namespace

int fsync(int fd) { return sync_descriptor(fd, WriteFaults::Op::Sync, nullptr, false); }

int fdatasync(int fd) { return sync_descriptor(fd, WriteFaults::Op::Sync, nullptr, true); }

// A sync applies to the file, not to the descriptor, so a fresh read-only one also flushes what
// was written through others.
int sync_file(const std::string& path) {
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.open()) return errno;
  return fsync(fd.get());
}

int rename(const std::string& from, const std::string& to) {
  // The guard comes before the fault point, so a rename it refuses is neither counted nor
  // recorded.
  if (int err = guard_names()) return err;
  return rename_outside(from, to);
}

int remove(const std::string& path) {
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link whose target is gone can still be removed.
  // A name that is not there is a success, without asking the guard or counting an operation.
  if (::lstat(path.c_str(), &st) != 0) return 0;
  if (int err = guard_names()) return err;
  if (int err = fault_point(WriteFaults::Op::Erase, &path)) return err;
  if (power_cut::following()) power_cut::before_names(path);
  if (::unlink(path.c_str()) != 0) return errno == ENOENT ? 0 : errno;
  if (power_cut::following()) power_cut::removed(path);
  return 0;
}

// Unlike a rename, this fails with EEXIST when the new name is taken.
int link(const std::string& from, const std::string& to) {
  if (int err = fault_point(WriteFaults::Op::Link, &to)) return err;
  if (power_cut::following()) {
    power_cut::before_names(from);
    power_cut::before_names(to);
  }
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (power_cut::following()) power_cut::linked(from, to);
  return 0;
}

// Syncing a file does not make its name durable; after a create, rename or erasure, the directory
// holding the name needs its own sync.
int sync_directory(const std::string& dir) {
  const std::string shown = dir.empty() ? std::string(".") : dir;
  const Fd fd(::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.open()) return 0;  // not every system lets a directory be opened; the rename still stands
  return sync_descriptor(fd.get(), WriteFaults::Op::SyncDirectory, &shown, false);
}

int rename_outside(const std::string& from, const std::string& to) {
  if (int err = fault_point(WriteFaults::Op::Rename, &to)) return err;
  // Both names are announced first, because afterwards from is gone and whatever to named has been
  // replaced.
  if (power_cut::following()) {
    power_cut::before_names(from);
    power_cut::before_names(to);
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  if (power_cut::following()) power_cut::renamed(from, to);
  return 0;
}

// Swaps two existing names in one step, so neither is missing at any moment. Where the system
// offers no such call the result is ENOTSUP, and the caller needs another way.
int exchange(const std::string& a, const std::string& b) {
  if (int err = fault_point(WriteFaults::Op::Rename, &b)) return err;
  if (power_cut::following()) {
    power_cut::before_names(a);
    power_cut::before_names(b);
  }
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) return errno;
#elif defined(__APPLE__) && defined(RENAME_SWAP)
  if (::renamex_np(a.c_str(), b.c_str(), RENAME_SWAP) != 0) return errno;
#else
  (void)a;
  return ENOTSUP;
#endif
  if (power_cut::following()) power_cut::exchanged(a, b);
  return 0;
}

int make_directory(const std::string& path) {
  if (int err = fault_point(WriteFaults::Op::Create, &path)) return err;
  if (power_cut::following()) power_cut::before_names(path);
  if (::mkdir(path.c_str(), 0777) != 0) return errno;
  if (power_cut::following()) power_cut::made_directory(path);
  return 0;
}

// For "a/b/c" with only "a" present, the inner call makes "a/b" and syncs "a", then this one makes
// "a/b/c" and syncs "a/b". The recursion stops at an existing or empty path, and at "/", which is
// its own parent. EEXIST is accepted, as another process may have made the directory meanwhile.
int make_directories(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) == 0) return 0;
  const std::string parent = parent_directory(path);
  if (parent != path)
    if (int err = make_directories(parent)) return err;
  if (int err = make_directory(path); err != 0 && err != EEXIST) return err;
  return sync_directory(parent);
}

int remove_outside(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  if (int err = fault_point(WriteFaults::Op::Erase, &path)) return err;
  if (power_cut::following()) power_cut::before_names(path);
  // The type comes from lstat, so a link to a directory is unlinked and its target left alone.
  // rmdir takes only an empty directory.
  const int r = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  if (r != 0) return errno == ENOENT ? 0 : errno;
  if (power_cut::following()) power_cut::removed(path);
  return 0;
}

int sync_file_system(const std::string& path) {
#if defined(__linux__)
  if (int err = fault_point(WriteFaults::Op::Sync, &path)) return err;
  // path must be a directory; syncfs then flushes the entire file system it lies on, not just that
  // directory.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.open()) return errno;
  ++faults().syncs;
  if (::syncfs(fd.get()) != 0) return errno;
  struct stat st {};
  if (power_cut::following() && ::fstat(fd.get(), &st) == 0) power_cut::synced_file_system(st.st_dev);
  return 0;
#else
  (void)path;
  return ENOTSUP;
#endif
}

// After an error *reading tells which side failed: true for opening or reading from, false for the
// copy. Only the contents are synced, so a newly made name still needs sync_directory().
int copy_file(const std::string& from, const std::string& to, bool* reading) {
  *reading = true;
  const Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.open()) return errno;
  *reading = false;
  Fd out;
  int err = open(to, O_RDWR | O_CREAT | O_TRUNC, out);
  std::vector<char> buf(1 << 20);
  // An error from open() skips the loop. A file of 2.5 MiB normally takes three rounds of the 1
  // MiB buffer, each write counting as an operation of its own.
  for (uint64_t at = 0; !err;) {
    const ssize_t n = ::read(in.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      *reading = true;
      break;
    }
    if (n == 0) break;
    err = pwrite_all(out.get(), buf.data(), static_cast<size_t>(n), at);
    at += static_cast<uint64_t>(n);
  }
  if (!err) err = fsync(out.get());
  out.reset();
  // The incomplete copy is closed and then erased; the result of the erasure is dropped so that
  // the caller gets the error that stopped the copy.
  if (err) remove(to);
  return err;
}

}  // namespace disk
}  // namespace lr
