#include "platform/table/transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/whole_file.h"
#include "platform/table/journal.h"
#include "platform/table/journal_wire.h"
#include "platform/table/redo_log.h"
#include "platform/table/step_observer.h"
#include "platform/table/transaction_files.h"

namespace lr {
namespace {

struct State {
  int depth = 0;
  bool doomed = false;
  bool tell_step = false;  // a commit changed files: the step observer hears of it at the outermost scope's end  // an inner scope left without commit: everything was rolled back
  std::vector<std::unique_ptr<txn::Overlay>> files;
  std::vector<TxnParticipant*> participants;
  std::string dir;
  // A commit failed and its files could not be put back: its record must
  // stay for the next start, so no later commit may add to the log.
  bool journal_stuck = false;
  // The directory whose journal this run has seen made durable (its
  // directory synced after it was made, or at start-up).
  std::optional<std::string> durable;
  // The log: its host path ("" before the first commit), where its next
  // record goes (0: the log is empty), its generation and the next record's
  // number.
  std::string log;
  uint64_t log_end = 0;
  uint64_t generation = 0;
  uint64_t next_number = 0;
  // The files the log's commits wrote, whose bytes may be on disk only in
  // the log until the next checkpoint.
  struct Written {
    std::string path;  // absolute
    dev_t dev;
    ino_t ino;
    bool made;  // by a commit of the log: its name is synced at the checkpoint
  };
  std::vector<Written> written;
  bool committing = false;  // between a record's sync and its files' writes
};

State& state() {
  static State s;
  return s;
}

void flush_participants() {
  // Copy: flushing may open or close nothing, but keep the walk safe anyway.
  const std::vector<TxnParticipant*> ps = state().participants;
  for (int level = 1; level >= 0; --level)
    for (TxnParticipant* p : ps)
      if (p->level() == level) p->flush_pending();
}

// Ends the transaction's hold on every file.
void release_files(bool committed) {
  State& s = state();
  for (auto& o : s.files) o->release(committed);
  s.files.clear();
}

void reload_participants() {
  const std::vector<TxnParticipant*> ps = state().participants;
  for (int level = 0; level <= 1; ++level)
    for (TxnParticipant* p : ps) {
      if (p->level() != level) continue;
      try {
        p->rolled_back();
      } catch (...) {
        // A file that can no longer be read says so at its next use.
      }
    }
}

// Drops the changes in memory; the files on disk were never touched.
void roll_back_in_memory() {
  release_files(false);
  reload_participants();
}

void report(const std::string& op, const std::string& file, int err) { disk::report(op, file, err); }

std::string shown_journal() { return journal::kFileName; }

// Syncs every file the log's commits wrote (and the names of the ones they
// made): the checkpoint's first half. 0 or an errno.
int sync_written() {
  State& s = state();
  std::vector<std::string> made_in;
  for (const State::Written& w : s.written) {
    const int err = disk::sync_file(w.path);
    if (err == ENOENT) continue;  // erased since (its erasure checkpointed first)
    if (err) return err;
    if (w.made) made_in.push_back(parent_directory(w.path));
  }
  if (int err = journal::wire::sync_directories(std::move(made_in), nullptr)) return err;
  s.written.clear();
  return 0;
}

// Opens the journal for a commit, making it the first time. Its name must
// be on disk before a table relies on it, so the directory is synced right
// after it is made, and once per run for a journal an earlier run made
// (that run may have stopped before its sync). A log found shorter than
// this run left it was erased or cut by hand: its records are gone, so the
// files they wrote are synced now and the log starts again.
int open_journal(const std::string& path, Fd& fd) {
  State& s = state();
  bool made = false;
  if (int err = disk::open(path, O_RDWR, fd)) {
    if (err != ENOENT) return err;
    if ((err = disk::create(path, fd))) return err;
    made = true;
  }
  if (made || s.durable != s.dir) {
    if (int err = disk::sync_directory(s.dir)) return err;
    s.durable = s.dir;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (s.log == path && static_cast<uint64_t>(st.st_size) < s.log_end) {
    if (int err = sync_written()) return err;
    s.log_end = 0;
  }
  return 0;
}

// Voids the record of `length` bytes at `offset`: its header, and its
// trailer where the file holds it. The next record goes to the same place
// under the same number, and a power cut part-way through writing it may
// keep only its first sector; were this record's trailer still there
// behind it, two steps that begin alike would read as this one, whole
// again. 0 or an errno.
int void_record(int fd, uint64_t offset, uint64_t length) {
  const std::string v = journal::void_header();
  int err = disk::pwrite_all(fd, v.data(), v.size(), offset);
  struct stat st {};
  if (!err && length >= v.size() + journal::kTrailerLength && ::fstat(fd, &st) == 0 &&
      static_cast<uint64_t>(st.st_size) >= offset + length) {
    const std::string zeros(journal::kTrailerLength, '\0');
    err = disk::pwrite_all(fd, zeros.data(), zeros.size(), offset + length - zeros.size());
  }
  if (const int synced = disk::fdatasync(fd); !err) err = synced;
  return err;
}

// Voids the log at `path` from its start: it is over. A checkpoint's next
// record starts a new generation, which no trailer left behind can join.
int void_journal_at(const std::string& path) {
  Fd fd;
  if (int err = disk::open(path, O_RDWR, fd)) return err;
  return void_record(fd.get(), 0, 0);
}

// The log grows in whole steps of zeros, written (not a hole, not merely
// allocated): a record then overwrites blocks the file already has, and its
// sync carries no change of the file's size or blocks, only its bytes.
using journal::kLogGrowth;

int grow_log(int fd, uint64_t end) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (end <= size) return 0;
  const uint64_t to = (end + kLogGrowth - 1) / kLogGrowth * kLogGrowth;
  const std::string zeros(static_cast<size_t>(to - size), '\0');
  return disk::pwrite_all(fd, zeros.data(), zeros.size(), size);
}

// Appends the commit's record to the log and syncs it; returns where it
// went. Errors: Retry, or the handler's exception; the tables are untouched
// either way.
uint64_t append_record(const std::string& path, const std::vector<journal::Change>& changes, Fd& fd) {
  State& s = state();
  for (;;) {
    int err = fd.get() >= 0 ? 0 : open_journal(path, fd);
    if (!err) {
      if (s.log_end == 0) {
        s.generation = journal::new_salt();
        s.next_number = 0;
      }
      const std::string record = journal::encode_record(changes, s.generation, s.next_number);
      err = grow_log(fd.get(), s.log_end + record.size());
      if (!err) err = disk::pwrite_all(fd.get(), record.data(), record.size(), s.log_end);
      if (!err) err = disk::fdatasync(fd.get());
      if (!err) {
        const uint64_t at = s.log_end;
        s.log = path;
        s.log_end += record.size();
        ++s.next_number;
        return at;
      }
      // What reached the file must not be taken for a commit.
      void_record(fd.get(), s.log_end, record.size());
    }
    report("write", shown_journal(), err);
  }
}

// After a failure half-way through writing the files: the files back as
// they were before the step (synced), the step's record voided, so the
// next start does not write it again. False when that failed too (the
// record then stays, and the next start finishes the step).
bool undo_step(const std::vector<journal::Entry>& entries, uint64_t record_at, int fd) {
  State& s = state();
  std::string failed;
  if (journal::restore(entries, s.dir, &failed) != 0) return false;
  if (void_record(fd, record_at, s.log_end - record_at) != 0) return false;
  s.log_end = record_at;
  --s.next_number;
  return true;
}

void refuse_if_stuck() {
  if (state().journal_stuck)
    fail(Error{"write", shown_journal(),
               "an earlier step could not be undone; end the program and start it again"});
}

// The files of a commit in the log join those the next checkpoint syncs.
template <class Overlays>
void remember_written(const Overlays& files) {
  State& s = state();
  for (const txn::Overlay* o : files) {
    const std::pair<dev_t, ino_t> id = o->identity();
    const bool known = std::any_of(s.written.begin(), s.written.end(),
                                   [&](const State::Written& w) { return w.dev == id.first && w.ino == id.second; });
    if (!known) s.written.push_back({o->path(), id.first, id.second, !o->existed()});
  }
}

using journal::kCheckpointBytes;

// Whether a file changed.
bool commit_outermost() {
  State& s = state();
  flush_participants();
  std::vector<journal::Entry> undo;
  std::vector<journal::Change> changes;
  std::vector<txn::Overlay*> touched;
  for (auto& o : s.files) {
    if (!o->changed()) continue;
    const std::string name = o->journal_name(s.dir);
    journal::Entry e;
    for (;;) {
      const int err = o->entry(name, e);
      if (!err) break;
      report("read", o->shown(), err);
    }
    undo.push_back(std::move(e));
    changes.emplace_back();
    o->change(name, changes.back());
    touched.push_back(o.get());
  }
  if (touched.empty()) {
    release_files(true);
    return false;
  }
  refuse_if_stuck();
  const std::string jpath = journal_path(s.dir);
  // The log of another directory, or one grown long, is checkpointed first.
  if (s.log_end > 0 && (s.log != jpath || s.log_end >= kCheckpointBytes))
    while (int err = txn::settle()) report("write", shown_journal(), err);
  Fd jfd;
  const uint64_t record_at = append_record(jpath, changes, jfd);
  // Committed: the step is on disk in the log. The files follow, unsynced.
  s.committing = true;
  // A start writes again only files of the log's own directory: a file
  // elsewhere is on disk before the step counts as done.
  auto elsewhere = [&](size_t i) { return changes[i].path.find('/') != std::string::npos; };
  try {
    for (txn::Overlay* o : touched) {
      for (;;) {
        const int err = o->apply();
        if (!err) break;
        report("write", o->shown(), err);
      }
    }
    for (size_t i = 0; i < touched.size(); ++i) {
      if (!elsewhere(i)) continue;
      for (;;) {
        const int err = touched[i]->sync();
        if (!err) break;
        report("write", touched[i]->shown(), err);
      }
    }
  } catch (...) {
    // Still committing: erasing a file the step made must not checkpoint
    // the log while the step's record is in it.
    if (!undo_step(undo, record_at, jfd.get())) {
      // The record stays for the next start, which writes it over these
      // files: nothing else may change them meanwhile.
      s.journal_stuck = true;
      remember_written(touched);
    }
    s.committing = false;
    roll_back_in_memory();
    throw;
  }
  s.committing = false;
  std::vector<const txn::Overlay*> unsynced;
  for (size_t i = 0; i < touched.size(); ++i)
    if (!elsewhere(i)) unsynced.push_back(touched[i]);  // those elsewhere are synced already
  remember_written(unsynced);
  release_files(true);
  return true;
}

}  // namespace

// ------------------------------------------------------------ participants

TxnParticipant::TxnParticipant(int level) : level_(level) { state().participants.push_back(this); }

TxnParticipant::~TxnParticipant() {
  auto& ps = state().participants;
  ps.erase(std::find(ps.begin(), ps.end(), this));
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction() {
  State& s = state();
  if (s.depth == 0) s.doomed = false;
  ++s.depth;
}

Transaction::~Transaction() {
  State& s = state();
  if (!done_) {
    try {
      roll_back_in_memory();
    } catch (...) {
    }
    if (s.depth > 1) s.doomed = true;
  }
  if (--s.depth == 0) {
    s.doomed = false;
    if (std::exchange(s.tell_step, false)) step_done();
  }
}

void Transaction::commit() {
  if (done_) return;
  State& s = state();
  if (s.depth > 1 && !s.doomed) {
    done_ = true;  // the outermost scope commits
    return;
  }
  done_ = true;
  if (s.doomed) {
    roll_back_in_memory();
    fail(Error{"commit", shown_journal(), "a step inside this one was abandoned, so nothing was saved"});
  }
  bool changed = false;
  try {
    changed = commit_outermost();
  } catch (...) {
    if (!s.files.empty()) roll_back_in_memory();
    throw;
  }
  // Told once the outermost scope is closed too: the observer reads the
  // files as any other reader would, outside every transaction.
  if (changed) s.tell_step = true;
}

bool Transaction::active() { return state().depth > 0; }

void set_journal_directory(const std::string& host_dir) { state().dir = host_dir; }
const std::string& journal_directory() { return state().dir; }

std::string journal_path(const std::string& host_dir) {
  return (host_dir.empty() ? std::string(".") : host_dir) + "/" + journal::kFileName;
}

namespace {

// Whole files that were never renamed into place hold nothing the league
// needs: the old file is still where it was.
void remove_temporaries(const std::string& host_dir, Recovery& r) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(host_dir.empty() ? "." : host_dir, ec))
    if (is_temporary_name(e.path().filename().string())) found.push_back(e.path());
  for (const auto& p : found) {
    for (;;) {
      const int err = disk::remove(p.string());
      if (!err) break;
      report("erase", p.filename().string(), err);
    }
    r.removed.push_back(p.filename().string());
  }
  if (!found.empty()) disk::sync_directory(host_dir);
}

}  // namespace

