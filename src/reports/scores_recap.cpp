// BOWLRPSR: the scores recap of one night, a block per team with the team's
// totals worked out again from the stored individual scores.
#include "reports/scores_recap.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "db/keys.h"
#include "db/score_records.h"
#include "db/tables.h"
#include "kit/notify.h"
#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/table/workarea.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_date.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

struct Slot {
  ScoreRecord score;
  std::string name = std::string(30, ' ');
};

struct TeamBlock {
  double team = 0;
  std::vector<Slot> slots;
};

// The next team's records of the night, from the current one on.
TeamBlock read_team(WorkArea& sc, Date date) {
  TeamBlock b;
  b.team = read_score(sc).team;
  for (const ScoreRecord& r : read_team_night(sc, date, b.team))
    b.slots.push_back({r, r.member == 0 ? fit("John Doe", 30) : GETBNAME(r.member)});
  return b;
}

char mark(char type) {
  if (type == kScoreBowled) return ' ';
  return type >= 'A' && type <= 'Z' ? static_cast<char>(type - 'A' + 'a') : type;
}

// The columns put these 4-wide totals over the same last digit as the 3-wide scores of the slot
// rows, which start one column further right. The final figure is the sum of the three games.
std::string totals_line(const char* label, const std::array<double, 3>& g) {
  return Line()
      .at(14, label)
      .at(55, num(g[0], 4))
      .at(60, num(g[1], 4))
      .at(65, num(g[2], 4))
      .at(71, num(g[0] + g[1] + g[2], 4))
      .str();
}

void print_team(Page& page, const TeamBlock& b, const std::string& date) {
  const int positions = static_cast<int>(TEAMMAXP());
  // A night stored when the league had more players a team than now shows
  // every one of its records: the block grows instead of hiding them.
  const int slots = std::max(positions, static_cast<int>(b.slots.size()));
  if (page.count() + 9 + slots > MAXLPP()) RPSRHEAD(page, date);

  std::array<int, 3> present{slots, slots, slots};
  for (const Slot& s : b.slots)
    if (s.score.member == 0)
      for (int& p : present) --p;

  page.line();
  page.line(centred(num(b.team, 4) + " " + rtrim(GETTNAME(b.team))));
  page.line();
  page.line(blanks(12) + "|-------------Name------------| |-HCP-|  |----Scores----|");

  std::array<double, 3> scratch{0, 0, 0};
  double hcap_sum = 0;
  const Slot empty;
  for (int i = 0; i < slots; ++i) {
    const Slot& slot = i < static_cast<int>(b.slots.size()) ? b.slots[static_cast<std::size_t>(i)] : empty;
    const ScoreRecord& s = slot.score;
    Line l;
    l.at(9, num(s.member, 4)).at(14, fit(slot.name, 30)).at(46, num(s.handicap, 4));
    for (std::size_t g = 0; g < 3; ++g) {
      if (s.types[g] == kScoreMissing) --present[g];
      l.at(56 + 5 * static_cast<int>(g), num(s.games[g], 3) + mark(s.types[g]));
      scratch[g] += s.games[g];
    }
    l.at(71, num(series_of(s.games), 4));
    hcap_sum += s.handicap;
    page.line(l);
  }

  // A game with fewer players present than the league's minimum counts for
  // nothing: no scratch total and no handicap.
  std::array<double, 3> game_hcap{0, 0, 0};
  std::array<double, 3> with_hcap{0, 0, 0};
  for (int g = 0; g < 3; ++g) {
    if (present[g] < TEAMMINP())
      scratch[g] = 0;
    else
      game_hcap[g] = hcap_sum;
    with_hcap[g] = scratch[g] + game_hcap[g];
  }
  const std::string bars = blanks(54) + "==== ==== ====  ====";
  page.line(bars);
  page.line(totals_line("Sub-Total of Team Scores", scratch));
  page.line(totals_line("Team Handicap", game_hcap));
  page.line(bars);
  page.line(totals_line("Total Team Scores with Handicap", with_hcap));
  page.line(rule());
}

}  // namespace

int RPSRHEAD(Page& page, const std::string& date) {
  page.new_page({centred(rtrim(LEAGUENAME())), centred("Scores Recap Report for " + date), rule()});
  return page.count();
}

void BOWLRPSR() {
  ProcScope proc("BOWLRPSR");
  require_no_waiting_esc();
  const std::optional<Date> asked = ask_game_date();
  if (!asked) return;
  const Date date = DFLTDATE(*asked);
  const std::string shown = date_text(date);

  require_printer();
  PrintJob job("Printing Scores Recap Report ... Please wait");
  WorkArea& sc = work_areas().area("SCORES");
  OrderSwitch by_date(sc, permanent_order(sc, kScoresIndexFile, SCORESD_KEY));
  Selection team_scores(sc, [](const Table& t) { return t.num(scores_field::kTeam) != 0; });
  if (!sc.seek(key_dtoc(date))) {
    notify("Game scores for " + shown + ";could not be found.");
    job.finish();
    return;
  }
  Page& page = job.page();
  while (!sc.eof() && read_score(sc).date == date) print_team(page, read_team(sc, date), shown);
  job.finish();
}

}  // namespace lr
