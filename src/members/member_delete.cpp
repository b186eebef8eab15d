// BOWLMEMD: "deleting" a member makes him inactive; the record, its number,
// its statistics and every score and award naming it stay.
#include "members/member_display.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {

void BOWLMEMD() {
  ProcScope scope("BOWLMEMD");
  WorkArea& bowler = work_areas().current();
  for (;;) {
    if (!BOWLMEMF()) return;
    SHOWSCRN("Delete Member");
    show_member(bowler);
    SHOWTODO("Press PgDn to delete or ESC to leave alone");
    const bool deleted = hold_accepted();
    if (deleted) {
      Transaction t;
      bowler.set_str("BTYPE", "I");
      bowler.set_num("BTEAMNO", 0);
      bowler.set_num("BPOSITION", 0);
      t.commit();
      show_member_inactive(bowler);
    }
    SHOWRESULT(deleted ? "Member has been marked as inactive" : "Member has not been deleted");
    SHOWTODO("Press Y to delete another member or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
