// Backing the six league tables up to the backup location.
#include <algorithm>
#include <optional>
#include <string>

#include "kit/ft_exist.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "platform/core/error.h"
#include "platform/dos/files.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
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

// The location exists and holds more free space than the tables need.
bool room_for_backup(const FreeSpaceFn& free_space_of) {
  const std::string path = BKUPPATH();
  if (!path.empty() && !FT_EXIST(path)) {
    SHOWERROR("Backup directory path was not found. No backup performed.");
    const ScreenLines host = backup_location_on_host();
    SHOWINFO(host.first, host.second);
    press_enter();
    return false;
  }
  const double needed = TOTSPACE();
  const double free = static_cast<double>(free_space_of(static_cast<int>(DRVNUM(path))).value_or(0));
  if (free > needed) return true;
  SHOWINFO("Disk Space Required :" + bytes_text(needed), "Disk Space Available:" + bytes_text(free));
  SHOWRESULT("There isn't enough room on drive " + backup_drive() + " to backup " + "all of the databases.");
  SHOWERROR("Please use another diskette");
  press_enter();
  return false;
}

}  // namespace

void backup_databases() { backup_databases(free_space); }

void backup_databases(const FreeSpaceFn& free_space_of) {
  ask_for_diskette();
  SHOWTODO("Press any key to start backup or press ESC to exit");
  if (wait_for_key() == Key::Esc) return;
  SHOWERROR(" ");
  if (!room_for_backup(free_space_of)) return;
  SHOWTODO("Backup in progress ... Please wait");
  work_areas().close_all();
  for (const BackupTable& t : backup_set()) {
    // Each backup file is written whole under a temporary name before it
    // takes the place of an older one: a full or pulled diskette leaves the
    // older file, and the error says which copy failed.
    while (const std::optional<Error> e = copy_file(DATAPATH() + std::string(t.table), BKUPPATH() + std::string(t.backup)))
      handle_error(*e);  // returns on Retry
    SHOWERROR(t.backed_up);
  }
  SHOWRESULT("All databases have been backed up.");
  press_enter();
}

}  // namespace lr
