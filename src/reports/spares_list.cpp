// BOWLRPSL: the league's spares with average, handicap and games.
#include "league/member_figures.h"
#include "league/settings.h"
#include "platform/core/proc_scope.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

// Each member takes two lines, his text and a blank one.
void BOWLRPSL() {
  ProcScope proc("BOWLRPSL");
  const Heading heading = standard_heading("League Spares List as of " + date_text(DFLTDATE()));
  run_report({.table = "BOWLER",
              .index = "",
              .filter = [](const Table& t) { return t.str("BTYPE") == "S"; },
              .message = "Printing Spares Statistics Report ... Please wait"},
             [&](ReportRun& r) {
               for (; !r.area.eof(); r.area.skip()) {
                 // The page rule is asked ahead of a member's two lines, so a heading it prints
                 // comes before the member and never between his text and the blank line.
                 r.page.page_rule(heading);
                 // The fixed widths (4 for the number, 30 for the name, 5 for the average) keep
                 // the columns under each other. The average printed is what shown_average makes
                 // of BAVG.
                 r.page.line(num(r.area.num("BNO"), 4) + blanks(2) + fit(r.area.str("BNAME"), 30) + " Average: " +
                             num(shown_average(r.area.num("BAVG")), 5, 1) + "   Handicap: " + num(r.area.num("BHCAP"), 3) +
                             " Games:" + num(r.area.num("BNGAMES"), 4));
                 r.page.line();
               }
             });
}

}  // namespace lr
