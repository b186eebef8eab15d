#include "platform/table/transaction.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/error.h"
#include "platform/core/run_state.h"
#include "platform/table/file.h"
#include "platform/table/journal.h"
#include "platform/table/log.h"
#include "platform/table/step_observer.h"
#include "platform/table/transaction_files.h"

namespace lr {
namespace {

// The open transaction: empty whenever none is open. The participants are
// the live tables, memos, indexes and work areas.
struct Scope {
  int depth = 0;
  bool doomed = false;  // an inner scope left without commit: everything was rolled back
  // A commit changed files: the step observer hears of it at the outermost
  // scope's end.
  bool tell_step = false;
  std::vector<std::unique_ptr<txn::Overlay>> files;
  std::vector<TxnParticipant*> participants;
};

Scope& scope() {
  static Scope s;
  return s;
}

const RunStateEntry kRunState{"open transaction (Transaction)", nullptr};

void flush_participants() {
  // Copy: flushing may open or close nothing, but keep the walk safe anyway.
  const std::vector<TxnParticipant*> ps = scope().participants;
  for (int level = 1; level >= 0; --level)
    for (TxnParticipant* p : ps)
      if (p->level() == level) p->flush_pending();
}

// Ends the transaction's hold on every file.
void release_files(bool committed) {
  Scope& s = scope();
  for (auto& o : s.files) o->release(committed);
  s.files.clear();
}

void reload_participants() {
  const std::vector<TxnParticipant*> ps = scope().participants;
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

journal::WrittenFile written_file(const txn::Overlay& o) {
  const auto [dev, ino] = o.identity();
  return {o.path(), dev, ino, !o.existed()};
}

// What one commit does: for each file it changed, the undo entry (the bytes
// it overwrites, kept in memory) and the log's change (what it writes).
struct Step {
  std::vector<txn::Overlay*> files;
  std::vector<journal::Entry> undo;
  std::vector<journal::Change> changes;
  // A start writes again only files of the log's own directory: one
  // elsewhere is on disk before the step counts as done.
  bool elsewhere(size_t i) const { return changes[i].path.find('/') != std::string::npos; }
};

Step gather(const std::string& journal_dir) {
  Step step;
  for (auto& o : scope().files) {
    if (!o->changed()) continue;
    const std::string name = o->journal_name(journal_dir);
    journal::Entry e;
    disk::retry("read", o->shown(), [&] { return o->entry(name, e); });
    step.undo.push_back(std::move(e));
    step.changes.emplace_back();
    o->change(name, step.changes.back());
    step.files.push_back(o.get());
  }
  return step;
}

// Writes the step's files after its record; those elsewhere are synced.
void write_files(const Step& step) {
  for (size_t i = 0; i < step.files.size(); ++i)
    disk::retry("write", step.files[i]->shown(), [&] { return step.files[i]->apply(); });
  for (size_t i = 0; i < step.files.size(); ++i)
    if (step.elsewhere(i)) disk::retry("write", step.files[i]->shown(), [&] { return step.files[i]->sync(); });
}

// After a failure half-way through writing the files: the files back as
// they were before the step (synced) and the step's record voided, so the
// next start does not write it again. False when that failed too.
bool undo(const Step& step, journal::Log& log, const journal::Log::Appended& record) {
  std::string failed;
  return journal::restore(step.undo, log.directory(), &failed) == 0 && log.void_appended(record) == 0;
}

// Whether a file changed.
bool commit_outermost() {
  flush_participants();
  journal::Log& log = journal::log();
  const Step step = gather(log.directory());
  if (step.files.empty()) {
    release_files(true);
    return false;
  }
  const journal::Log::Appended record = log.append(step.changes);
  // Committed: the step is on disk in the log. The files follow, unsynced.
  std::exception_ptr failure;
  {
    // Erasing a file the step made, in its undo, must not checkpoint the
    // log while the step's record is in it.
    const journal::Log::Writing writing(log);
    try {
      write_files(step);
    } catch (...) {
      failure = std::current_exception();
      if (!undo(step, log, record)) {
        // The record stays for the next start, which writes it over these
        // files: nothing else may change them meanwhile.
        std::vector<journal::WrittenFile> files;
        for (const txn::Overlay* o : step.files) files.push_back(written_file(*o));
        log.keep_for_next_start(files);
      }
    }
  }
  if (failure) {
    roll_back_in_memory();
    std::rethrow_exception(failure);
  }
  std::vector<journal::WrittenFile> unsynced;  // those elsewhere are synced already
  for (size_t i = 0; i < step.files.size(); ++i)
    if (!step.elsewhere(i)) unsynced.push_back(written_file(*step.files[i]));
  log.wrote(unsynced);
  release_files(true);
  return true;
}

}  // namespace

// ------------------------------------------------------------ participants

TxnParticipant::TxnParticipant(int level) : level_(level) { scope().participants.push_back(this); }

TxnParticipant::~TxnParticipant() {
  auto& ps = scope().participants;
  ps.erase(std::find(ps.begin(), ps.end(), this));
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction() {
  Scope& s = scope();
  if (s.depth == 0) s.doomed = false;
  ++s.depth;
}

Transaction::~Transaction() {
  Scope& s = scope();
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
  Scope& s = scope();
  if (s.depth > 1 && !s.doomed) {
    done_ = true;  // the outermost scope commits
    return;
  }
  done_ = true;
  if (s.doomed) {
    roll_back_in_memory();
    fail(Error{"commit", journal::kFileName, "a step inside this one was abandoned, so nothing was saved"});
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

bool Transaction::active() { return scope().depth > 0; }

// ----------------------------------------------------------------- overlay

namespace txn {

Overlay* find(dev_t dev, ino_t ino) {
  for (auto& o : scope().files)
    if (o->same_file(dev, ino)) return o.get();
  return nullptr;
}

Overlay& join(File& f) {
  scope().files.push_back(std::make_unique<Overlay>(f));
  return *scope().files.back();
}

bool active() { return scope().depth > 0; }

}  // namespace txn
}  // namespace lr
