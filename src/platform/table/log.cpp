#include "platform/table/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/run_state.h"
#include "platform/table/held_files.h"
#include "platform/table/journal.h"
#include "platform/table/journal_wire.h"

namespace lr::journal {
namespace {

void reset_log() { log() = Log{}; }

const RunStateEntry kRunState{"the journal's log (journal::log)", reset_log};

// Renames and erasures anywhere (disk.h) checkpoint the log first.
const bool kGuarded = (disk::set_name_change_guard([] { return log().checkpoint(); }), true);

// Voids the record of `length` bytes at `offset`: its header, and its
// trailer where the file holds it. The next record goes to the same place
// under the same number, and a power cut part-way through writing it may
// keep only its first sector; were this record's trailer still there
// behind it, two steps that begin alike would read as this one, whole
// again. 0 or an errno.
int void_record(int fd, uint64_t offset, uint64_t length) {
  const std::string v = void_header();
  int err = disk::pwrite_all(fd, v.data(), v.size(), offset);
  struct stat st {};
  if (!err && length >= v.size() + kTrailerLength && ::fstat(fd, &st) == 0 &&
      static_cast<uint64_t>(st.st_size) >= offset + length) {
    const std::string zeros(kTrailerLength, '\0');
    err = disk::pwrite_all(fd, zeros.data(), zeros.size(), offset + length - zeros.size());
  }
  if (const int synced = disk::fdatasync(fd); !err) err = synced;
  return err;
}

// The log grows in whole steps of zeros, written (not a hole, not merely
// allocated): a record then overwrites blocks the file already has, and its
// sync carries no change of the file's size or blocks, only its bytes. On a
// disk without room for the step it grows by what the record needs, and a
// growth that fails gives back what it took. 0 or an errno.
int grow(int fd, uint64_t end) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (end <= size) return 0;
  uint64_t free = UINT64_MAX;
  if (struct statvfs vs {}; ::fstatvfs(fd, &vs) == 0) free = uint64_t{vs.f_bavail} * vs.f_frsize;
  for (uint64_t to = log_growth_end(size, end, free);; to = end) {
    const std::string zeros(static_cast<size_t>(to - size), '\0');
    const int err = disk::pwrite_all(fd, zeros.data(), zeros.size(), size);
    if (!err) return 0;
    disk::ftruncate(fd, size);
    // A failing disk is told; one that is only full may still hold the record.
    if (to == end || (err != ENOSPC && err != EDQUOT && err != EFBIG)) return err;
  }
}

}  // namespace

Log& log() {
  static Log l;
  return l;
}

uint64_t log_growth_end(uint64_t size, uint64_t end, uint64_t free) {
  if (end <= size) return size;
  const uint64_t step = (end + kLogGrowth - 1) / kLogGrowth * kLogGrowth;
  return step - size <= free && free - (step - size) >= kLogGrowth ? step : end;
}

int void_log_at(const std::string& path) {
  Fd fd;
  if (int err = disk::open(path, O_RDWR, fd)) return err;
  return void_record(fd.get(), 0, 0);
}

// Syncs every file the records wrote (and the names of the ones they made):
// the checkpoint's first half. 0 or an errno.
int Log::sync_written() {
  std::vector<std::string> made_in;
  for (const WrittenFile& w : written_) {
    const int err = disk::sync_file(w.path);
    if (err == ENOENT) continue;  // erased since (its erasure checkpointed first)
    if (err) return err;
    if (w.made) made_in.push_back(parent_directory(w.path));
  }
  if (int err = wire::sync_directories(std::move(made_in), nullptr)) return err;
  written_.clear();
  return 0;
}