bool journal_pending(const std::string& host_dir) {
  const auto bytes = read_whole_file(journal_path(host_dir));
  if (!bytes) return false;
  if (journal::is_log(*bytes)) {
    const auto commits = journal::read_log(*bytes);
    return !commits.empty() && journal::redo_changes_files(commits, host_dir, true);
  }
  return journal::decode(*bytes).has_value();
}

Recovery recover_journal(const std::string& host_dir) {
  Recovery r;
  State& s = state();
  const std::string jpath = journal_path(host_dir);
  if (const auto bytes = read_whole_file(jpath)) {
    bool act = false;
    if (journal::is_log(*bytes)) {
      const auto commits = journal::read_log(*bytes);
      act = r.redone = !commits.empty();
      r.torn = commits.empty();
      for (std::string failed; act;) {
        const int err = journal::redo(commits, host_dir, &failed, true);
        if (!err) break;
        report("write", failed, err);
      }
    } else if (const auto entries = journal::decode(*bytes)) {
      act = r.rolled_back = true;
      for (std::string failed;;) {
        const int err = journal::restore(*entries, host_dir, &failed, true);
        if (!err) break;
        report("restore", failed, err);
      }
    } else {
      const std::string v = journal::void_header();
      r.torn = !bytes->empty() && bytes->compare(0, v.size(), v) != 0;
    }
    if (act)
      while (int err = void_journal_at(jpath)) report("write", shown_journal(), err);
    // An earlier run may have made the journal and stopped before its
    // directory was synced: this run's commits rely on its name.
    for (;;) {
      const int err = disk::sync_directory(host_dir);
      if (!err) break;
      report("write", host_dir.empty() ? std::string(".") : host_dir, err);
    }
    if (host_dir == s.dir) s.durable = host_dir;
  }
  // This run's own log there, if any, is over now.
  if (s.log == jpath) {
    s.log_end = 0;
    s.written.clear();
  }
  remove_temporaries(host_dir, r);
  return r;
}

