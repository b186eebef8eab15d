// BOWLRPAW: every logged award with the scores that earned it.
#include <cmath>
#include <string>

#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

void print_award(Page& page, const WorkArea& a) {
  // The whole part of the average; the tolerance keeps an average that is
  // whole in decimal (180.0 stored as 179.99999...) from losing one.
  const double whole = std::floor(a.num("AAVG") + 0.00001);
  const double s1 = a.num("ASCORE1"), s2 = a.num("ASCORE2"), s3 = a.num("ASCORE3");
  page.line(date_text(a.date("ADATE")) + blanks(2) + GETBNAME(a.num("ABNO")) + rtrim(a.str("AAWARD")));
  page.line(blanks(4) + "Average:" + num(a.num("AAVG"), 6, 1) + blanks(2) + "Handicap:" + num(a.num("AHCAP"), 4) +
            blanks(2) + "Based on " + num(a.num("AGAMES"), 4) + " games bowled.");
  page.line(blanks(4) + "Series Scores:" + num(s1, 5) + num(s2, 5) + num(s3, 5) + blanks(4) + "Total:" +
            num(a.num("ASERIES"), 5));
  // Pins over are taken from the whole average, once per game and three times for the series: with
  // 150.7 the base is 150, so 200, 160 and 140 give 50, 10 and -10, and a series of 500 gives 50.
  page.line(blanks(4) + "Pins Over Avg:" + num(s1 - whole, 5) + num(s2 - whole, 5) + num(s3 - whole, 5) + blanks(4) +
            "Total:" + num(a.num("ASERIES") - 3 * whole, 5));
  page.line();
}

}  // namespace

void BOWLRPAW() {
  ProcScope proc("BOWLRPAW");
  const Heading heading = standard_heading("ABC/WIBC Awards Earned as of " + date_text(DFLTDATE()));
  run_report({.table = "AWARDS", .index = "", .filter = {}, .message = "Printing ABC/WIBC Awards List ... Please wait"},
             [&](ReportRun& r) {
               // Order 0 is the stored record order. The switch ends with this lambda, putting the
               // former order back before run_report clears its filter; go_top is needed because
               // the first record was found under that former order.
               OrderSwitch stored(r.area, 0);
               r.area.go_top();
               int awards = 0;
               for (; !r.area.eof(); r.area.skip()) {
                 r.page.page_rule(heading);
                 ++awards;
                 print_award(r.page, r.area);
               }
               // An empty table prints nothing, not even the heading, because page_rule is reached
               // only from inside the loop.
               if (awards > 0) r.page.line(centred(num(awards, 5) + " awards earned so far this season"));
             });
}

}  // namespace lr
