// BOWLAWFF: the award picker.
#include "awards/award_screen.h"
#include "awards/awards.h"
#include "platform/core/proc_scope.h"
#include "platform/table/selection_scope.h"
#include "kit/pick_list.h"

namespace lr {

bool BOWLAWFF() {
  ProcScope scope("BOWLAWFF");
  // The relation serves the callers too: Change, Delete and List draw the member from BOWLER
  // without moving it themselves, so they count on the picker leaving it at the chosen award's
  // member.
  AwardMemberRelation member;  // the Name column
  SelectionScope list("AWARDS");
  return pick_from_list({.title = "Find Award",
                         .instruction = "Select an award and press Enter or ESC to exit",
                         .top = 5, .left = 1, .bottom = 19, .right = 77,
                         .columns = {{"Name", "BNAME", "BOWLER"}, {"Award", "AAWARD"}}});
}

}  // namespace lr
