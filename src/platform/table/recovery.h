#pragma once
// What a start finds of a run that stopped half-way through a step, and the
// finishing of it. The journal of the data directory is read first without
// changing anything (find_journal); then a log's records are written into
// their files again (redo_log.h), or a journal of an earlier version is
// rolled back (journal.h); then the journal is voided and the directory
// synced; and the temporary files of whole-file writes are erased. Only the
// copy of the program that holds the directory lock may recover it.

#include <cstddef>
#include <optional>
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

  // A record where the log's whole records end that does not read whole
  // (Kind::Log or Torn): its sum does not agree.
  std::optional<journal::LogContents::Unread> unread;
  // The evidence shows that record was whole once, so it is damage, not a
  // torn write: whole records of the log follow it, or the files already
  // hold what it wrote past their ends.
  bool damaged = false;
  std::string damage_evidence;  // in words
  // The first record a start must not write again, though whole: a file it
  // names is no longer the one it was written against (another file has
  // its name, or its length is one no step of the log leaves: another
  // program has written it since). Its place in the log, the file, why.
  struct Withheld {
    size_t number = 0;
    std::string file;
    std::string why;
  };
  std::optional<Withheld> withheld;
};

FoundJournal find_journal(const std::string& host_dir);

// What is wrong with the journal, in the words the check, the repair and
// the start use; "" when nothing is. A record that does not read whole:
// "the journal's last record is torn or damaged, and its step was not
// made" (a power cut tears a record so, and damage may too), or, where the
// evidence shows it was whole once, that it is damaged; a record withheld
// from the start's writing, with its file and why.
std::string journal_trouble(const FoundJournal& found);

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
  // A record not written again, damaged or withheld (journal_trouble's
  // words), and the name the journal was kept under before it was voided.
  std::string not_written;
  std::string kept_as;
};

// Finishes or undoes what the journal in `host_dir` holds, voids it, and
// erases the temporary files of whole-file writes. This run's log there is
// over then (a step stuck in it with it: journal::Log::recovered). The
// log's whole records are written again up to a damaged or a withheld one,
// never past it; a journal holding either is first kept as LANEROLL.BAD (or
// .BA1 ...), and with `keep_unread` (the repair) one whose last record is
// only torn too. A torn last record is otherwise ignored, as a power cut
// leaves one. Errors go to the error handler.
Recovery recover_journal(const std::string& host_dir, bool keep_unread = false);

// "LANEROLL.JNL: <what was not written again>; the journal is kept as
// LANEROLL.BAD", or "" when the recovery wrote everything.
std::string journal_kept_line(const Recovery& r);

}  // namespace lr
