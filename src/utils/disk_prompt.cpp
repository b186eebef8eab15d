/*
 * Words the diskette prompt from the backup path; an empty path also prompts, as ISFIXED is false
 * for it.
 */
#include "utils/disk_prompt.h"

#include "kit/screen_lines.h"
#include "league/settings.h"
#include "utils/disk_checks.h"

namespace lr {

std::string backup_drive() { return BKUPPATH().substr(0, 2); }

void ask_for_diskette() {
  if (!ISFIXED(BKUPPATH().substr(0, 1))) SHOWERROR("Place backup diskette into Drive " + backup_drive());
}

}  // namespace lr
