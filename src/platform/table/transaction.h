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
// Until the commit the changes stay in memory; the commit appends them to
// the journal in the data directory (a log, one file made once, with a
// record per commit since the last checkpoint: log.h), syncs it, and
// writes the files without syncing them. A checkpoint syncs the files and
// empties the log: before any change that is not a commit touches one of
// them, when the log has grown long, and when the program lets go of the
// directory. A start after a crash writes the log's records into the files
// again (recover_journal, recovery.h). The format and its rules are at the
// top of redo_log.cpp.

#include <string>
#include <vector>

// The journal the commits go to (the log, its directory and checkpoints)
// and the start's recovery of it come with the transaction.
#include "platform/table/log.h"
#include "platform/table/recovery.h"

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
