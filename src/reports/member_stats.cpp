/*
 * Builds the statistics columns of a member and the headings that stand over them. Both sides take
 * the same indent, so a line and its heading stay aligned only when the caller passes equal
 * values: 3 for the list by name, 6 for the roster.
 */
#include "reports/member_stats.h"

#include "league/member_figures.h"
#include "league/settings.h"
#include "platform/core/text.h"
#include "reports/layout.h"

namespace lr {

std::string statistics_columns(const WorkArea& b) {
  const double pins = total_pins(b.num("BAVG"), b.num("BNGAMES"));
  return num(b.num("BHCAP"), 4) + " " + num(pins, 6) + " " + num(b.num("BNGAMES"), 3) + "  " +
         num(shown_average(b.num("BAVG")), 5, 1) + "  " + num(b.num("BHIGAME"), 3) + "  " + num(b.num("BHIGAMEH"), 3) + " " +
         num(b.num("BHISERIES"), 4) + " " + num(b.num("BHISERIESH"), 4);
}

std::string member_stats_line(const WorkArea& b, int indent) {
  return blanks(indent) + fit(b.str("BNAME"), 30) + statistics_columns(b);
}

Heading statistics_heading(const std::string& title, int indent) {
  // With indent 3 the name fills columns 4 to 33 and the handicap 34 to 37, so "Hcp" starts one
  // column in, at 35, over its last three digits.
  return {centred(title), rule(), blanks(indent + 36) + "Total" + blanks(12) + "High Game" + " " + "High Series",
          blanks(indent + 31) + "Hcp" + blanks(3) + "Pins" + " " + "Games" + " " + "Avg" + blanks(3) + "Scr" +
              blanks(2) + "Hcp" + blanks(2) + "Scr" + blanks(2) + "Hcp"};
}

Heading RPMSHDG() {
  return statistics_heading(rtrim(LEAGUENAME()) + " Member Statistics by Name as of " + date_text(DFLTDATE()), 3);
}

Heading RPTRHDG() {
  return statistics_heading(rtrim(LEAGUENAME()) + " Roster and Statistics as of " + date_text(DFLTDATE()), 6);
}

}  // namespace lr
