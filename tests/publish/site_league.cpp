#include "publish/site_league.h"

#include <array>
#include <string_view>

#include "db/tables.h"

namespace lr::test {
namespace {

Date day(int month, int d) { return *Date::from_ymd(2026, month, d); }

struct MemberSeed {
  const char* name;
  const char* sex;
  const char* type;
  int team, position;
  double average, games, handicap, high_game, high_game_h, high_series, high_series_h;
  bool deleted = false;
};

struct TeamSeed {
  const char* name;
  std::array<double, 4> quarters;
  bool deleted = false;
};

struct ScoreSeed {
  Date date;
  const char* type;
  int member, team, position;
  std::array<double, 3> games;
  const char* types;
  double hcap;
  bool deleted = false;
};

struct NightSeed {
  Date date;
  const char* type;
  int team;
  std::array<double, 3> games;
  double hcap;
  std::array<double, 3> points;
  double bonus;
  bool deleted = false;
};

struct AwardSeed {
  Date date;
  const char* type;
  int member;
  std::array<double, 3> games;
  double average, hcap, games_before;
  const char* award;
  bool deleted = false;
};

const MemberSeed kMembers[] = {
    // name, sex, type, team, position, average, games, hcap, hg, hgh, hs, hsh
    {kAccentedCp437, "F", "R", 1, 1, 183.3333, 9, 15, 210, 228, 600, 654},
    {kMarkupName, "M", "R", 2, 1, 172.0, 5, 25, 190, 220, 540, 630},
    {"Carl Made Inactive", "M", "I", 0, 0, 110.0, 3, 81, 120, 180, 330, 510},
    {"Dana No Games", "F", "R", 1, 2, 0, 0, 0, 0, 0, 0, 0},
    {"Eve Spare", "F", "S", 0, 0, 150.0, 3, 45, 160, 200, 450, 570},
    {"Fred Marked Deleted", "M", "R", 2, 2, 160.0, 3, 36, 160, 185, 480, 555, true},
    {kFormulaName, "M", "R", 4, 1, 299.0, 3, 0, 300, 300, 897, 897},
};

const TeamSeed kTeams[] = {
    {"Pin Pals", {10, 4.5, 0, 0}},
    {kMarkupName, {10, 4.5, 0, 0}},
    {"Gutter Gang", {20, 0, 0, 0}, true},
    {"Strike Force", {14.5, 1.5, 0, 0}},
    {"Spare Lanes", {0, 0, 0, 0}},
};

const ScoreSeed kScores[] = {
    {day(9, 1), "R", kZoe, 1, 1, {180, 190, 200}, "RRR", 20},
    {day(9, 1), "R", 0, 1, 9, {120, 120, 120}, "VVV", 70},
    {day(9, 1), "R", kBob, 2, 1, {150, 135, 170}, "RMR", 30},
    {day(9, 1), "R", kMarkedDeleted, 2, 2, {160, 160, 160}, "RRR", 25},
    {day(9, 1), "R", kInactive, 4, 1, {100, 110, 120}, "RRR", 60},
    {day(9, 1), "R", 0, kDeletedTeam, 9, {120, 120, 120}, "VVV", 70},
    {day(9, 3), "R", kSpare, 0, 0, {140, 150, 160}, "RRR", 40},
    {day(9, 8), "Q", kZoe, 1, 1, {210, 200, 190}, "RRR", 18},
    {day(9, 8), "Q", kBob, 2, 1, {140, 140, 140}, "MMM", 30},
    {day(9, 8), "Q", kBob, 0, 1, {190, 180, 170}, "PPP", 30},
    {day(9, 8), "Q", kFormula, 4, 1, {300, 299, 298}, "RRR", 0},
    {day(8, 25), "R", kZoe, 1, 1, {150, 160, 170}, "RRR", 25},
    {day(9, 8), "R", kNoGames, 1, 2, {100, 100, 100}, "RRR", 0, true},
};

const NightSeed kNights[] = {
    {day(9, 1), "R", 1, {600, 580, 590}, 90, {1, 2, 0}, 0},
    {day(9, 1), "R", 2, {610, 570, 600}, 80, {2, 0, 1}, 0},
    {day(9, 1), "R", 4, {590, 600, 580}, 60, {0, 1, 2}, 0},
    {day(9, 1), "R", kDeletedTeam, {360, 360, 360}, 210, {0, 0, 0}, 0},
    {day(9, 8), "Q", 1, {700, 0, 650}, 100, {2, 0, 1.5}, 1},
    {day(9, 8), "Q", 2, {690, 710, 640}, 80, {1, 2, 0.5}, 0},
    {day(9, 8), "Q", 4, {720, 680, 600}, 60, {0, 1, 1}, 0},
    {day(9, 15), "R", 1, {1, 1, 1}, 0, {0, 0, 0}, 0, true},
};

const AwardSeed kAwards[] = {
    {day(9, 8), "Q", kFormula, {300, 299, 298}, 0, 0, 0, "300 Game Award"},
    {day(9, 8), "Q", kFormula, {300, 299, 298}, 0, 0, 0, "299 Game Award"},
    {day(9, 1), "R", kBob, {150, 135, 170}, 170.5, 26, 2, "<i>Best</i> & Co"},
    {day(9, 1), "R", kZoe, {180, 190, 200}, 160.0, 36, 3, "Deleted Award", true},
    {day(9, 1), "R", kMarkedDeleted, {160, 160, 160}, 150.0, 45, 3, "Triplicate Award"},
};

}  // namespace

const std::vector<std::string>& private_texts() {
  static const std::vector<std::string> texts = {"12 Secret Lane", "Hiddenville", "N1H2X3", "ABC987654",
                                                 "5551234",        "5559876",     "555-1234"};
  return texts;
}

void write_site_league(WorkAreas& areas) {
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  CRRULEDB();
  const Date made = day(8, 1);

  WorkArea& rules = areas.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  rules.set_str("LNAME", kLeagueName);

  WorkArea& b = areas.use("BOWLER");
  for (const MemberSeed& m : kMembers) {
    b.append_blank();
    fill_new_bowler(b, made);
    b.set_str("BNAME", m.name);
    b.set_str("BSEX", m.sex);
    b.set_str("BTYPE", m.type);
    b.set_num("BTEAMNO", m.team);
    b.set_num("BPOSITION", m.position);
    b.set_num("BAVG", m.average);
    b.set_num("BNGAMES", m.games);
    b.set_num("BHCAP", m.handicap);
    b.set_num("BHIGAME", m.high_game);
    b.set_num("BHIGAMEH", m.high_game_h);
    b.set_num("BHISERIES", m.high_series);
    b.set_num("BHISERIESH", m.high_series_h);
    b.set_num("BSTARTAVG", 150.5);
    b.set_str("BSTREET", "12 Secret Lane");
    b.set_str("BCITYPROV", "Hiddenville ON");
    b.set_str("BPOSTALCD", "N1H2X3");
    b.set_str("BABCWIBCNO", "ABC987654");
    b.set_num("BHAREACD", 519);
    b.set_num("BHPHONE", 5551234);
    b.set_num("BWAREACD", 226);
    b.set_num("BWPHONE", 5559876);
    b.set_num("BWEXT", 4321);
    b.set_deleted(m.deleted);
  }

  WorkArea& t = areas.use("TEAM");
  for (const TeamSeed& s : kTeams) {
    t.append_blank();
    fill_new_team(t, made);
    t.set_str("TNAME", s.name);
    double ytd = 0;
    for (int q = 0; q < 4; ++q) {
      t.set_num("TPTSQ" + std::to_string(q + 1), s.quarters[static_cast<size_t>(q)]);
      ytd += s.quarters[static_cast<size_t>(q)];
    }
    t.set_num("TPTSYTD", ytd);
    t.set_deleted(s.deleted);
  }

  WorkArea& sc = areas.use("SCORES");
  for (const ScoreSeed& s : kScores) {
    sc.append_blank();
    sc.set_date("SDATE", s.date);
    sc.set_str("SGTYPE", s.type);
    sc.set_num("SBNO", s.member);
    sc.set_num("STNO", s.team);
    sc.set_num("SPOSITION", s.position);
    for (int g = 0; g < 3; ++g) {
      sc.set_num("SSCORE" + std::to_string(g + 1), s.games[static_cast<size_t>(g)]);
      sc.set_str("SSTYPE" + std::to_string(g + 1), std::string(1, s.types[g]));
    }
    sc.set_num("SHCAP", s.hcap);
    sc.set_deleted(s.deleted);
  }

  WorkArea& ts = areas.use("TSCORES");
  for (const NightSeed& n : kNights) {
    ts.append_blank();
    ts.set_date("TSDATE", n.date);
    ts.set_str("TSGTYPE", n.type);
    ts.set_num("TSTNO", n.team);
    double series = 0, series_h = 0, total = n.bonus;
    for (int g = 0; g < 3; ++g) {
      const double game = n.games[static_cast<size_t>(g)];
      ts.set_num("TSCORE" + std::to_string(g + 1), game);
      ts.set_num("TSPOINTS" + std::to_string(g + 1), n.points[static_cast<size_t>(g)]);
      series += game;
      series_h += game != 0 ? game + n.hcap : 0;
      total += n.points[static_cast<size_t>(g)];
    }
    ts.set_num("TSHCAP", n.hcap);
    ts.set_num("TSERIES", series);
    ts.set_num("TSERIESH", series_h);
    ts.set_num("TSPOINTSB", n.bonus);
    ts.set_num("TSPOINTS", total);
    ts.set_deleted(n.deleted);
  }

  WorkArea& aw = areas.use("AWARDS");
  for (const AwardSeed& a : kAwards) {
    aw.append_blank();
    aw.set_date("ADATE", a.date);
    aw.set_str("AGTYPE", a.type);
    aw.set_num("ABNO", a.member);
    double series = 0;
    for (int g = 0; g < 3; ++g) {
      aw.set_num("ASCORE" + std::to_string(g + 1), a.games[static_cast<size_t>(g)]);
      series += a.games[static_cast<size_t>(g)];
    }
    aw.set_num("AAVG", a.average);
    aw.set_num("AHCAP", a.hcap);
    aw.set_num("AGAMES", a.games_before);
    aw.set_num("ASERIES", series);
    aw.set_num("ASERIESH", series + 3 * a.hcap);
    aw.set_str("AAWARD", a.award);
    aw.set_deleted(a.deleted);
  }
  areas.close_all();
}

}  // namespace lr::test
