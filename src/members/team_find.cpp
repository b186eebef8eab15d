// BOWLTEMF: the team picker. Deleted teams are hidden by the table store.
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "kit/pick_list.h"

namespace lr {

bool BOWLTEMF() {
  ProcScope scope("BOWLTEMF");
  return pick_from_list({.title = "Find Team",
                         .instruction = "Select a team and press Enter or ESC to exit",
                         .top = 5, .left = 19, .bottom = 19, .right = 61,
                         .columns = {{"Number", "TNO"}, {"Team Name", "TNAME"}}});
}

}  // namespace lr
