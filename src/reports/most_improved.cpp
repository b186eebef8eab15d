// BOWLRPIA: the regular members with last year's average, ranked by how far
// their average has risen since (a fall is negative), women then men.
#include "league/member_figures.h"
#include "platform/core/proc_scope.h"
#include "reports/layout.h"
#include "reports/ranked_list.h"
#include "reports/report_procs.h"

namespace lr {

// The key subtracts the starting average from the current one rounded to one decimal, largest
// first: 152.34 against 148 sorts as 4.3, and a fall comes after every gain. Members whose
// starting average is 0 are left out, as their whole average would otherwise count as improvement.
void BOWLRPIA() {
  ProcScope proc("BOWLRPIA");
  print_ranked_list({
      .key = "Descend(Round(BAVG,1)-BSTARTAVG)",
      .also = [](const Table& t) { return t.num("BSTARTAVG") != 0; },
      .message = "Printing Most Improved Report ... Please wait",
      .women_title = "Women Ranked by Most Improved Average as of ",
      .men_title = "Men Ranked by Most Improved Average as of ",
      .heading =
          [](std::string_view title) {
            Heading h = standard_heading(title);
            h.push_back(Line().at(39, "Starting").at(50, "Current").at(58, "Improvement").str());
            h.push_back(Line().at(39, " Average").at(50, "Average").str());
            return h;
          },
      .line =
          [](int rank, const WorkArea& m) {
            // The same figure feeds the Current column and the improvement, so the two agree:
            // 152.3 less 148.0 prints 4.3.
            const double current = shown_average(m.num("BAVG"));
            return Line()
                .at(3, num(rank, 4))
                .at(9, fit(m.str("BNAME"), 30))
                .at(42, num(m.num("BSTARTAVG"), 5, 1))
                .at(52, num(current, 5, 1))
                .at(63, num(current - m.num("BSTARTAVG"), 6, 1))
                .str();
          },
  });
}

}  // namespace lr
