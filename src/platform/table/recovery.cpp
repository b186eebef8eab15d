#include "platform/table/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/dos/disk.h"
#include "platform/table/file.h"
#include "platform/table/held_files.h"
#include "platform/table/journal_wire.h"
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

// Whether the files already hold what an unread record wrote past the
// lengths it saw: at least a few dozen such bytes, nine in ten the same. A
// commit writes its files only after its record is on disk whole, so such a
// record was whole once. (What it wrote inside the old lengths says
// nothing: much of a changed record is the bytes it held before.)
bool files_hold(const std::vector<journal::Change>& changes, const std::string& host_dir) {
  uint64_t wrote = 0, held = 0;
  for (const journal::Change& c : changes) {
    if (!c.seen || c.length <= c.seen->length || journal::wire::left_alone(c.path, true)) continue;
    const Fd fd(::open(journal::wire::host_path(c.path, host_dir).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.open()) continue;
    for (const journal::Piece& p : c.pieces) {
      const uint64_t end = p.offset + p.bytes.size();
      if (end <= c.seen->length) continue;
      const uint64_t from = std::max(p.offset, c.seen->length);
      std::string now(static_cast<size_t>(end - from), '\0');
      size_t got = 0;
      if (disk::pread_all(fd.get(), now.data(), now.size(), from, &got) != 0) got = 0;
      for (size_t i = 0; i < now.size(); ++i) {
        ++wrote;
        if (i < got && now[i] == p.bytes[static_cast<size_t>(from - p.offset) + i]) ++held;
      }
    }
  }
  return wrote >= 32 && held * 10 >= wrote * 9;
}

// The first whole record that names a file no longer the one it was written
// against: for each file, the identity the records saw, and the lengths
// their steps may leave it at (a crash or a power cut leaves any of them,
// never more nor less); a file that is gone is made again or left gone.
std::optional<FoundJournal::Withheld> first_withheld(const std::vector<std::vector<journal::Change>>& commits,
                                                     const std::string& host_dir) {
  struct Window {
    size_t first = 0;
    std::string name;
    std::optional<journal::Seen> seen;
    uint64_t lo = UINT64_MAX, hi = 0;
    bool told = true;  // every record says what it saw (those of earlier versions do not)
  };
  std::map<std::string, Window> files;
  for (size_t k = 0; k < commits.size(); ++k)
    for (const journal::Change& c : commits[k]) {
      if (journal::wire::left_alone(c.path, true)) continue;
      const std::string path = journal::wire::host_path(c.path, host_dir);
      auto [it, fresh] = files.try_emplace(path);
      Window& w = it->second;
      if (fresh) {
        w.first = k;
        w.name = c.path;
      }
      if (!c.seen) {
        w.told = false;
        continue;
      }
      if (!w.seen) w.seen = c.seen;
      w.lo = std::min({w.lo, c.seen->length, c.length, c.cut.value_or(UINT64_MAX)});
      w.hi = std::max({w.hi, c.seen->length, c.length});
    }
  std::optional<FoundJournal::Withheld> first;
  for (const auto& [path, w] : files) {
    if (!w.told || !w.seen) continue;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    std::string why;
    // Another device: the files were copied or moved elsewhere with their
    // journal (or the system numbers its disks anew), and an inode there
    // says nothing; the lengths still do.
    if (static_cast<uint64_t>(st.st_dev) == w.seen->dev && static_cast<uint64_t>(st.st_ino) != w.seen->ino)
      why = "another file has taken its place";
    else if (size > w.hi || size < w.lo)
      why = "it is " + std::string(size > w.hi ? "longer" : "shorter") +
            " than any step of the journal leaves it, so something else has written it since";
    if (!why.empty() && (!first || w.first < first->number)) first = FoundJournal::Withheld{w.first, w.name, why};
  }
  return first;
}

// The journal copied to the first free of LANEROLL.BAD, .BA1 ... .BA9
// (a copy: the journal itself is voided next), its name synced; the name.
std::string keep_journal(const std::string& host_dir) {
  const std::string stem = std::string(journal::kFileName).substr(0, std::string(journal::kFileName).find('.'));
  for (const std::string ext : {"BAD", "BA1", "BA2", "BA3", "BA4", "BA5", "BA6", "BA7", "BA8", "BA9"}) {
    const std::string name = stem + "." + ext;
    const std::string to = journal::wire::host_path(name, host_dir);
    if (host_file_exists(to)) continue;
    disk::retry("write", name, [&] {
      bool reading = false;
      if (int err = disk::copy_file(journal_path(host_dir), to, &reading)) return err;
      return disk::sync_directory(host_dir);
    });
    return name;
  }
  fail(Error{"keep", journal::kFileName, stem + ".BAD and " + stem + ".BA1 to " + stem + ".BA9 are all taken"});
}

}  // namespace

