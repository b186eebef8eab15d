// BOWLMEMF: the member picker.
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "kit/pick_list.h"

namespace lr {

// Whatever table is current is the one listed, so BOWLER has to be selected before the call; the
// result is the pick list's own answer.
bool BOWLMEMF() {
  ProcScope scope("BOWLMEMF");
  return pick_from_list({.title = "Find Member",
                         .instruction = "Select a member and press Enter or ESC to exit",
                         .top = 5, .left = 19, .bottom = 19, .right = 61,
                         .columns = {{"Number", "BNO"}, {"Name", "BNAME"}}});
}

}  // namespace lr
