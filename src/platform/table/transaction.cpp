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

#include "platform/core/error.h"
#include "platform/table/file.h"
#include "platform/table/whole_file.h"
#include "platform/table/journal.h"
#include "platform/table/transaction_files.h"

namespace lr {
namespace {

struct State {
  int depth = 0;
  bool doomed = false;  // an inner scope left without commit: everything was rolled back
  std::vector<std::unique_ptr<txn::Overlay>> files;
  std::vector<TxnParticipant*> participants;
  std::string dir;
  // A commit failed and its files could not be put back: the journal must
  // stay for the next start, so no later commit may write over it.
  bool journal_stuck = false;
  // The directory whose journal this run has seen made durable (its
  // directory synced after it was made, or at start-up).
  std::optional<std::string> durable;
  // The journal of this run's last commit while its void may not be on
  // disk yet ("" when it is), and the files it names.
  std::string unsynced;
  std::vector<std::pair<dev_t, ino_t>> named;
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

void report(const std::string& op, const std::string& file, int err) {
  handle_error(Error{op, file, std::strerror(err), true, false});  // returns on Retry
}

std::string shown_journal() { return journal::kFileName; }

// A descriptor closed with its scope.
class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int* out() { return &fd_; }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Opens the journal for a commit, making it the first time. Its name must
// be on disk before a table relies on it, so the directory is synced right
// after it is made, and once per run for a journal an earlier run made
// (that run may have stopped before its sync).
int open_journal(const std::string& path, Descriptor& fd) {
  State& s = state();
  bool made = false;
  *fd.out() = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd.get() < 0) {
    if (errno != ENOENT) return errno;
    if (int err = disk::create(path, fd.out())) return err;
    made = true;
  }
  if (made || s.durable != s.dir) {
    if (int err = disk::sync_directory(s.dir)) return err;
    s.durable = s.dir;
  }
  return 0;
}

// Writes the void header over the journal's and syncs it: the journal is
// over. 0 or an errno.
int void_journal(int fd) {
  const std::string v = journal::void_header();
  if (int err = disk::pwrite_all(fd, v.data(), v.size(), 0)) return err;
  return disk::fdatasync(fd);
}

int void_journal_at(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = void_journal(fd);
  ::close(fd);
  return err;
}

// Writes the journal over the one before and syncs it. Errors: Retry, or
// the handler's exception; the tables are untouched either way.
void write_journal(const std::string& path, const std::string& bytes, Descriptor& fd) {
  State& s = state();
  for (;;) {
    int err = fd.get() >= 0 ? 0 : open_journal(path, fd);
    if (!err) err = disk::pwrite_all(fd.get(), bytes.data(), bytes.size(), 0);
    if (!err) err = disk::fdatasync(fd.get());
    if (!err) {
      // The journal before is gone from the disk; so is its unsynced void.
      if (s.unsynced == path) {
        s.unsynced.clear();
        s.named.clear();
      }
      return;
    }
    // What reached the file must not be taken for a step left half-way.
    if (fd.get() >= 0) void_journal(fd.get());
    report("write", shown_journal(), err);
  }
}

// After a failure half-way through the commit: the files back from the
// journal, the journal voided. False when that failed too (the journal then
// stays for the next start).
bool restore_from(const std::vector<journal::Entry>& entries, int fd) {
  std::string failed;
  if (journal::restore(entries, state().dir, &failed) != 0) return false;
  return void_journal(fd) == 0;
}

void refuse_if_stuck() {
  if (state().journal_stuck)
    fail(Error{"write", shown_journal(),
               "an earlier step could not be undone; end the program and start it again"});
}

void commit_outermost() {
  State& s = state();
  flush_participants();
  std::vector<journal::Entry> entries;
  std::vector<txn::Overlay*> touched;
  for (auto& o : s.files) {
    if (!o->changed()) continue;
    journal::Entry e;
    for (;;) {
      const int err = o->entry(s.dir, e);
      if (!err) break;
      report("read", o->shown(), err);
    }
    entries.push_back(std::move(e));
    touched.push_back(o.get());
  }
  if (entries.empty()) {
    release_files(true);
    return;
  }
  refuse_if_stuck();
  const std::string jpath = journal_path(s.dir);
  // An unsynced void in another directory is settled before this journal
  // takes its place as the one to watch.
  if (!s.unsynced.empty() && s.unsynced != jpath)
    while (int err = txn::settle()) report("write", shown_journal(), err);
  const bool makes_files =
      std::any_of(entries.begin(), entries.end(), [](const journal::Entry& e) { return !e.existed; });
  Descriptor jfd;
  write_journal(jpath, journal::encode(entries), jfd);
  // From here on the tables change, and the journal can undo it.
  try {
    for (txn::Overlay* o : touched) {
      for (;;) {
        const int err = o->apply();
        if (!err) break;
        report("write", o->shown(), err);
      }
    }
    // The names of files the step made are on disk before the step counts
    // as done: a power cut would otherwise take them back out of it.
    if (makes_files)
      for (;;) {
        const int err = disk::sync_directory(s.dir);
        if (!err) break;
        report("write", s.dir.empty() ? std::string(".") : s.dir, err);
      }
  } catch (...) {
    if (!restore_from(entries, jfd.get())) s.journal_stuck = true;
    roll_back_in_memory();
    throw;
  }
  // Committed: every file is on disk, as the journal says the commit left
  // it, so a whole journal found after a power cut is kept, not undone. The
  // void spares the next start that check; it is synced only before
  // anything else changes these files (settle). A void that fails to be
  // written leaves the journal whole, which is as good.
  std::vector<std::pair<dev_t, ino_t>> named;
  for (const txn::Overlay* o : touched) named.push_back(o->identity());
  release_files(true);
  const std::string v = journal::void_header();
  disk::pwrite_all(jfd.get(), v.data(), v.size(), 0);
  s.unsynced = jpath;
  s.named = std::move(named);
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
  if (--s.depth == 0) s.doomed = false;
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
  try {
    commit_outermost();
  } catch (...) {
    if (!s.files.empty()) roll_back_in_memory();
    throw;
  }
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
  const auto entries = journal::decode(*bytes);
  return entries && !journal::holds_after(*entries, host_dir, true);
}

Recovery recover_journal(const std::string& host_dir) {
  Recovery r;
  const std::string jpath = journal_path(host_dir);
  if (const auto bytes = read_whole_file(jpath)) {
    const auto entries = journal::decode(*bytes);
    if (entries && journal::holds_after(*entries, host_dir, true)) {
      // The step reached every file; only its void did not reach the disk.
      for (;;) {
        std::string failed;
        const int err = journal::sync_files(*entries, host_dir, &failed, true);
        if (!err) break;
        report("write", failed, err);
      }
      r.kept = true;
    } else if (entries) {
      for (;;) {
        std::string failed;
        const int err = journal::restore(*entries, host_dir, &failed, true);
        if (!err) break;
        report("restore", failed, err);
      }
      r.rolled_back = true;
    } else {
      const std::string v = journal::void_header();
      r.torn = !bytes->empty() && bytes->compare(0, v.size(), v) != 0;
    }
    if (entries)
      while (int err = void_journal_at(jpath)) report("write", shown_journal(), err);
    // An earlier run may have made the journal and stopped before its
    // directory was synced: this run's commits rely on its name.
    for (;;) {
      const int err = disk::sync_directory(host_dir);
      if (!err) break;
      report("write", host_dir.empty() ? std::string(".") : host_dir, err);
    }
    if (host_dir == state().dir) state().durable = host_dir;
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
  if (s.unsynced.empty()) return 0;
  const int err = void_journal_at(s.unsynced);
  // A journal erased by hand since leaves nothing to void.
  if (err && err != ENOENT) return err;
  s.unsynced.clear();
  s.named.clear();
  return 0;
}

int settle_for(int fd) {
  const State& s = state();
  if (s.unsynced.empty()) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return settle();
  for (const auto& [dev, ino] : s.named)
    if (dev == st.st_dev && ino == st.st_ino) return settle();
  return 0;
}

}  // namespace txn

void settle_journal() {
  while (int err = txn::settle()) report("write", shown_journal(), err);
}
}  // namespace lr
