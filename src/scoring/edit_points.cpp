// EDITPTS: one points cell of a night's team record typed over, and a
// changed total carried to the team's quarter and year to date.
#include <array>
#include <string>

#include "db/tables.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "league/arith.h"
#include "scoring/team_points.h"
#include "kit/notify.h"

namespace lr {
namespace {

// The browser's columns 3 to 6, the only ones the user may type into.
constexpr std::array<const char*, 4> kPointFields = {"TSPOINTS1", "TSPOINTS2", "TSPOINTS3", "TSPOINTSB"};
constexpr int kFirstEditable = 3;

// What the user leaves in a field over the cell at the cursor; Esc keeps
// the old value.
double read_cell(double value) {
  double typed = value;
  Form form;
  form.add({.row = screen().row(), .col = screen().col(), .name = "nTemp", .bind = bind(typed),
            .picture = "99.99"});
  return form.read() == Key::Esc ? value : typed;
}

}  // namespace

void EDITPTS(uint32_t recno, int column, int quarter) {
  ProcScope scope("EDITPTS");
  if (column < kFirstEditable || column >= kFirstEditable + static_cast<int>(kPointFields.size())) return;
  WorkArea& ts = work_areas().current();
  WorkArea& teams = *work_areas().find("TEAM");
  ts.go_to(recno);
  const char* field = kPointFields[static_cast<std::size_t>(column - kFirstEditable)];

  const double old_value = ts.num(field);
  const double value = ROUND(read_cell(old_value), 2);
  const double old_total = ts.num("TSPOINTS");
  double total = 0;
  for (const char* f : kPointFields) total += f == field ? value : ts.num(f);
  total = ROUND(total, 2);
  const double diff = ROUND(total - old_total, 2);

  // Everything is checked before anything is written.
  const double team = ts.num("TSTNO");
  const char* qfield = quarter_field(quarter);
  if (diff != 0) {
    if (go_to_number(teams, team) == NumberCheck::Missing) {
      notify("Team " + number_text(team, 4, 0) + " of these scores could not be found.;" +
             "Your databases are damaged. Please restore them.");
      ts.go_to(recno);
      return;
    }
    if (!fits_field(teams, qfield, teams.num(qfield) + diff) ||
        !fits_field(teams, "TPTSYTD", teams.num("TPTSYTD") + diff)) {
      notify("The points of team " + number_text(team, 4, 0) + " would not fit in its season totals.;" +
             "Points will not be saved.");
      ts.go_to(recno);
      return;
    }
  }
  if (value == old_value && total == old_total) return;

  Transaction change;  // the cell, the total and the team's season points together
  ts.go_to(recno);
  if (value != old_value) ts.set_num(field, value);
  if (total != old_total) ts.set_num("TSPOINTS", total);
  if (diff != 0) {
    go_to_number(teams, team);
    teams.set_num(qfield, ROUND(teams.num(qfield) + diff, 2));
    teams.set_num("TPTSYTD", ROUND(teams.num("TPTSYTD") + diff, 2));
    teams.set_date("TLUDATE", today());
  }
  change.commit();
  ts.go_to(recno);
}

}  // namespace lr
