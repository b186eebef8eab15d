#include "platform/table/recovery.h"

#include <filesystem>

#include "platform/dos/disk.h"
#include "platform/table/file.h"
#include "platform/table/log.h"
#include "platform/table/whole_file.h"

namespace lr {
namespace {

std::string shown_dir(const std::string& host_dir) { return host_dir.empty() ? std::string(".") : host_dir; }

// A log's records written into their files again, in order, each file and
// the directories of made files synced: only files of the log's own
// directory (a log may come with a league's files from anywhere).
void replay(const std::vector<std::vector<journal::Change>>& commits, const std::string& host_dir) {
  std::string failed;
  disk::retry("write", failed, [&] { return journal::redo(commits, host_dir, &failed, true); });
}

// A journal of an earlier version rolled back: its files as before the step.
void roll_back(const std::vector<journal::Entry>& entries, const std::string& host_dir) {
  std::string failed;
  disk::retry("restore", failed, [&] { return journal::restore(entries, host_dir, &failed, true); });
}

// Whole files that were never renamed into place hold nothing the league
// needs: the old file is still where it was.
void remove_temporaries(const std::string& host_dir, Recovery& r) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(shown_dir(host_dir), ec))
    if (is_temporary_name(e.path().filename().string())) found.push_back(e.path());
  for (const auto& p : found) {
    disk::retry("erase", p.filename().string(), [&] { return disk::remove(p.string()); });
    r.removed.push_back(p.filename().string());
  }
  if (!found.empty()) disk::sync_directory(host_dir);
}

}  // namespace

FoundJournal find_journal(const std::string& host_dir) {
  FoundJournal f;
  const auto bytes = read_whole_file(journal_path(host_dir));
  if (!bytes) return f;
  if (journal::is_log(*bytes)) {
    f.commits = journal::read_log(*bytes);
    f.kind = f.commits.empty() ? FoundJournal::Kind::Torn : FoundJournal::Kind::Log;
  } else if (auto entries = journal::decode(*bytes)) {
    f.entries = std::move(*entries);
    f.kind = FoundJournal::Kind::Undo;
  } else {
    const std::string v = journal::void_header();
    const bool voided = bytes->empty() || bytes->compare(0, v.size(), v) == 0;
    f.kind = voided ? FoundJournal::Kind::Voided : FoundJournal::Kind::Torn;
  }
  return f;
}

bool journal_pending(const std::string& host_dir) {
  const FoundJournal f = find_journal(host_dir);
  if (f.kind == FoundJournal::Kind::Log) return journal::redo_changes_files(f.commits, host_dir, true);
  return f.kind == FoundJournal::Kind::Undo;
}

Recovery recover_journal(const std::string& host_dir) {
  Recovery r;
  const FoundJournal found = find_journal(host_dir);
  switch (found.kind) {
    case FoundJournal::Kind::Log:
      replay(found.commits, host_dir);
      r.redone = true;
      break;
    case FoundJournal::Kind::Undo:
      roll_back(found.entries, host_dir);
      r.rolled_back = true;
      break;
    case FoundJournal::Kind::Torn: r.torn = true; break;
    case FoundJournal::Kind::Voided:
    case FoundJournal::Kind::None: break;
  }
  // The files are synced: the journal is over.
  if (r.redone || r.rolled_back)
    disk::retry("write", journal::kFileName, [&] { return journal::void_log_at(journal_path(host_dir)); });
  // An earlier run may have made the journal and stopped before its
  // directory was synced: this run's commits rely on its name.
  const bool there = found.kind != FoundJournal::Kind::None;
  if (there) disk::retry("write", shown_dir(host_dir), [&] { return disk::sync_directory(host_dir); });
  journal::log().recovered(host_dir, there);
  remove_temporaries(host_dir, r);
  return r;
}

}  // namespace lr
