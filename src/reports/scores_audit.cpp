// BOWLRPMA: every stored score record of one member, in the order entered,
// with the pinfall, games and average they add up to.
#include <string>

#include "db/score_records.h"
#include "kit/screen_stack.h"
#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/table/selection_scope.h"
#include "platform/table/workarea.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

std::string game_type(char code) {
  switch (code) {
    case kGameRegular: return "Regular    ";
    case kGameQuarterEnd: return "Quarter End";
    case kGameTournament: return "Tournament ";
    case kGameAverages: return "Averages   ";
    default: return "Unknown    ";
  }
}

// The member chosen from BOWLER's first record, or none; the screen is put
// back as it was.
bool choose_member(double& number, std::string& name) {
  DP_PUSHVID();
  SelectionScope list("BOWLER");
  WorkArea& b = list.area();
  b.go_top();
  const bool chosen = BOWLMEMF();
  DP_POPVIDE();
  if (!chosen) return false;
  number = b.num("BNO");
  name = rtrim(b.str("BNAME"));
  return true;
}

}  // namespace

void BOWLRPMA() {
  ProcScope proc("BOWLRPMA");
  require_printer();
  require_no_waiting_esc();
  double member = 0;
  std::string name;
  if (!choose_member(member, name)) return;

  PrintJob job("Printing Member Audit for " + name + "... Please wait");
  Page& page = job.page();
  const Heading heading = {
      centred(rtrim(LEAGUENAME())),
      centred("Individual Scores Audit as of " + date_text(work_areas().today())),
      centred("for " + name),
      rule(),
      "    Game Date  Game Type    Game 1    Game 2    Game 3     Series   Handicap",
      "",
  };
  WorkArea& sc = work_areas().area("SCORES");
  OrderSwitch stored(sc, 0);
  Selection mine(sc, [member](const Table& t) { return t.num(scores_field::kMember) == member; });
  double pinfall = 0, games = 0;
  for (; !sc.eof(); sc.skip()) {
    page.page_rule(heading);
    const ScoreRecord r = read_score(sc);
    std::string line = blanks(4) + date_text(r.date) + blanks(3) + game_type(r.game_type);
    for (std::size_t g = 0; g < 3; ++g) {
      const char type = r.types[g];
      const std::string mark = type == kScoreBowled ? blanks(3) : "(" + std::string(1, type) + ")";
      line += blanks(4) + num(r.games[g], 3) + mark;
      if (type != kScoreMissing) {
        pinfall += r.games[g];
        ++games;
      }
    }
    line += blanks(4) + num(series_of(r.games), 4) + blanks(6) + num(r.handicap, 3);
    page.line(line);
  }
  // The notes line is not counted: the look-ahead below is for the blank
  // line and the three totals, so a page that ends with them is no longer
  // than one full of records.
  page.uncounted(centred("Notes: (M)-absent/missing score (P)-prebowl score"));
  if (page.begun() && page.full(4)) {
    page.form_feed();
    for (std::size_t i = 0; i < 4; ++i) page.uncounted(heading[i]);
  }
  page.line();
  page.line(blanks(30) + "Pinfall:" + num(pinfall, 8));
  page.line(blanks(30) + "Games  :" + num(games, 8));
  if (games != 0)
    page.line(blanks(30) + "Average:" + num(pinfall / games, 10, 1));
  else
    page.line(centred("Average:" + num(0, 10, 1)));
  // The audit always ends its page, also when the member has no scores.
  page.form_feed();
  page.set_count(Page::kNoPage);
  job.finish();
}

}  // namespace lr
