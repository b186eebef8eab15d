#pragma once
// The one way the program changes files on disk. Every write, cut, sync,
// creation, rename, link and erasure of a table, memo, index, journal,
// swap plan, backup, published site or report file goes through `disk`
// below, which counts it for the test hook WriteFaults: a failing disk, a
// process that ends, a power cut. The functions return 0 or an errno value and report nothing;
// `retry` hands a failure to the error handler until the operation
// succeeds or the user gives up. The table store's File
// (platform/table/file.h) writes through them too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/error.h"

namespace lr {

// A file descriptor that closes itself.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) reset(std::exchange(o.fd_, -1));
    return *this;
  }

  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // Closes the one held and holds `fd`.
  void reset(int fd = -1) noexcept;
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Whether anything exists at a host path.
bool host_file_exists(const std::string& path);

// The directory part of a host path ("" for a bare name).
std::string parent_directory(const std::string& path);

// Test hook: counts the operations that change files and makes the Nth one
// fail (as a full or failing disk would), end the process at once (as a
// crash would, before the operation: the process keeps what it wrote), or
// cut the power (every file goes back to what its last sync put on disk,
// give or take what the disk kept of the writes since; see PowerCut).
class WriteFaults {
 public:
  enum class Action {
    Fail,        // the Nth operation fails with an I/O error, later ones succeed
    FailOnward,  // the Nth and every later one fail: no space left on the device
    Exit,        // the process ends (_exit(kExitStatus)) instead of the Nth
    // The power goes at the Nth operation, and the process ends with
    // kExitStatus. From arm() on, every file and directory an operation
    // touches is followed: the bytes its last sync put on disk (what it
    // held at arm() for one not synced since) and the writes and cuts
    // since, the names its last directory sync put on disk and the
    // creations (of files and directories), renames, links and erasures
    // since. At the cut each such file is put back to its synced bytes plus
    // what `Survival` keeps of the writes since, and each such directory to
    // its synced names plus what it keeps of the changes since: a directory
    // made whose name is not kept goes with everything in it. Needs
    // /proc/self/fd to name a descriptor's file.
    PowerCut,
  };
  static constexpr int kExitStatus = 86;

  // What a power cut keeps of what was not synced.
  struct Survival {
    enum class Writes {
      Drop,       // none of the writes and cuts since the file's last sync
      Keep,       // all of them
      Prefix,     // the first half of them, in order
      OneSector,  // of each write one sector (its first 512-byte one), every cut
      // Each 512-byte sector of each write, and each cut, kept or lost on
      // its own, as `pattern` draws them: one file's writes kept while
      // another's are lost, a later sector kept while an earlier one is lost.
      Scattered,
    };
    enum class Names {
      Undo,    // none of the changes since the directory's last sync
      Keep,    // all of them
      Prefix,  // the first half of them, in order
      Suffix,  // the second half of them: an earlier one undone, a later one kept
    };
    Writes writes = Writes::Drop;
    Names names = Names::Undo;
    uint64_t pattern = 0;  // of Scattered: another pattern, other sectors
  };

  // Counts from 0 again, nothing armed, nothing followed.
  static void reset();
  // The nth operation from the last reset (1-based). The files are followed
  // for a power cut from the first PowerCut armed until reset() or disarm(),
  // whatever is armed meanwhile (a failure first, the power cut later).
  static void arm(uint64_t nth, Action action);
  static void arm(uint64_t nth, Action action, Survival survival);
  static void disarm();
  static uint64_t count();
  // Of those, the syncs (of files and directories).
  static uint64_t syncs();
  // With PowerCut armed and not yet reached (the step finished first): the
  // power goes now, keeping nothing that was not synced, and the process
  // ends with status 0. Otherwise nothing.
  static void cut_power_now();

