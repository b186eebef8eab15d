// BOWLRPFS: fee statements, two teams to a page, a line for each lineup slot
// to write in the balance owing and the amount paid.
#include <cmath>
#include <optional>
#include <string>

#include "league/settings.h"
#include "platform/core/proc_scope.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"
#include "reports/team_slots.h"

namespace lr {

namespace {

// One team's statement, at the top of a page or in the lower half of the
// page begun when it fits there (a team with more members than the line-up
// may not): below the half page the page holds one line more than its
// count, the statement above's uncounted one.
void PRTFEEST(Page& page, double team, const std::vector<std::string>& names) {
  const double half = MAXLPP() / 2 + 1;
  const int printed = 16 + 2 * static_cast<int>(names.size());
  if (page.count() > half || std::ceil(half) + 1 + printed > MAXLPP()) {
    if (page.begun()) page.form_feed();
    page.set_count(0);
  } else {
    while (page.count() < half) page.line();
  }
  // The nine lines of the top count eight.
  page.uncounted();
  page.line();
  page.line(blanks(3) + fit(LEAGUENAME(), 30) + blanks(30) + "Fee Statement");
  page.line();
  page.line(centred(team_title(team)));
  page.line();
  page.line(blanks(53) + "  Balance " + blanks(3) + "  Amount  ");
  page.line(blanks(53) + "   Owing  " + blanks(3) + "   Paid   ");
  page.line();
  for (const std::string& name : names) {
    page.line(blanks(3) + fit(name, 30) + blanks(20) + "__________" + blanks(3) + "__________");
    page.line();
  }
  page.line();
  page.line();
  page.line(blanks(33) + "Team Total" + blanks(10) + "__________" + blanks(3) + "__________");
  page.line();
  page.line();
  page.line();
  page.line(centred("Please write in the amount each team member has paid"));
}

}  // namespace

void BOWLRPFS() {
  ProcScope proc("BOWLRPFS");
  run_report({.table = "BOWLER",
              .index = "STR(BTEAMNO,4,0)+STR(BPOSITION,1,0)+STR(BNO,4,0)",
              .filter = [](const Table& t) { return t.num("BTEAMNO") != 0 && t.str("BTYPE") == "R"; },
              .message = "Printing Fee Statements ... Please wait"},
             [](ReportRun& r) {
               const int players = static_cast<int>(TEAMMAXP());
               double team = 0;
               std::optional<TeamSlots<std::string>> slots;
               for (; !r.area.eof(); r.area.skip()) {
                 if (!slots || r.area.num("BTEAMNO") != team) {
                   if (slots) PRTFEEST(r.page, team, slots->slots());
                   team = r.area.num("BTEAMNO");
                   slots.emplace(players, std::string(30, '_'));
                 }
                 slots->add(r.area.str("BNAME"), r.area.num("BPOSITION"));
               }
               if (slots) PRTFEEST(r.page, team, slots->slots());
             });
}

}  // namespace lr
