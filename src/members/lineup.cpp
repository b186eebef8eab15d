// BOWLTELM: a team's line-up as the team screens show it.
#include <algorithm>
#include <string>
#include <vector>

#include "members/teams.h"
#include "platform/core/error.h"
#include "platform/core/proc_scope.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "league/arith.h"
#include "league/settings.h"

namespace lr {
namespace {

struct LineupEntry {
  double number;
  double position;
  std::string name;
  double average;
  double handicap;
  // Position as one digit, then the member number in four: by position,
  // then member; position 0 first, the vacant places (9) last.
  std::string key() const { return number_text(position, 1, 0) + number_text(number, 4, 0); }
};

struct Lineup {
  std::vector<LineupEntry> entries;
  bool members = false;  // at least one member is on the team
  bool more = false;     // members beyond the places shown
};

// The team's members in record order, up to the places, filled with the
// vacancy bowler and sorted.
Lineup find_lineup(double team, std::size_t places) {
  Lineup l;
  WorkArea& bowler = work_areas().area("BOWLER");
  for (bowler.go_top(); !bowler.eof(); bowler.skip()) {
    if (bowler.num("BTEAMNO") != team) continue;
    if (l.entries.size() == places) {
      l.more = true;
      break;
    }
    l.entries.push_back({bowler.num("BNO"), bowler.num("BPOSITION"), bowler.str("BNAME"),
                         ROUND(bowler.num("BAVG"), 1), bowler.num("BHCAP")});
  }
  l.members = !l.entries.empty();
  while (l.entries.size() < places) l.entries.push_back({0, 9, "John Doe", ROUND(JDOEAVG(), 1), JDOEHCAP()});
  std::stable_sort(l.entries.begin(), l.entries.end(),
                   [](const LineupEntry& a, const LineupEntry& b) { return a.key() < b.key(); });
  return l;
}

constexpr int kHeadRow = 9;
constexpr int kNameCol = 10;
constexpr int kAverageCol = 53;
constexpr int kHandicapCol = 68;

}  // namespace

bool BOWLTELM(double team) {
  ProcScope scope("BOWLTELM");
  const double places = TEAMMAXP();
  const Lineup l = find_lineup(team, static_cast<std::size_t>(std::max(places, 0.0)));
  Screen& s = screen();
  draw_texts({{kHeadRow, 10, "|--------- Team Members ----------|"},
              {kHeadRow, 50, "|-Average-|"},
              {kHeadRow, 65, "|-Handicap-|"}});
  int row = kHeadRow + 1;
  if (!l.members) {
    s.clear(row, 0, row, Screen::kCols - 1);
    s.say(row, kNameCol, " No members have been assigned");
    return false;
  }
  double averages = 0, handicaps = 0;
  for (const LineupEntry& e : l.entries) {
    s.clear(row, kNameCol, row, kNameCol + 69);
    s.say(row, kNameCol, number_text(e.number, 4, 0) + " " + e.name);
    display(row, kAverageCol, e.average, "999.9");
    display(row, kHandicapCol, e.handicap, "9999");
    averages += e.average;
    handicaps += e.handicap;
    ++row;
  }
  s.say(row, kAverageCol, "=====");
  s.say(row, kHandicapCol, "====");
  ++row;
  display(row, kAverageCol, safe_div(averages, places), "999.9");
  display(row, kHandicapCol, handicaps, "9999");
  if (l.more)
    draw_texts({{row + 1, kCentred,
                 "More than " + number_text(places, 2, 0) + " members are assigned but are not listed"}});
  return true;
}

}  // namespace lr