// ----------------------------------------------------------------- overlay

namespace txn {

Overlay* find(dev_t dev, ino_t ino) {
  for (auto& o : state().files)
    if (o->same_file(dev, ino)) return o.get();
  return nullptr;
}

Overlay& join(File& f) {
  state().files.push_back(std::make_unique<Overlay>(f));
  return *state().files.back();
}

bool active() { return state().depth > 0; }

int settle() {
  State& s = state();
  if (s.committing || s.log_end == 0) return 0;
  // A step whose files could not be put back stays in the log for the next
  // start to finish: nothing may void it, nor change its files meanwhile.
  if (s.journal_stuck) return EIO;
  if (int err = sync_written()) return err;
  // A log erased by hand since leaves nothing to void.
  if (int err = void_journal_at(s.log); err && err != ENOENT) return err;
  s.log_end = 0;
  return 0;
}

int settle_for(int fd) {
  const State& s = state();
  if (s.log_end == 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return settle();
  for (const State::Written& w : s.written)
    if (w.dev == st.st_dev && w.ino == st.st_ino) return settle();
  return 0;
}

}  // namespace txn

void settle_journal() {
  disk::retry("write", shown_journal(), [] { return txn::settle(); });
}

namespace {
// Renames and erasures anywhere (disk.h) checkpoint the log first.
const bool kGuarded = (disk::set_name_change_guard(&txn::settle), true);
}  // namespace
}  // namespace lr
