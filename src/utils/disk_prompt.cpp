/*
 * Words the backup location for the screen. The drive is cut from the front of BKUPPATH() at each
 * call, and host text goes through host_text_on_screen before it is shown.
 */
#include "utils/disk_prompt.h"

#include "kit/screen_lines.h"
#include "league/settings.h"
#include "platform/core/cp437.h"
#include "platform/dos/host_place.h"
#include "utils/disk_checks.h"

namespace lr {

std::string backup_drive() { return BKUPPATH().substr(0, 2); }

ScreenLines backup_location_on_host() {
  const HostPlace place = host_place(BKUPPATH());
  return {host_text_on_screen(place.first), host_text_on_screen(place.second)};
}

void ask_for_diskette() {
  if (!ISFIXED(BKUPPATH().substr(0, 1))) SHOWERROR("Place backup diskette into Drive " + backup_drive());
}

}  // namespace lr
