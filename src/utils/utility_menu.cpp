// BOWLUFNM: the Utility Functions menu.
#include "kit/subsystem_menu.h"
#include "platform/core/proc_scope.h"
#include "utils/utils.h"

namespace lr {

void BOWLUFNM() {
  ProcScope scope("BOWLUFNM");
  // `backup_databases` is overloaded, so a lambda picks the version without arguments, while the
  // other two actions are passed by name. Quit has an empty action. The table list is empty
  // because the actions need the tables closed.
  run_subsystem_menu({
      .title = "Utility Functions",
      .top = 7, .left = 30, .bottom = 12, .right = 50,
      .first_row = 8, .col = 32, .width = 17,
      .items = {{"Backup Databases", "Produce a backup copy of all databases", [] { backup_databases(); }},
                {"Restore Databases", "Restore databases from your backup copy", restore_databases},
                {"Start New Season", "Setup databases for the start of a new season", start_new_season},
                {"Quit", "Return to the Main Menu", {}}},
      .tables = {},  // every action runs with the tables closed
      .current = "",
  });
}

}  // namespace lr
