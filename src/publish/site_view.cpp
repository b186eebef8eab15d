/*
 * Works out the orders and figures the site shows. team_standings and average_lists pick the
 * records, and in_report_order sorts them by the bytes of a report key, which reads its fields
 * through TeamFields or MemberFields. The lists are pointers into LeagueData and hold only while
 * its vectors stay as they are. For nights, member_night packs one score record, and order_nights
 * sorts a member's nights and replays them to fill in the averages.
 */
#include "publish/site_view.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "db/keys.h"
#include "league/member_figures.h"
#include "league/post_games.h"
#include "platform/core/error.h"

namespace lr {
namespace {

// The fields a report key reads, from a team or a member of the site.
class TeamFields : public KeyFields {
 public:
  explicit TeamFields(const SiteTeam& t) : t_(t) {}
  double number(std::string_view f) const override {
    // "TPTSQ3" reads quarters[2]; the test on the last character keeps the index within 0 to 3. A
    // field not listed ends in fail, so that a key can't quietly sort on a wrong value.
    if (f == "TPTSYTD") return t_.year_to_date;
    if (f.size() == 6 && f.substr(0, 5) == "TPTSQ" && f[5] >= '1' && f[5] <= '4')
      return t_.quarters[static_cast<size_t>(f[5] - '1')];
    if (f == "TNO") return t_.number;
    fail(Error{"publish", "TEAM.DBF", "no field " + std::string(f) + " for the site"});
  }
  // The field name is ignored: a key asking for text gets the name, and one asking for a date a
  // blank date.
  std::string text(std::string_view) const override { return t_.name; }
  Date date(std::string_view) const override { return {}; }

 private:
  const SiteTeam& t_;
};

class MemberFields : public KeyFields {
 public:
  explicit MemberFields(const SiteMember& m) : m_(m) {}
  double number(std::string_view f) const override {
    if (f == "BAVG") return m_.average;
    if (f == "BTEAMNO") return m_.team;
    if (f == "BPOSITION") return m_.position;
    if (f == "BNO") return m_.number;
    fail(Error{"publish", "BOWLER.DBF", "no field " + std::string(f) + " for the site"});
  }
  std::string text(std::string_view) const override { return m_.name; }
  Date date(std::string_view) const override { return {}; }

 private:
  const SiteMember& m_;
};

// `items` (in record order) as REPORT.NTX built on `expression` orders
// them: by the key's bytes, then by record number.
template <class T, class Fields>
std::vector<const T*> in_report_order(std::vector<const T*> items, std::string_view expression) {
  const KeyDef* key = report_key(expression);
  if (!key) fail(Error{"publish", std::string(expression), "not a report key"});
  std::vector<std::pair<std::string, const T*>> keyed;
  keyed.reserve(items.size());
  for (const T* t : items) {
    std::string k = key->build(Fields(*t));
    // All keys get the same length, so that the comparison runs over the full key width as in an
    // index.
    k.resize(key->size, ' ');
    keyed.emplace_back(std::move(k), t);
  }
  // The items come in record order and a stable sort keeps it among equal keys.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
  return items;
}

}  // namespace

Standings team_standings(const LeagueData& d) {
  Standings s;
  std::vector<const SiteTeam*> live;
  for (const SiteTeam& t : d.teams)
    if (!t.deleted) {
      live.push_back(&t);
      s.quarter = current_quarter(s.quarter, t.quarters);
    }
  s.year_to_date = in_report_order<SiteTeam, TeamFields>(live, "Descend(TPTSYTD)");
  // Built only now, as the loop above has to see all live teams before the quarter is settled;
  // quarter 3 gives "Descend(TPTSQ3)".
  s.quarter_order = in_report_order<SiteTeam, TeamFields>(live, "Descend(TPTSQ" + std::to_string(s.quarter) + ")");
  return s;
}

AverageLists average_lists(const LeagueData& d) {
  AverageLists a;
  std::vector<const SiteMember*> active, women, men;
  for (const SiteMember& m : d.members) {
    if (m.deleted) continue;
    // The Averages List's selection: regular members of each sex.
    if (m.regular && m.sex == "F") women.push_back(&m);
    if (m.regular && m.sex == "M") men.push_back(&m);
    if (m.active()) active.push_back(&m);
  }
  a.women = in_report_order<SiteMember, MemberFields>(women, "Descend(Round(BAVG,1))");
  a.men = in_report_order<SiteMember, MemberFields>(men, "Descend(Round(BAVG,1))");

  // The roster's order: by team, position, number.
  TeamGroup none;
  // Str pads on the left, so byte order is number order: team 12 as "  12" comes before team 100
  // as " 100".
  for (const SiteMember* m : in_report_order<SiteMember, MemberFields>(active, "Str(BTEAMNO,4,0)+Str(BPOSITION,1,0)+Str(BNO,4,0)")) {
    const SiteTeam* team = d.team(m->team);
    if (!team || team->deleted) {
      none.members.push_back(m);
      continue;
    }
    // Members of one team arrive together, so comparing with the last group is enough to know when
    // a new one starts.
    if (a.by_team.empty() || a.by_team.back().team != team) a.by_team.push_back({team, {}});
    a.by_team.back().members.push_back(m);
  }
  // They arrived in the order of team numbers that lead nowhere, so they are put in member number
  // order instead.
  std::sort(none.members.begin(), none.members.end(),
            [](const SiteMember* x, const SiteMember* y) { return x->number < y->number; });
  if (!none.members.empty()) a.by_team.push_back(std::move(none));
  return a;
}

MemberNight member_night(const ScoreRecord& s) {
  MemberNight n;
  const Date::YearMonthDay c = s.date.ymd();
  // Year, month and day are packed into one number that compares in date order: month 3 and day 5
  // add 305 to the year's part.
  n.date = static_cast<uint32_t>(c.year * 10000 + c.month * 100 + c.day);
  for (size_t g = 0; g < 3; ++g) {
    n.games[g] = static_cast<int16_t>(s.games[g]);
    n.types[g] = s.types[g];
  }
  n.handicap = static_cast<int16_t>(s.handicap);
  n.game_type = s.game_type;
  return n;
}

void order_nights(std::vector<MemberNight>& nights) {
  std::stable_sort(nights.begin(), nights.end(),
                   [](const MemberNight& a, const MemberNight& b) { return a.date < b.date; });
  // One record carries the running figures from night to night. It is not reset in the loop, and
  // the nights must already be in order.
  MemberRecord m;
  m.BNO = 1;  // any member but the vacancy
  for (MemberNight& n : nights) {
    const Games3 games{double(n.games[0]), double(n.games[1]), double(n.games[2])};
    const ScoreTypes3 types{n.types[0], n.types[1], n.types[2]};
    const CountedGames c = counted_games(games, types);
    post_games(m, Date{}, n.game_type, games, types, c.games, c.absent_pins, n.handicap, false, {});
    // Rounded, not cut off, so a product landing just under 1754 still counts as 1754 tenths.
    n.average_tenths = static_cast<int32_t>(std::lround(shown_average(m.BAVG) * 10));
  }
}

}  // namespace lr
