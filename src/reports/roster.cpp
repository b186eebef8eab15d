// BOWLRPTR: the regular members team by team in lineup order, each team
// under its line with the team's high game and series, then the spares.
#include <string>

#include "db/tables.h"
#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/member_stats.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

// The team number and name; with the team's records when its TEAM record
// exists. The TEAM area is left on the record it stood on.
std::string team_line(double number) {
  std::string line = num(number, 4) + " " + fit(GETTNAME(number), 30);
  WorkArea* team = work_areas().find("TEAM");
  if (!team) return line;
  const uint32_t was = team->eof() ? 0 : team->recno();
  if (go_to_number(*team, number) != NumberCheck::Missing) {
    line += blanks(24) + num(team->num("THIGAME"), 4) + " " + num(team->num("THIGAMEH"), 4) + " " +
            num(team->num("THISERIES"), 4) + " " + num(team->num("THISERIESH"), 4);
  }
  team->go_to(was);
  return line;
}

}  // namespace

void BOWLRPTR() {
  ProcScope proc("BOWLRPTR");
  const Heading heading = RPTRHDG();
  run_report({.table = "BOWLER",
              .index = "Str(BTEAMNO,4,0)+Str(BPOSITION,1,0)+Str(BNO,4,0)",
              .filter = [](const Table& t) { return t.num("BTEAMNO") != 0 && t.str("BTYPE") == "R"; },
              .message = "Printing Roster and Statistics ... Please wait"},
             [&](ReportRun& r) {
               Page& page = r.page;
               const int players = static_cast<int>(TEAMMAXP());
               bool first = true;
               double team = 0;
               for (; !r.area.eof(); r.area.skip()) {
                 page.page_rule(heading);
                 if (first || r.area.num("BTEAMNO") != team) {
                   first = false;
                   team = r.area.num("BTEAMNO");
                   const std::string line = team_line(team);
                   // A team does not start at the foot of a page.
                   if (page.count() + players + 2 > MAXLPP()) page.new_page(heading);
                   if (page.count() > players) page.line();
                   page.line(line);
                 }
                 page.line(member_stats_line(r.area, 6));
               }
               r.select([](const Table& t) { return t.str("BTYPE") == "S"; });
               page.sub_heading(heading, "   0 League Spares");
               for (; !r.area.eof(); r.area.skip()) {
                 page.page_rule(heading);
                 page.line(member_stats_line(r.area, 6));
               }
             });
}

}  // namespace lr
