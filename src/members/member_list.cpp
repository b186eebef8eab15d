// BOWLMEML: one member's record on the screen.
#include "members/member_display.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {

// Picks a member, draws the record and asks whether to list another; giving up in the picker
// leaves at once, without that question.
void BOWLMEML() {
  ProcScope scope("BOWLMEML");
  WorkArea& bowler = work_areas().current();
  do {
    if (!BOWLMEMF()) return;
    SHOWSCRN("List Member");
    show_member(bowler);
    SHOWTODO("Press Y to list another member or press Esc to exit");
  } while (GETYORN());
}

}  // namespace lr
