// BOWLRPAL: the regular members ranked by average, women then men.
#include "league/member_figures.h"
#include "platform/core/proc_scope.h"
#include "reports/layout.h"
#include "reports/ranked_list.h"
#include "reports/report_procs.h"

namespace lr {

// The key sorts on the average rounded to one decimal, highest first, so 150.04 and 150.01 both
// sort as 150.0 and the finer digits don't decide the order.
void BOWLRPAL() {
  ProcScope proc("BOWLRPAL");
  print_ranked_list({
      .key = "Descend(Round(BAVG,1))",
      .also = {},
      .message = "Printing Averages List ... Please wait",
      .women_title = "Women Ranked by Average as of ",
      .men_title = "Men Ranked by Average as of ",
      .heading =
          [](std::string_view title) {
            // Four standard lines and these two make six, the count a page starts from.
            Heading h = standard_heading(title);
            h.push_back(Line().at(40, "Total Pins").at(52, "Games").at(59, "Average").at(68, "Handicap").str());
            h.push_back("");
            return h;
          },
      .line =
          [](int rank, const WorkArea& m) {
            // Pins are worked out from average and games, not read from a field. A text wider than
            // its gap pushes later columns right, since at() then appends directly.
            return Line()
                .at(3, num(rank, 5))
                .at(10, fit(m.str("BNAME"), 30))
                .at(42, num(total_pins(m.num("BAVG"), m.num("BNGAMES")), 6))
                .at(51, num(m.num("BNGAMES"), 5))
                .at(60, num(shown_average(m.num("BAVG")), 5, 1))
                .at(69, num(m.num("BHCAP"), 4))
                .str();
          },
  });
}

}  // namespace lr
