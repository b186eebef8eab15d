// BOWLTEMC: renaming a team. Only the name changes; TLUDATE stays.
#include "members/team_screen.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// Renames teams picked one at a time: change_one edits a copy of the name and stores it once the
// form is accepted. Giving up in the picker ends the loop, while Esc in the form drops that edit
// and still leads to the question about another team.
bool change_one(WorkArea& teams) {
  const std::string stored = teams.str("TNAME");
  std::string name = stored;
  SHOWSCRN("Change Team");
  screen().say(5, 20, "   Team Number:" + number_text(teams.num("TNO"), 4, 0));
  FormBuilder builder;
  add_team_name_field(builder, name);
  HOLDSCRN();
  // The result, whether the team has members, does not matter for a new name.
  BOWLTELM(teams.num("TNO"));
  SHOWTODO("Enter information and press PgDn");
  screen().show_cursor(true);
  const Key k = builder.read();
  screen().show_cursor(false);
  if (k == Key::Esc) {
    // The form shows this variable, so it must be reset before the redraw.
    name = stored;
    builder.form().display();  // the abandoned name is no longer shown
    return false;
  }
  Transaction t;
  teams.set_str("TNAME", name);
  t.commit();
  return true;
}

}  // namespace

void BOWLTEMC() {
  ProcScope scope("BOWLTEMC");
  WorkArea& teams = work_areas().current();
  for (;;) {
    if (!BOWLTEMF()) return;
    SHOWRESULT(change_one(teams) ? "Team has been changed" : "Team has not been changed");
    SHOWTODO("Press Y to change another team or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
