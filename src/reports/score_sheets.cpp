// BOWLRPSS: a score sheet for each team, a league copy and a team copy on
// one page, each lineup slot with the average and handicap it bowls with.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "db/member_table.h"
#include "league/arith.h"
#include "league/basis.h"
#include "league/settings.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"
#include "reports/team_slots.h"

namespace lr {

namespace {

struct SheetSlot {
  std::string name;
  double average = 0;  // printed as a whole number
  double handicap = 0;
};

SheetSlot vacancy() { return {"John Doe", INT(ROUND(JDOEAVG(), 1)), JDOEHCAP()}; }

// The basis average and night handicap: an established member's own
// average with its fraction dropped, else the average he starts from.
SheetSlot slot_of(const WorkArea& member) {
  const MemberRecord m = read_member(member);
  const Basis b = CALC_BASIS(m);
  const bool established = m.BNGAMES >= ESTAVG();
  return {member.str("BNAME"), established ? INT(b.average) : b.average, b.handicap};
}

// One team's sheet, a page of its own; the team handicap is the line-up's
// (the first `lineup` slots). A team with members beyond the line-up whose
// team copy would run past the page's end has that copy on the next page.
void PRTSHEET(Page& page, double team, const std::vector<SheetSlot>& slots, std::size_t lineup) {
  double team_hcap = 0;
  for (std::size_t i = 0; i < slots.size() && i < lineup; ++i) team_hcap += slots[i].handicap;
  const std::string date = date_text(DFLTDATE());
  const auto copy = [&](const char* which) {
    page.line(centred(rtrim(LEAGUENAME()) + blanks(5) + " Series Scores for " + date + blanks(5) + which));
    page.line();
    page.line(blanks(20) + centred(team_title(team), 40) + "Lane  _____");
    page.line();
    page.line(blanks(33) + "Avg Hcap     1st    2nd    3rd   Total");
    page.line();
    for (const SheetSlot& s : slots) {
      page.line(blanks(3) + fit(s.name, 30) + num(s.average, 3) + " " + num(s.handicap, 4) +
                "    _____  _____  _____  _____");
      page.line();
    }
    page.line();
    page.line(blanks(45) + "_____  _____  _____  _____");
    page.line();
    page.line(blanks(30) + "Team Handicap " + num(team_hcap, 5) + blanks(2) + num(team_hcap, 5) + blanks(2) +
              num(team_hcap, 5) + blanks(2) + num(team_hcap * 3, 5));
    page.line();
    page.line();
    page.line(blanks(38) + "Total  _____  _____  _____  _____");
    page.line();
    page.line();
    page.line(centred("Please mark a 'P' beside any prebowls and an 'M' beside absentees"));
  };
  page.set_count(0);
  page.line();
  copy("(League Copy)");
  const double half = MAXLPP() / 2 + 1;
  const int copy_lines = 16 + 2 * static_cast<int>(slots.size());
  if (slots.size() > lineup && std::max<double>(page.count(), std::ceil(half)) + 2 + copy_lines > MAXLPP()) {
    page.form_feed();
    page.set_count(0);
    page.line();
  } else {
    while (page.count() < half) page.line();
    page.line();
    page.line();
  }
  copy("(Team Copy)");
  page.end_section();
}

}  // namespace

void BOWLRPSS() {
  ProcScope proc("BOWLRPSS");
  run_report({.table = "BOWLER",
              .index = "Str(BTEAMNO,4,0)+Str(BPOSITION,1,0)+Str(BNO,4,0)",
              .filter = [](const Table& t) { return t.num("BTEAMNO") != 0 && t.str("BTYPE") == "R"; },
              .message = "Printing Score Sheets ... Please wait"},
             [](ReportRun& r) {
               const int players = static_cast<int>(TEAMMAXP());
               double team = 0;
               std::optional<TeamSlots<SheetSlot>> slots;
               for (; !r.area.eof(); r.area.skip()) {
                 if (!slots || r.area.num("BTEAMNO") != team) {
                   if (slots) PRTSHEET(r.page, team, slots->slots(), slots->lineup());
                   team = r.area.num("BTEAMNO");
                   slots.emplace(players, vacancy());
                 }
                 slots->add(slot_of(r.area), r.area.num("BPOSITION"));
               }
               if (slots) PRTSHEET(r.page, team, slots->slots(), slots->lineup());
             });
}

}  // namespace lr
