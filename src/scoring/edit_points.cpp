// EDITPTS: one points cell of a night's team record typed over, and a
// changed total carried to the team's quarter and year to date.
#include <string>

#include "db/score_records.h"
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

// The browser's columns 3 to 6 (the point cells), the only ones the user
// may type into.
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
  const auto cells = static_cast<int>(tscores_field::kPointCells.size());
  if (column < kFirstEditable || column >= kFirstEditable + cells) return;
  WorkArea& ts = work_areas().current();
  WorkArea& teams = work_areas().area("TEAM");
  ts.go_to(recno);
  const TeamScoreRecord before = read_team_score(ts);
  TeamScoreRecord after = before;
  double& cell = after.points[static_cast<std::size_t>(column - kFirstEditable)];
  cell = ROUND(read_cell(cell), 2);
  after.total_points = 0;
  for (double p : after.points) after.total_points += p;
  after.total_points = ROUND(after.total_points, 2);
  const double diff = ROUND(after.total_points - before.total_points, 2);

  // Everything is checked before anything is written.
  const double team = before.team;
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
  if (after.points == before.points && after.total_points == before.total_points) return;

  Transaction change;  // the cell, the total and the team's season points together
  ts.go_to(recno);
  write_team_points(ts, after);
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
