// BOWLTEMA: adding teams.
#include "db/tables.h"
#include "members/team_screen.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
#include "kit/hold_screen.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// Adds teams one after another: BOWLTEMA repeats add_one on the current area, which has to be
// TEAM, and reports each result. add_one reads the name into a local text and appends a record
// only after the form is accepted, so Esc leaves nothing behind.
bool add_one(WorkArea& teams) {
  if (!room_for_next_number(teams, "TNO")) {
    notify("There is no room for another team.");
    return false;
  }
  // For display only: with 11 records the form shows 12.
  const double next = teams.rec_count() + 1;
  std::string name(30, ' ');
  SHOWSCRN("Add Team");
  screen().say(5, 20, "   Team Number:" + number_text(next, 10, 0));
  FormBuilder builder;
  add_team_name_field(builder, name);
  HOLDSCRN();
  SHOWTODO("Enter information and press PgDn to add or ESC to ignore");
  screen().show_cursor(true);
  const Key k = builder.read();
  screen().show_cursor(false);
  if (k == Key::Esc) return false;
  // Append, name and remaining fields are committed together, so the blank record is not committed
  // without its name.
  Transaction t;
  teams.append_blank();
  teams.set_str("TNAME", name);
  fill_new_team(teams, work_areas().today());
  t.commit();
  return true;
}

}  // namespace

void BOWLTEMA() {
  ProcScope scope("BOWLTEMA");
  WorkArea& teams = work_areas().current();
  do {
    SHOWRESULT(add_one(teams) ? "Team has been added" : "Team has not been added");
    SHOWTODO("Press Y to add another team or press Esc to exit");
  } while (GETYORN());
}

}  // namespace lr