FoundJournal find_journal(const std::string& host_dir) {
  FoundJournal f;
  const auto bytes = read_whole_file(journal_path(host_dir));
  if (!bytes) return f;
  if (journal::is_log(*bytes)) {
    journal::LogContents log = journal::read_log_contents(*bytes);
    f.commits = std::move(log.commits);
    f.unread = std::move(log.unread);
    f.kind = f.commits.empty() ? FoundJournal::Kind::Torn : FoundJournal::Kind::Log;
    if (f.unread && f.unread->followed) {
      f.damaged = true;
      f.damage_evidence = "whole records of the journal follow it";
    } else if (f.unread && f.unread->changes && files_hold(*f.unread->changes, host_dir)) {
      f.damaged = true;
      f.damage_evidence = "the tables already hold what it wrote";
    }
    f.withheld = first_withheld(f.commits, host_dir);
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

std::string journal_trouble(const FoundJournal& f) {
  if (f.withheld)
    return "a step in the journal was written to " + f.withheld->file + ", and " + f.withheld->why +
           ": that step and those after it are not written again";
  if (f.unread && f.damaged)
    return "a record of the journal is damaged (" + f.damage_evidence +
           "): its step cannot be read, and it and the steps after it are not written again";
  if (f.unread) return "the journal's last record is torn or damaged, and its step was not made";
  return "";
}

namespace {

// The records a start writes again: the whole ones before any withheld.
std::vector<std::vector<journal::Change>> to_write_again(const FoundJournal& f) {
  std::vector<std::vector<journal::Change>> commits = f.commits;
  if (f.withheld) commits.resize(f.withheld->number);
  return commits;
}

}  // namespace

bool journal_pending(const std::string& host_dir) {
  const FoundJournal f = find_journal(host_dir);
  if (f.kind == FoundJournal::Kind::Log) return journal::redo_changes_files(to_write_again(f), host_dir, true);
  return f.kind == FoundJournal::Kind::Undo;
}

Recovery recover_journal(const std::string& host_dir, bool keep_unread) {
  Recovery r;
  const FoundJournal found = find_journal(host_dir);
  // Kept before anything is written or voided: what the start cannot write
  // is the user's to look at.
  const bool keep = found.withheld || (found.unread && (found.damaged || keep_unread));
  if (keep) {
    r.kept_as = keep_journal(host_dir);
    r.not_written = journal_trouble(found);
  }
  switch (found.kind) {
    case FoundJournal::Kind::Log:
      if (const auto commits = to_write_again(found); !commits.empty()) {
        replay(commits, host_dir);
        r.redone = true;
      }
      break;
    case FoundJournal::Kind::Undo:
      roll_back(found.entries, host_dir);
      r.rolled_back = true;
      break;
    case FoundJournal::Kind::Torn: r.torn = !keep; break;
    case FoundJournal::Kind::Voided:
    case FoundJournal::Kind::None: break;
  }
  // The files are synced: the journal is over.
  if (r.redone || r.rolled_back || keep)
    disk::retry("write", journal::kFileName, [&] { return journal::void_log_at(journal_path(host_dir)); });
  // An earlier run may have made the journal and stopped before its
  // directory was synced: this run's commits rely on its name.
  const bool there = found.kind != FoundJournal::Kind::None;
  if (there) disk::retry("write", shown_dir(host_dir), [&] { return disk::sync_directory(host_dir); });
  journal::log().recovered(host_dir, there);
  remove_temporaries(host_dir, r);
  // A file the steps made again is held by the run as the others are.
  if (r.redone || r.rolled_back) HeldFiles::follow();
  return r;
}

std::string journal_kept_line(const Recovery& r) {
  if (r.not_written.empty()) return "";
  return std::string(journal::kFileName) + ": " + r.not_written + "; the journal is kept as " + r.kept_as;
}

}  // namespace lr
