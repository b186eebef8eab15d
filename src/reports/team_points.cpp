// BOWLRPTP: the team points standings, year to date and current quarter.
#include <string>

#include "league/settings.h"
#include "league/standings.h"
#include "platform/core/proc_scope.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

// The column titles stand over fields that BOWLRPTP places by number: the name at 6, the quarters
// at 36, 45, 54 and 63, the total at 72. Move a field and its title has to move too.
Heading aggregate_heading(const std::string& date) {
  Heading h = standard_heading("Team Aggregate Point Standings as of " + date);
  h.push_back(Line().at(6, "Team").at(38, "1st").at(47, "2nd").at(56, "3rd").at(65, "4th").at(73, "Total").str());
  h.push_back(Line().at(36, "Quarter").at(45, "Quarter").at(54, "Quarter").at(63, "Quarter").at(72, " Points").str());
  h.push_back("");
  return h;
}

std::string quarter_field(int q) { return "TPTSQ" + std::to_string(q); }

}  // namespace

void BOWLRPTP() {
  ProcScope proc("BOWLRPTP");
  const std::string date = date_text(DFLTDATE());
  run_report({.table = "TEAM",
              .index = "Descend(TPTSYTD)",
              .filter = {},
              .message = "Printing Team Points Standings ... Please wait"},
             [&](ReportRun& r) {
               WorkArea& team = r.area;
               Page& page = r.page;
               const Heading aggregate = aggregate_heading(date);
               // Starts at 1, so with no teams the second title still names a quarter.
               int quarter = 1;
               int teams = 0;
               for (; !team.eof(); team.skip()) {
                 page.page_rule(aggregate);
                 Line l;
                 l.at(1, num(team.num("TNO"), 4)).at(6, fit(team.str("TNAME"), 30));
                 // Quarter 3, for example, lands at 36 + 9 * 2 = 54. A quarter without points is
                 // left blank.
                 for (int q = 1; q <= 4; ++q) l.at(36 + 9 * (q - 1), num_blank_zero(team.num(quarter_field(q)), 7, 2));
                 l.at(72, num_blank_zero(team.num("TPTSYTD"), 7, 2));
                 page.line(l);
                 // Each team's answer is handed in with the next team's points, so after the loop
                 // the quarter rests on all teams. The second list is sorted and titled by it.
                 quarter = current_quarter(quarter, {team.num("TPTSQ1"), team.num("TPTSQ2"), team.num("TPTSQ3"),
                                                     team.num("TPTSQ4")});
                 // Counted for the fit test: the second list needs a line for each team and 5 for
                 // its two blank lines, title, rule and blank. With 60 lines to a page and 30
                 // used, 25 teams still fit and 26 do not.
                 ++teams;
               }
               // The quarter standings follow on the same page when they fit.
               if (MAXLPP() - page.count() < teams + 5) page.set_count(Page::kNoPage);
               // The loop below has no go_top of its own; it relies on this to put the area back
               // on the first team, now by the quarter's points.
               r.reindex("Descend(" + quarter_field(quarter) + ")");
               const std::string title = "Team " + std::string(quarter_ordinal(quarter)) +
                                         " Quarter Point Standings as of " + date;
               // Only when the list stays on the aggregate page; otherwise the loop prints the
               // title as part of a page heading.
               if (page.count() != Page::kNoPage) {
                 page.uncounted();
                 page.uncounted();
                 page.line(centred(title));
                 page.line(rule());
                 page.line();
               }
               const Heading heading = standard_heading(title);
               for (; !team.eof(); team.skip()) {
                 if (page.full()) {
                   // Always a form feed here: a count of 9999 from the fit
                   // test still stands on the aggregate page.
                   page.form_feed();
                   page.set_count(Page::kNoPage);
                   page.new_page(heading);
                 }
                 // Unlike in the aggregate list, a team without points shows its zero here.
                 page.line(Line()
                               .at(19, num(team.num("TNO"), 4))
                               .at(24, fit(team.str("TNAME"), 30))
                               .at(56, num(team.num(quarter_field(quarter)), 7, 2)));
               }
             });
}

}  // namespace lr
