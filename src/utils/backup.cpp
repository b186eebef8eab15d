// Backing the six league tables up to the backup location, keeping the set
// it replaces as a generation (backup_location.h).
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "kit/ft_exist.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"
#include "league/settings.h"
#include "platform/core/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/disk.h"
#include "platform/table/file_swap.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
#include "utils/backup_generations.h"
#include "utils/backup_location.h"
#include "utils/backup_set.h"
#include "utils/disk_checks.h"
#include "utils/disk_prompt.h"
#include "utils/utils.h"
#include "utils/waits.h"

namespace lr {
namespace {

// A byte count in 7 places, or as many as it takes: league tables can
// outgrow 7 digits, and a figure of asterisks would tell the user nothing.
std::string bytes_text(double n) {
  const std::string whole = plain_number(n);
  return number_text(n, std::max<int>(7, static_cast<int>(whole.size())), 0);
}

void press_enter() {
  SHOWTODO(kPressEnter);
  wait_for_key();
}

// The location exists (it is said where it would be on this computer when
// it does not).
bool location_found() {
  const std::string path = BKUPPATH();
  if (path.empty() || FT_EXIST(path)) return true;
  SHOWERROR("Backup directory path was not found. No backup performed.");
  const ScreenLines host = backup_location_on_host();
  SHOWINFO(host.first, host.second);
  press_enter();
  return false;
}

// The location's file system holds more than the new set takes, counted in
// its blocks; the old set stays until the new one is whole, so the space it
// would free does not count.
bool room_for_backup(const DiskSpaceFn& space_of) {
  const std::optional<DiskSpace> space = space_of(BKUPPATH());
  const double needed = backup_space_needed(space ? static_cast<double>(space->block) : 1);
  const double free = space ? static_cast<double>(space->free) : 0;
  if (free > needed) return true;
  SHOWINFO("Disk Space Required :" + bytes_text(needed), "Disk Space Available:" + bytes_text(free));
  SHOWRESULT("There isn't enough room on drive " + backup_drive() + " to backup " + "all of the databases.");
  SHOWERROR("Please use another diskette");
  press_enter();
  return false;
}

// Copies one table to its staged place; a failure is told (the older set
// is still there) and may be tried again. False: the user gave up.
bool copy_table(const BackupTable& t, const std::string& staged) {
  const auto from = dos().resolve(DATAPATH() + std::string(t.table));
  for (;;) {
    bool reading = true;
    const int err = from ? disk::copy_file(from->string(), staged, &reading) : ENOENT;
    if (!err) return true;
    const std::string file = reading ? std::string(t.table) : BKUPPATH() + std::string(t.backup);
    SHOWERROR(host_text_on_screen("Cannot " + std::string(reading ? "read " : "write ") + file + ": " +
                                  std::strerror(err)));
    SHOWRESULT("No backup performed: the backup that was there is as it was.");
    SHOWTODO("Press Y to retry or Esc to exit");
    if (!GETYORN()) return false;
    SHOWRESULT(" ");
  }
}

// Writes the new set beside the old one and puts it in place with the old
// set moved into its generation's directory, all at once. False when a copy
// failed and the user gave up: the location is as it was.
bool replace_set(const std::string& dir) {
  FileSwap swap(dir);
  for (const BackupTable& t : backup_set()) {
    if (!copy_table(t, swap.stage(t.backup))) return false;
    SHOWERROR(t.backed_up);
  }
  if (const std::vector<std::string> old = backup_files_in(dir); !old.empty()) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    const std::string generation = generation_name(backup_set_date(dir).value_or(work_areas().today()), names);
    swap.make_directory(generation);
    for (const std::string& f : old) swap.move(f, generation + "/" + f);
  }
  swap.commit();
  return true;
}

}  // namespace

void backup_databases() { backup_databases(disk_space); }

void backup_databases(const DiskSpaceFn& space_of) {
  ask_for_diskette();
  SHOWTODO("Press any key to start backup or press ESC to exit");
  if (wait_for_key() == Key::Esc) return;
  SHOWERROR(" ");
  if (!location_found()) return;
  work_areas().close_all();
  const std::optional<std::string> dir = backup_host_directory();
  if (!dir) return;  // FT_EXIST found the drive: not reached
  settle_backup_location(*dir);
  if (!room_for_backup(space_of)) return;
  SHOWTODO("Backup in progress ... Please wait");
  if (!replace_set(*dir)) {
    SHOWTODO(" ");
    return;
  }
  drop_old_generations(*dir);
  SHOWRESULT("All databases have been backed up.");
  press_enter();
}

}  // namespace lr
