// BOWLRPSM: the season's record holders on one page, gathered from the
// tables before the printer is checked.
#include <array>
#include <cmath>
#include <string>

#include "db/keys.h"
#include "db/score_records.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/table/workarea.h"
#include "reports/frame.h"
#include "reports/layout.h"
#include "reports/report_procs.h"

namespace lr {

namespace {

// Where a record starts before anything is read. Highs start below 0, so that even a first game of
// 0 or an average that fell by 5 takes the record; lows start above the scores they are compared
// with, so that the first game bowled takes it.
constexpr double kHighStart = -999;
constexpr double kLowStart = 9999;

// One record: the best value so far and who holds it. The start is kept beside the value because
// found() knows a record by its having moved from there: a high of 0 is found, one still at -999
// is not.
struct Holder {
  Holder() : Holder(kHighStart) {}
  explicit Holder(double from) : start(from), value(from) {}
  double start;
  double value;
  double number = 0;
  std::string name;
  Date date{};

  bool found() const { return value != start; }
};

// These values index the holders and the label tables, so their order must match the labels. The
// printing also counts on it: team figures go out in pairs (0 and 1, 2 and 3), and from kMAverage
// on a value has a decimal.
enum TeamFigure { kGame, kGameH, kSeries, kSeriesH };
enum MemberFigure { kMGame, kMGameH, kMSeries, kMSeriesH, kMAverage, kMImproved };

// The highs come right from Holder's default start. The lows must be given theirs, since no score
// would ever be below -999.
struct Holders {
  std::array<Holder, 4> team_high;
  std::array<Holder, 4> team_low{Holder(kLowStart), Holder(kLowStart), Holder(kLowStart), Holder(kLowStart)};
  std::array<std::array<Holder, 6>, 2> member;  // [0] women, [1] men
};

// The name is taken at once, because the work area moves on to the next member.
void take_member(Holder& h, double value, const WorkArea& b) {
  h.value = value;
  h.number = b.num("BNO");
  h.name = fit(b.str("BNAME"), 30);
}

// Leaves the area at its end; the caller goes back to the record it was on.
void gather_members(WorkArea& b, Holders& all) {
  for (b.go_top(); !b.eof(); b.skip()) {
    if (b.str("BTYPE") != "R") continue;
    // Any sex other than F is counted with the men.
    auto& h = all.member[b.str("BSEX") == "F" ? 0 : 1];
    const char* const fields[] = {"BHIGAME", "BHIGAMEH", "BHISERIES", "BHISERIESH"};
    // A figure must be greater, not equal, so of two members with the same figure the one read
    // first keeps the record.
    for (int f = 0; f < 4; ++f)
      if (b.num(fields[f]) > h[static_cast<std::size_t>(f)].value)
        take_member(h[static_cast<std::size_t>(f)], b.num(fields[f]), b);
    // A member without a starting average or without an average cannot be the most improved: a
    // start of 0 and an average of 150 would pass for a gain of 150.
    const double avg = b.num("BAVG"), start = b.num("BSTARTAVG");
    // The test is on the unrounded figures, the value kept is rounded: a
    // later member a hair above the rounded value takes the record.
    if (start != 0 && avg != 0 && avg - start > h[kMImproved].value)
      take_member(h[kMImproved], round_half_away(avg, 1) - start, b);
    if (avg > h[kMAverage].value) take_member(h[kMAverage], round_half_away(avg, 1), b);
  }
}

// Only the team's number is kept here; the name is looked up once the gathering is over, for the
// final holders alone.
void take_team(Holder& h, double value, const TeamScoreRecord& night) {
  h.value = value;
  h.number = night.team;
  h.date = night.date;
}

void gather_nights(WorkArea& ts, Holders& all) {
  for (ts.go_top(); !ts.eof(); ts.skip()) {
    const TeamScoreRecord n = read_team_score(ts);
    // Nights entered as averages or as a tournament set no records, high or low.
    if (n.game_type == kGameAverages || n.game_type == kGameTournament) continue;
    const double hcap = n.handicap;
    const double series = n.series, series_h = n.series_handicap;
    bool all_bowled = true;
    for (const double game : n.totals) {
      if (game > all.team_high[kGame].value) take_team(all.team_high[kGame], game, n);
      if (game + hcap > all.team_high[kGameH].value) take_team(all.team_high[kGameH], game + hcap, n);
      // A game of 0 would win the low records, so it is kept out of them, and so is the whole
      // night's series: 800, 0 and 750 make 1550, which would beat a full series of 2400.
      if (game == 0) {
        all_bowled = false;
        continue;
      }
      if (game < all.team_low[kGame].value) take_team(all.team_low[kGame], game, n);
      if (game + hcap < all.team_low[kGameH].value) take_team(all.team_low[kGameH], game + hcap, n);
    }
    // The high series need no such test, as a game of 0 adds nothing to a series.
    if (series > all.team_high[kSeries].value) take_team(all.team_high[kSeries], series, n);
    if (series_h > all.team_high[kSeriesH].value) take_team(all.team_high[kSeriesH], series_h, n);
    if (all_bowled && series < all.team_low[kSeries].value) take_team(all.team_low[kSeries], series, n);
    if (all_bowled && series_h < all.team_low[kSeriesH].value) take_team(all.team_low[kSeriesH], series_h, n);
  }
}

// The labels of all three tables are padded to the same length, so that the values start in one
// column.
const char* const kTeamHighLabels[] = {"Team High Game Scratch .......... ", "Team High Game with Handicap .... ",
                                       "Team High Series Scratch ........ ", "Team High Series with Handicap .. "};
const char* const kTeamLowLabels[] = {"Team Low Game Scratch ........... ", "Team Low Game with Handicap ..... ",
                                      "Team Low Series Scratch ......... ", "Team Low Series with Handicap ... "};
// [figure][sex]
const char* const kMemberLabels[6][2] = {
    {"Ladies High Game Scratch ........ ", "Mens High Game Scratch .......... "},
    {"Ladies High Game with Handicap .. ", "Mens High Game with Handicap .... "},
    {"Ladies High Series Scratch ...... ", "Mens High Series Scratch ........ "},
    {"Ladies High Series with Handicap  ", "Mens High Series with Handicap .. "},
    {"Ladies High Average ............. ", "Mens High Average ............... "},
    {"Ladies Most Improved Average .... ", "Mens Most Improved Average ...... "},
};
// Blank lines after each pair of member figures.
constexpr int kMemberGaps[] = {1, 2, 1, 1, 1};

void print_team_pairs(Page& page, const std::array<Holder, 4>& h, const char* const labels[4]) {
  for (int pair = 0; pair < 2; ++pair) {
    for (int i = pair * 2; i < pair * 2 + 2; ++i) {
      const Holder& x = h[static_cast<std::size_t>(i)];
      if (!x.found()) continue;
      page.line(std::string(labels[i]) + num(x.value, 4) + " " + x.name + " on " + date_text(x.date));
      page.line();
    }
    // Printed after each pair even when neither record was found, so the spacing between the pairs
    // stays.
    page.line();
  }
}

std::string member_value(int figure, double v) {
  return figure >= kMAverage ? num(v, 5, 1) : num(v, 4);
}

void print(Page& page, const Holders& all) {
  page.new_page(standard_heading("League Summary Statistics as of " + date_text(DFLTDATE())));
  page.line(centred("Team Statistics"));
  page.line(centred("---------------"));
  page.line();
  print_team_pairs(page, all.team_high, kTeamHighLabels);
  print_team_pairs(page, all.team_low, kTeamLowLabels);
  page.line(centred("Member Statistics"));
  page.line(centred("-----------------"));
  page.line();
  // Stops before kMImproved, which is printed on its own below because a value of 0 is left out
  // here.
  for (int f = kMGame; f <= kMAverage; ++f) {
    for (int sex = 0; sex < 2; ++sex) {
      const Holder& x = all.member[static_cast<std::size_t>(sex)][static_cast<std::size_t>(f)];
      // A regular member who has not bowled still sets a high of 0, as 0 is above -999. The second
      // test keeps such a record off the page.
      if (!x.found() || x.value == 0) continue;
      page.line(std::string(kMemberLabels[f][sex]) + member_value(f, x.value) + " " + x.name);
      page.line();
    }
    for (int i = 0; i < kMemberGaps[f]; ++i) page.line();
  }
  // Most improved: shown even when 0 or negative.
  const Holder& women = all.member[0][kMImproved];
  const Holder& men = all.member[1][kMImproved];
  if (women.found()) {
    page.line(std::string(kMemberLabels[kMImproved][0]) + member_value(kMImproved, women.value) + " " + women.name);
    page.line();
  }
  if (men.found())
    page.line(std::string(kMemberLabels[kMImproved][1]) + member_value(kMImproved, men.value) + " " + men.name);
}

}  // namespace

void BOWLRPSM() {
  ProcScope proc("BOWLRPSM");
  require_no_waiting_esc();
  SHOWTODO("Gathering Statistics ... Please Wait");
  Holders all;
  WorkAreas& areas = work_areas();
  {
    WorkArea& b = areas.area("BOWLER");
    // gather_members walks the area to its end, so the current record is noted first and gone back
    // to afterwards.
    const uint32_t was = b.eof() ? 0 : b.recno();
    gather_members(b, all);
    b.go_to(was);
  }
  {
    WorkArea& ts = areas.area("TSCORES");
    // The order chosen here decides ties: the night read first keeps the record.
    OrderSwitch stored(ts, 0);
    gather_nights(ts, all);
  }
  for (Holder& h : all.team_high) h.name = rtrim(GETTNAME(h.number));
  for (Holder& h : all.team_low) h.name = rtrim(GETTNAME(h.number));

  require_printer();
  require_no_waiting_esc();
  PrintJob job("Printing Summary Statistics Report ... Please wait");
  print(job.page(), all);
  job.finish();
}

}  // namespace lr
