#include "platform/table/transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/core/error.h"
#include "platform/table/file.h"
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

// Writes and syncs the journal. Errors: Retry, or the handler's exception.
void write_journal(const std::string& path, const std::string& bytes) {
  for (;;) {
    int err = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) err = errno;
    if (!err) err = disk::pwrite_all(fd, bytes.data(), bytes.size(), 0);
    if (!err) err = disk::fsync(fd);
    if (fd >= 0) ::close(fd);
    if (!err) return;
    disk::remove(path);
    report("write", shown_journal(), err);
  }
}

// After a failure half-way through the commit: the files back from the
// journal, the journal erased. False when that failed too (the journal then
// stays for the next start).
bool restore_from(const std::vector<journal::Entry>& entries, const std::string& jpath) {
  std::string failed;
  if (journal::restore(entries, state().dir, &failed) != 0) return false;
  if (disk::remove(jpath) != 0) return false;
  disk::sync_directory(state().dir);
  return true;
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
  write_journal(jpath, journal::encode(entries));
  // From here on the tables change, and the journal can undo it.
  try {
    for (txn::Overlay* o : touched) {
      for (;;) {
        const int err = o->apply();
        if (!err) break;
        report("write", o->shown(), err);
      }
    }
    for (;;) {
      const int err = disk::remove(jpath);
      if (!err) break;
      report("erase", shown_journal(), err);
    }
  } catch (...) {
    if (!restore_from(entries, jpath)) s.journal_stuck = true;
    roll_back_in_memory();
    throw;
  }
  // Committed. A failing directory sync still leaves the step done.
  release_files(true);
  for (;;) {
    const int err = disk::sync_directory(s.dir);
    if (!err) break;
    report("write", s.dir.empty() ? std::string(".") : s.dir, err);
  }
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

Recovery recover_journal(const std::string& host_dir) {
  Recovery r;
  const std::string jpath = journal_path(host_dir);
  const int fd = ::open(jpath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    std::string bytes;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    const auto entries = journal::decode(bytes);
    if (entries) {
      for (;;) {
        std::string failed;
        const int err = journal::restore(*entries, host_dir, &failed, true);
        if (!err) break;
        report("restore", failed, err);
      }
      r.rolled_back = true;
    } else {
      r.torn = true;
    }
    for (;;) {
      const int err = disk::remove(jpath);
      if (!err) break;
      report("erase", shown_journal(), err);
    }
    disk::sync_directory(host_dir);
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

}  // namespace txn
}  // namespace lr
