// BOWLAWFL: one award shown with its member and the pins over average.
#include "awards/award_screen.h"
#include "awards/awards.h"
#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {

void BOWLAWFL() {
  ProcScope scope("BOWLAWFL");
  const WorkArea& awards = open_area("AWARDS");
  const WorkArea& bowler = open_area("BOWLER");
  for (;;) {
    if (!BOWLAWFF()) return;
    SHOWSCRN("List Award");
    show_award(read_award(awards), bowler);
    SHOWTODO("Press Y to list another award or Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
