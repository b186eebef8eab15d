// BOWLRPPR: the team points recap of one night.
#include <string>
#include <vector>

#include "db/keys.h"
#include "db/score_records.h"
#include "db/tables.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/table/workarea.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_date.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

// One team's night, copied out of TSCORES so that printing does not need the table.
struct RecapRow {
  double team = 0;
  double games[3] = {0, 0, 0};  // with the team handicap; 0 when not bowled
  double points[3] = {0, 0, 0};
  double bonus = 0;
  double total = 0;
};

// Starts at the record the area is on and stops at the first other date. The caller must therefore
// have set the date order and found the date; in another order the team rows behind a foreign date
// would be lost.
std::vector<RecapRow> gather(WorkArea& ts, Date date) {
  std::vector<RecapRow> rows;
  for (; !ts.eof(); ts.skip()) {
    const TeamScoreRecord t = read_team_score(ts);
    if (t.date != date) break;
    // The fourth entry of the points is the bonus; the first three belong to the games.
    RecapRow row{.team = t.team, .bonus = t.points[3], .total = t.total_points};
    for (std::size_t g = 0; g < 3; ++g) {
      row.games[g] = t.with_handicap(g);
      row.points[g] = t.points[g];
    }
    rows.push_back(row);
  }
  return rows;
}

// The titles are spaced by hand to stand over the columns of recap_line, so the two change
// together.
Heading recap_heading(const std::string& date) {
  Heading h = standard_heading("Team Points Recap Report for Games Bowled on " + date);
  h.push_back(blanks(22) + " ---Game 1---" + " ---Game 2---" + " ---Game 3---" + " ------Total-------");
  h.push_back(blanks(5) + "Team" + blanks(13) + " Score Points" + " Score Points" + " Score Points" +
              " Score Bonus Points");
  h.push_back("");
  return h;
}

std::string recap_line(const RecapRow& r) {
  Line l;
  l.at(1, num(r.team, 4)).at(6, fit(GETTNAME(r.team), 19));
  // A game takes 13 columns: the scores start at 25, 38 and 51, their points at 30, 43 and 56.
  for (int g = 0; g < 3; ++g) l.at(25 + 13 * g, num(r.games[g], 4)).at(30 + 13 * g, num(r.points[g], 6, 2));
  // The score total is added up here from the games with handicap, while the points total is the
  // one stored with the night.
  l.at(64, num(r.games[0] + r.games[1] + r.games[2], 4)).at(69, num(r.bonus, 5, 2)).at(75, num(r.total, 6, 2));
  return l.str();
}

}  // namespace

void BOWLRPPR() {
  ProcScope proc("BOWLRPPR");
  require_no_waiting_esc();
  const std::optional<Date> asked = ask_game_date();
  // Without a date nothing has been read or printed yet, so there is nothing to undo.
  if (!asked) return;
  SHOWTODO("Gathering data for report ... Please wait");
  const Date date = DFLTDATE(*asked);
  const std::string shown = date_text(date);

  WorkArea& ts = work_areas().area("TSCORES");
  std::vector<RecapRow> rows;
  {
    OrderSwitch by_date(ts, permanent_order(ts, kTScoresIndexFile, TSCORESD_KEY));
    const std::string key = key_dtoc(date);
    // A date without scores ends the report here, before the printer is asked for.
    if (!ts.seek(key)) {
      notify("Game scores for " + shown + ";could not be found");
      return;
    }
    rows = gather(ts, date);
  }

  require_printer();
  PrintJob job("Printing Team Points Recap Report ... Please wait");
  Page& page = job.page();
  const Heading heading = recap_heading(shown);
  for (const RecapRow& r : rows) {
    page.page_rule(heading);
    page.line(recap_line(r));
  }
  job.finish();
}

}  // namespace lr
