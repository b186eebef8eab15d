// BOWLRPTS: turkey shoot sheets, the regular members on teams from the best
// average down in groups of a team's size, each handicapped against the best
// of its group.
#include <string>
#include <vector>

#include "league/arith.h"
#include "league/settings.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

struct Shooter {
  std::string name;
  double average = 0;   // fraction dropped
  double handicap = 0;  // over the group's best member
};

// One group's sheet, a page of its own however long.
void PRNSHEET(Page& page, const std::vector<Shooter>& group) {
  page.set_count(0);
  page.line();
  page.line(centred(rtrim(LEAGUENAME()) + blanks(5) + " Turkey Shoot Scores " + blanks(5) + date_text(DFLTDATE())));
  page.line();
  page.line(blanks(63) + "Adjusted Running");
  page.line(blanks(31) + "Avg  Hcap        Score  + Hcap =  Score   Total");
  page.line();
  for (const Shooter& s : group) {
    const std::string hcap = num(s.handicap, 4);
    page.line();
    page.line();
    page.line(fit(s.name, 30) + " " + num(s.average, 3) + " " + hcap + blanks(2) + "Game 1 ______ +" + hcap +
              blanks(2) + "= ______");
    for (const char* game : {"Game 2", "Game 3"}) {
      page.line();
      page.line(blanks(41) + game + " ______ +" + hcap + blanks(2) + "= ______" + blanks(2) + "______");
    }
  }
  page.line();
  page.line();
  page.line(centred("Please return this sheet to your league secretary."));
  page.end_section();
}

}  // namespace

void BOWLRPTS() {
  ProcScope proc("BOWLRPTS");
  run_report({.table = "BOWLER",
              .index = "Descend(BAVG)",
              .filter = [](const Table& t) { return t.num("BTEAMNO") != 0 && t.str("BTYPE") == "R"; },
              .message = "Printing Turkey Shoot Score Sheets ... Please wait"},
             [](ReportRun& r) {
               const std::size_t size = static_cast<std::size_t>(TEAMMAXP() > 1 ? TEAMMAXP() : 1);
               std::vector<Shooter> group;
               double base = 0;
               for (; !r.area.eof(); r.area.skip()) {
                 if (group.empty()) base = r.area.num("BHCAP");
                 group.push_back({r.area.str("BNAME"), INT(ROUND(r.area.num("BAVG"), 1)), r.area.num("BHCAP") - base});
                 if (group.size() == size) {
                   PRNSHEET(r.page, group);
                   group.clear();
                 }
               }
               if (!group.empty()) PRNSHEET(r.page, group);
             });
}

}  // namespace lr
