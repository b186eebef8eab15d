// BOWLRPBS, BOWLRPBH, BOWLRPHS, BOWLRPHH: the regular members ranked by best
// game and by high series, scratch and with handicap, women then men.
#include "platform/core/proc_scope.h"
#include "reports/layout.h"
#include "reports/ranked_list.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

struct Figure {
  const char* field;
  // Digits of the printed figure. num fills the field with asterisks when a number is too wide, so
  // a series of 1012 needs 4.
  int width;
  const char* message;
  const char* what;  // the titles after "Women's " / "Men's "
};

// One field serves both as the sort key and as the figure printed: BHIGAME gives the key
// Descend(BHIGAME), highest first.
void print_figure_list(const Figure& f) {
  // Local copies for the line lambda to capture by value, so it does not depend on f.
  const std::string field = f.field;
  const int width = f.width;
  print_ranked_list({
      .key = "Descend(" + field + ")",
      .also = {},
      .message = f.message,
      .women_title = std::string("Women's ") + f.what + " as of ",
      .men_title = std::string("Men's ") + f.what + " as of ",
      .heading = [](std::string_view title) { return standard_heading(title); },
      .line =
          [field, width](int rank, const WorkArea& m) {
            // The rank ends in column 20, the name fills 26 to 55 and the figure starts at 61,
            // whatever its width.
            return Line().at(11, num(rank, 10)).at(26, fit(m.str("BNAME"), 30)).at(61, num(m.num(field), width)).str();
          },
  });
}

}  // namespace

void BOWLRPBS() {
  ProcScope proc("BOWLRPBS");
  print_figure_list({"BHIGAME", 3, "Printing Best Game Report ... Please wait", "Best Game without Handicap"});
}

void BOWLRPBH() {
  ProcScope proc("BOWLRPBH");
  print_figure_list(
      {"BHIGAMEH", 3, "Printing Best Game with Handicap Report ... Please wait", "Best Game with Handicap"});
}

void BOWLRPHS() {
  ProcScope proc("BOWLRPHS");
  print_figure_list({"BHISERIES", 4, "Printing High Series Report ... Please wait", "High Series without Handicap"});
}

void BOWLRPHH() {
  ProcScope proc("BOWLRPHH");
  print_figure_list(
      {"BHISERIESH", 4, "Printing High Series with Handicap Report ... Please wait", "High Series with Handicap"});
}

}  // namespace lr
