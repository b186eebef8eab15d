// BOWLAWFD: an award marked deleted; it stays in the file, hidden, until
// the new season empties the table.
#include "awards/award_screen.h"
#include "awards/awards.h"
#include "platform/core/proc_scope.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {

void BOWLAWFD() {
  ProcScope scope("BOWLAWFD");
  WorkArea& awards = open_area("AWARDS");
  const WorkArea& bowler = open_area("BOWLER");
  for (;;) {
    if (!BOWLAWFF()) return;
    SHOWSCRN("Delete Award");
    show_award(read_award(awards), bowler);
    SHOWTODO("Press PgDn to delete or ESC to leave alone");
    const bool deleted = hold_accepted();
    if (deleted) {
      Transaction t;
      awards.set_deleted(true);
      t.commit();
    }
    SHOWRESULT(deleted ? "Award has been deleted" : "Award has not been deleted");
    SHOWTODO("Press Y to delete another award or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
