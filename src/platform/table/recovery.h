#pragma once
// What a start finds of a run that stopped half-way through a step, and the
// finishing of it. The journal of the data directory is read first without
// changing anything (find_journal); then a log's records are written into
// their files again (redo_log.h), or a journal of an earlier version is
// rolled back (journal.h); then the journal is voided and the directory
// synced; and the temporary files of whole-file writes are erased. Only the
// copy of the program that holds the directory lock may recover it.

#include <string>
#include <vector>

#include "platform/table/journal.h"
#include "platform/table/redo_log.h"

namespace lr {

// The journal of a directory as it stands.
struct FoundJournal {
  enum class Kind {
    None,    // no journal file
    Voided,  // empty, or voided: nothing waits
    Torn,    // neither a whole log record nor a whole journal at its start: no file was touched
    Log,     // a log with records, to be written again
    Undo,    // a whole journal of an earlier version, to be rolled back
  };
  Kind kind = Kind::None;
  std::vector<std::vector<journal::Change>> commits;  // Kind::Log: its records, in order
  std::vector<journal::Entry> entries;                // Kind::Undo
};

FoundJournal find_journal(const std::string& host_dir);

// True when `host_dir` holds steps a crash cut off: a log whose records are
// not all in the tables yet (to be written into them again), or a whole
// journal of an earlier version (to be rolled back). A voided or torn one
// is none, nor is a log whose every step the tables already hold.
bool journal_pending(const std::string& host_dir);

// What start-up found of a run that stopped half-way through a step.
struct Recovery {
  bool rolled_back = false;  // a journal was rolled back (and voided): the step is undone
  bool redone = false;       // a log's steps were written into the tables again (and it was voided);
                             // journal_pending() beforehand says whether that changed anything
  bool torn = false;         // a journal cut short was ignored: no table had been touched
  std::vector<std::string> removed;  // temporary files of whole-file writes, erased
};

// Finishes or undoes what the journal in `host_dir` holds, voids it, and
// erases the temporary files of whole-file writes. This run's log there is
// over then (a step stuck in it with it: journal::Log::recovered). Errors
// go to the error handler.
Recovery recover_journal(const std::string& host_dir);

}  // namespace lr