  // The operations in order, with the file each was on, for tests that
  // check what reaches the disk before what: kept from record() until the
  // next reset(). The path of an operation on a descriptor is looked up
  // through /proc/self/fd, so it is empty where there is none.
  enum class Op { Write, Truncate, Sync, Rename, Erase, SyncDirectory, Create, Link };
  struct Done {
    Op op;
    std::string path;
  };
  static void record();
  static const std::vector<Done>& recorded();
  // Counts one operation of a storage that is not a host file (memory):
  // 0, or the errno it is to fail with. An Exit or PowerCut fault fails it
  // too (nothing of memory outlives the process).
  static int hit();
};

// The disk operations, each counted (and perhaps failed) by WriteFaults.
// They return 0 or an errno value; nothing here reports.
namespace disk {

// open(2) with `flags` (write-only is opened read and write). O_CREAT that
// makes the file counts as its creation, O_TRUNC of one that is there as a
// cut to 0. A file made so has its name on disk only once its directory is
// synced.
int open(const std::string& path, int flags, Fd& out);
// Makes a new empty file, opened for reading and writing; EEXIST when there
// is one already.
int create(const std::string& path, Fd& out);

// Reads up to n bytes at `offset` into buf; *got is how many there were.
// Not counted: reading changes nothing.
int pread_all(int fd, void* buf, size_t n, uint64_t offset, size_t* got);

int pwrite_all(int fd, const void* buf, size_t n, uint64_t offset);
int ftruncate(int fd, uint64_t size);
int fsync(int fd);
// As fsync, but the file's times may wait: its bytes and its length are on
// the disk when it returns (fdatasync where there is one).
int fdatasync(int fd);
// fsync of the file at a host path (opened and closed for it).
int sync_file(const std::string& path);

// Renames and erasures first let the guard (below) settle what relies on
// the file staying as it is.
int rename(const std::string& from, const std::string& to);
int remove(const std::string& path);  // ENOENT is not an error
// A second name for the file at `from`.
int link(const std::string& from, const std::string& to);
// Makes the creations, renames, links and erasures in `dir` ("" is the
// working directory) survive a power cut; a directory that cannot be opened
// is left be.
int sync_directory(const std::string& dir);

// For files that are no part of a league (a published web site, a PDF of
// reports): the guard is not asked, as no journal names them.
int rename_outside(const std::string& from, const std::string& to);
// Swaps the names of two entries (directories) in one step, where the
// system can; ENOTSUP, EINVAL or ENOSYS where it cannot.
int exchange(const std::string& a, const std::string& b);
// EEXIST when there is one. Its name is on the disk once its parent is
// synced (before that a power cut may take it away with all it holds), so
// a writer that relies on it syncs the parent first (a FileSwap's plan
// does).
int make_directory(const std::string& path);
// Makes the directory and each missing one above it, each name synced
// into its parent before the next is made inside it.
int make_directories(const std::string& path);
// An erasure of a file, or of an empty directory.
int remove_outside(const std::string& path);
// Everything written to the file system that holds `path` is on the disk
// (syncfs: one flush for many files); ENOTSUP where the system has no such
// call, and each file is then synced on its own.
int sync_file_system(const std::string& path);

// Writes every byte of the file at `from` into a new file at `to` (made, or
// emptied) and syncs it; its name still waits for a directory sync. On
// failure *reading says whether reading `from` failed, and `to` is erased.
int copy_file(const std::string& from, const std::string& to, bool* reading);

// Called before every rename and erasure; 0 or the errno that stops it. The
// table store sets its journal's checkpoint here: a commit's log must not
// be written again over a file that a rename or erasure has replaced.
using NameChangeGuard = int (*)();
void set_name_change_guard(NameChangeGuard guard);

// Hands the error of a failed operation on the file the user knows as
// `shown` to the error handler (Retry allowed); returns only on Retry.
void report(const std::string& operation, const std::string& shown, int err);

// Runs `op` (returning 0 or an errno) until it succeeds or the error
// handler gives up (throws).
template <class Op>
void retry(const std::string& operation, const std::string& shown, Op&& op) {
  while (const int err = op()) report(operation, shown, err);
}

}  // namespace disk

}  // namespace lr