// Opens the log for a commit, making it the first time. Its name must be on
// disk before a table relies on it, so the directory is synced right after
// it is made, and once per run for a log an earlier run made (that run may
// have stopped before its sync). A log found shorter than this run left it
// was erased or cut by hand: its records are gone, so the files they wrote
// are synced now and the log starts again.
int Log::open(const std::string& path, Fd& fd) {
  bool made = false;
  if (int err = disk::open(path, O_RDWR, fd)) {
    if (err != ENOENT) return err;
    if ((err = disk::create(path, fd))) return err;
    made = true;
    HeldFiles::hold(path);  // the run holds its league's journal as it holds the tables
  }
  if (made || durable_ != dir_) {
    if (int err = disk::sync_directory(dir_)) return err;
    durable_ = dir_;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (path_ == path && static_cast<uint64_t>(st.st_size) < end_) {
    if (int err = sync_written()) return err;
    end_ = 0;
  }
  return 0;
}

Log::Appended Log::append(const std::vector<Change>& changes) {
  if (stuck_)
    fail(Error{"write", kFileName, "an earlier step could not be undone; end the program and start it again"});
  const std::string path = journal_path(dir_);
  // The log of another directory, or one grown long, is checkpointed first.
  if (end_ > 0 && (path_ != path || end_ >= kCheckpointBytes))
    disk::retry("write", kFileName, [&] { return checkpoint(); });
  Appended out;
  disk::retry("write", kFileName, [&] {
    int err = out.fd.open() ? 0 : open(path, out.fd);
    if (err) return err;
    if (end_ == 0) {
      generation_ = new_salt();
      next_number_ = 0;
    }
    const std::string record = encode_record(changes, generation_, next_number_);
    err = grow(out.fd.get(), end_ + record.size());
    if (!err) err = disk::pwrite_all(out.fd.get(), record.data(), record.size(), end_);
    if (!err) err = disk::fdatasync(out.fd.get());
    if (err) {
      // What reached the file must not be taken for a commit.
      void_record(out.fd.get(), end_, record.size());
      return err;
    }
    out.at = end_;
    path_ = path;
    end_ += record.size();
    ++next_number_;
    return 0;
  });
  return out;
}

void Log::wrote(const std::vector<WrittenFile>& files) {
  for (const WrittenFile& f : files) {
    const bool known = std::any_of(written_.begin(), written_.end(),
                                   [&](const WrittenFile& w) { return w.dev == f.dev && w.ino == f.ino; });
    if (!known) written_.push_back(f);
  }
}

int Log::void_appended(const Appended& record) {
  if (int err = void_record(record.fd.get(), record.at, end_ - record.at)) return err;
  end_ = record.at;
  --next_number_;
  return 0;
}

void Log::keep_for_next_start(const std::vector<WrittenFile>& files) {
  stuck_ = true;
  wrote(files);
}

int Log::checkpoint() {
  if (writing_ || end_ == 0) return 0;
  // A step whose files could not be put back stays in the log for the next
  // start to finish: nothing may void it, nor change its files meanwhile.
  if (stuck_) return EIO;
  if (int err = sync_written()) return err;
  // A log erased by hand since leaves nothing to void.
  if (int err = void_log_at(path_); err && err != ENOENT) return err;
  end_ = 0;
  return 0;
}

int Log::checkpoint_for(int fd) {
  if (end_ == 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return checkpoint();
  for (const WrittenFile& w : written_)
    if (w.dev == st.st_dev && w.ino == st.st_ino) return checkpoint();
  return 0;
}

void Log::recovered(const std::string& host_dir, bool journal_there) {
  if (journal_there && host_dir == dir_) durable_ = host_dir;
  if (path_ != journal_path(host_dir)) return;
  end_ = 0;
  written_.clear();
  stuck_ = false;
}

}  // namespace lr::journal

namespace lr {

void set_journal_directory(const std::string& host_dir) { journal::log().set_directory(host_dir); }
const std::string& journal_directory() { return journal::log().directory(); }

std::string journal_path(const std::string& host_dir) {
  return (host_dir.empty() ? std::string(".") : host_dir) + "/" + journal::kFileName;
}

void settle_journal() {
  disk::retry("write", journal::kFileName, [] { return journal::log().checkpoint(); });
}

}  // namespace lr
