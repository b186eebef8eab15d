// Restoring the six league tables from the backup location.
#include <map>
#include <set>
#include <string>

#include "db/keys.h"
#include "db/score_records.h"
#include "db/tables.h"
#include "kit/ft_exist.h"
#include "kit/notify.h"
#include "kit/program_end.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "platform/screen/screen.h"
#include "platform/table/file_swap.h"
#include "platform/table/file_times.h"
#include "platform/table/ntx.h"
#include "platform/table/workarea.h"
#include "utils/backup_check.h"
#include "utils/backup_location.h"
#include "utils/backup_set.h"
#include "utils/disk_prompt.h"
#include "utils/staged_tables.h"
#include "utils/utils.h"
#include "utils/waits.h"

namespace lr {
namespace {

constexpr const char* kRestartAlert =
    "You have restored your databases using a backup;taken before you converted to version 1.50.;;"
    "Please restart Quillmoor's Laneroll so;that it can now upgrade your databases.";

bool whole_set_present() {
  for (const BackupTable& t : backup_set())
    if (!file_exists(BKUPPATH() + std::string(t.backup))) return false;
  return true;
}

// Each backup file is checked as the league check checks a table before
// anything is copied: a damaged set is refused as a whole, and told as the
// backup's damage (the league itself is untouched and sound). True when
// the set may be restored.
bool whole_set_sound() {
  for (const BackupTable& t : backup_set()) {
    const std::string name = BKUPPATH() + std::string(t.backup);
    const auto path = dos().resolve(name);
    const std::string why = path ? backup_damage(t, path->string()) : "it cannot be found";
    if (why.empty()) continue;
    SHOWINFO("The backup " + name + " is damaged, so the restore was not done.", why);
    SHOWTODO(kPressEnter);
    wait_for_key();
    return false;
  }
  return true;
}

std::string host_path_of_backup(const BackupTable& t) {
  const std::string name = BKUPPATH() + std::string(t.backup);
  const auto path = dos().resolve(name);
  if (!path) fail(Error{"read", std::string(t.backup), "the backup file cannot be found"});
  return path->string();
}

// Copies the set beside the tables and indexes what it holds (a new index
// file takes the place of the old one), as the restore shows it step by
// step; true when a table (or SCORES without its line-up position) was
// written by an earlier version. Nothing in the data directory changes
// until the swap commits. The backup files themselves are opened to be
// looked at and indexed (the copies hold the same bytes), so an error names
// the backup file the user knows.
bool stage_set(FileSwap& swap) {
  bool older = false;
  WorkAreas& areas = work_areas();
  std::map<std::string_view, std::string> backups;
  std::set<std::string_view> kept;  // tables that already hold their backup's bytes
  for (const BackupTable& t : backup_set()) {
    const std::string& from = backups[t.table] = host_path_of_backup(t);
    // A table that holds its backup's bytes already stays as it is, and so
    // does its index while the two are in step: restoring it writes nothing.
    if (same_bytes(from, areas.path_of(t.table)))
      kept.insert(t.table);
    else
      swap.stage_copy(name_in_data_directory(t.table), from, std::string(t.backup));
    SHOWERROR(t.restored);
    if (t.upgrades)
      with_table_alone(from, "RESTORED", [&](WorkArea& a) {
        if (t.upgrades().layout_with(a.field_count())) older = true;
      });
  }
  // Kept with its table only while the two are in step and its header
  // opens as an index of that key; otherwise built from the backup.
  auto index_kept = [&](std::string_view table, std::string_view index) {
    if (!kept.count(table) || !written_in_step(areas.path_of(table), areas.path_of(index, ""))) return false;
    const KeyDef& key = table == kScoresFile ? SCORESD_KEY : TSCORESD_KEY;
    ntx::OpenOptions header_only;
    header_only.depth = ntx::OpenOptions::Depth::Header;
    return ntx::Index::open_file(areas.path_of(index, ""), std::string(index), key.key_spec(), header_only).status ==
           ntx::OpenStatus::Ok;
  };
  with_table_alone(backups[kScoresFile], "SCORES", [&](WorkArea& scores) {
    if (scores_have_position(scores)) {
      if (!index_kept(kScoresFile, kScoresIndexFile)) stage_index(swap, scores, kScoresIndexFile, SCORESD_KEY);
      SHOWERROR("SCORES database reindexed");
    } else {
      older = true;  // the start-up upgrade adds the field and builds the index
      swap.erase(name_in_data_directory(kScoresIndexFile));
      SHOWERROR("SCORES database was not reindexed");
    }
  });
  with_table_alone(backups[kTScoresFile], "TSCORES", [&](WorkArea& tscores) {
    if (!index_kept(kTScoresFile, kTScoresIndexFile)) stage_index(swap, tscores, kTScoresIndexFile, TSCORESD_KEY);
    SHOWERROR("TEAM SCORES database reindexed");
  });
  return older;
}

}  // namespace

void restore_databases() {
  ask_for_diskette();
  SHOWTODO("Press any key to start restore or press ESC to exit");
  if (wait_for_key() == Key::Esc) return;
  SHOWERROR(" ");
  // The newest set, as a backup a crash cut off leaves it once finished.
  if (const auto dir = backup_host_directory(); dir && (BKUPPATH().empty() || FT_EXIST(BKUPPATH())))
    settle_backup_location(*dir);
  if (!whole_set_present()) {
    SHOWINFO("All of the backups were not found on " + BKUPPATH(), "Therefore the restore was not done.  ");
    if (!BKUPPATH().empty() && !FT_EXIST(BKUPPATH())) {
      const ScreenLines host = backup_location_on_host();
      SHOWRESULT(host.first);
      SHOWERROR(host.second);
    }
    SHOWTODO(kPressEnter);
    wait_for_key();
    return;
  }
  if (!whole_set_sound()) return;
  WorkAreas& areas = work_areas();
  areas.close_all();
  SHOWTODO("Restore in progress ... Please wait");
  // All six tables and both indexes take their places at once, or none
  // does: a restore cut off half-way must not leave this season's members
  // beside last month's scores.
  bool older = false;
  {
    FileSwap swap(areas.data_directory());
    older = stage_set(swap);
    swap.commit();
  }
  // Each index was built from its backup file: it is in step with the copy
  // of that file that took its table's place.
  for (const auto& [index, table] : {std::pair{kScoresIndexFile, kScoresFile}, {kTScoresIndexFile, kTScoresFile}})
    mark_in_step(areas.path_of(index, ""), areas.path_of(table));
  SHOWRESULT("All databases have been restored");
  SHOWTODO(kPressEnter);
  wait_for_key();
  if (!older) return;
  areas.close_all();
  notify(kRestartAlert);
  screen().clear_all();
  throw EndProgram{};
}

}  // namespace lr
