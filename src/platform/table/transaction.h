#pragma once
// One step the user sees, made wholly or not at all:
//
//   Transaction t;            // begins, or joins the transaction already open
//   ... writes to tables, memos and indexes ...
//   t.commit();               // on the disk when it returns
//
// Leaving the outermost scope without commit() rolls back every file the
// transaction touched, and every open table, memo and index (and the work
// areas over them) reloads what the files hold again: record counts,
// read-ahead windows, cached pages, pending changes dropped. A nested scope
// joins the outermost; its commit() is the outermost's business, and
// leaving it without commit() rolls the whole transaction back at once
// (the outer scopes' commit() then reports it). Changes to current
// records not yet written when the scope begins (a form's edits, an
// appended record being filled) belong to the transaction: they are written
// by its commit, or dropped by its rollback.
//
// Until the commit the changes stay in memory; the commit writes the bytes
// they overwrite, with a check of what it will leave, to the journal in the
// data directory (one file, made once and written over by each commit),
// syncs it, writes the files, syncs each, then voids the journal. A whole
// journal that a crash left behind is kept at the next start when its files
// hold what it says the commit left, and rolled back otherwise
// (recover_journal). The format and its rules are at the top of journal.cpp.

#include <string>
#include <vector>

namespace lr {

class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Errors go to the error handler; a commit that fails has rolled back.
  void commit();

  // Whether a transaction is open.
  static bool active();

 private:
  bool done_ = false;
};

// Where the journal lives: the data directory (the work areas set it).
void set_journal_directory(const std::string& host_dir);
const std::string& journal_directory();
// The journal's host path in `host_dir`.
std::string journal_path(const std::string& host_dir);

// True when `host_dir` holds a whole journal of a step a crash cut off,
// waiting to be rolled back. A voided or torn journal is no journal, nor is
// one whose step reached every file.
bool journal_pending(const std::string& host_dir);

// The void of the last commit's journal is written but not synced: the
// files the journal names hold what it says, which is as good until one of
// them changes otherwise. Changes outside a commit sync it themselves
// first; the program calls this before it lets go of the data directory.
// Errors go to the error handler.
void settle_journal();

// What start-up found of a run that stopped half-way through a step.
struct Recovery {
  bool rolled_back = false;  // a journal was rolled back (and voided): the step is undone
  bool kept = false;         // a whole journal's step was on every file: kept, the journal voided
  bool torn = false;         // a journal cut short was ignored: no table had been touched
  std::vector<std::string> removed;  // temporary files of whole-file writes, erased
};

// Rolls back a journal left in `host_dir` and erases the temporary files of
// whole-file writes. Only the copy of the program that holds the directory
// lock may call it. Errors go to the error handler.
Recovery recover_journal(const std::string& host_dir);

// Something holding bytes of files in memory, told when a transaction
// begins, commits and rolls back. Tables, memos, indexes and work areas are.
class TxnParticipant {
 public:
  // Work areas (level 1) settle their index keys before their tables
  // (level 0) write their headers.
  explicit TxnParticipant(int level);
  virtual ~TxnParticipant();
  TxnParticipant(const TxnParticipant&) = delete;
  TxnParticipant& operator=(const TxnParticipant&) = delete;

  // Writes what is pending into the files (into the transaction).
  virtual void flush_pending() {}
  // The files are back as they were: drop the memory of them and read again.
  virtual void rolled_back() = 0;

  int level() const { return level_; }

 private:
  int level_;
};

}  // namespace lr
