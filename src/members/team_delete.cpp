// BOWLTEMD: deleting a team marks its record deleted, so its number is never
// given again; a team that still has members is refused.
#include "members/team_screen.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

bool delete_one(WorkArea& teams) {
  SHOWSCRN("Delete Team");
  show_team_heading(teams.num("TNO"), teams.str("TNAME"));
  if (BOWLTELM(teams.num("TNO"))) {
    SHOWINFO("The team selected still has members assigned to it.    ",
             "They must be reassigned before the team can be deleted.");
    return false;
  }
  SHOWTODO("Press PgDn to delete team or ESC to leave alone");
  FormBuilder hold;
  HOLDSCRN();
  if (hold.read() == Key::Esc) return false;
  Transaction t;
  teams.set_deleted(true);
  t.commit();
  return true;
}

}  // namespace

void BOWLTEMD() {
  ProcScope scope("BOWLTEMD");
  WorkArea& teams = work_areas().current();
  for (;;) {
    if (!BOWLTEMF()) return;
    SHOWRESULT(delete_one(teams) ? "Team has been deleted" : "Team has not been deleted");
    SHOWTODO("Press Y to delete another team or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
