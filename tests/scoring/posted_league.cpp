#include "posted_league.h"

#include <filesystem>

#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "scoring/scoring_procs.h"

namespace lr::test {

Date night(int day) { return *Date::from_ymd(2026, 12, day); }

PostedLeague::PostedLeague() {
  reset_settings();
  use_palette(kColourPalette);
  SCMARK(200);
  SCPERCENT(0.9);
  TEAMMAXP(5);
  TEAMMINP(3);
  JDOEAVG(120);
  s.tables().set_data_directory(dir.str());
  fresh_league();
}

void PostedLeague::fresh_league() {
  s.tables().close_all();
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  open_tables();
}

PostedLeague::~PostedLeague() { reset_settings(); }

void PostedLeague::open_tables() {
  s.tables().close_all();
  open_scoring_tables();
}

void PostedLeague::seed_teams(int count) {
  for (int i = 1; i <= count; ++i) seed_team("Team " + std::to_string(i));
}

void PostedLeague::seed_team(const std::string& name, bool deleted) {
  WorkArea& t = *s.tables().find("TEAM");
  t.append_blank();
  fill_new_team(t, *Date::from_ymd(2026, 9, 1));
  t.set_str("TNAME", name);
  t.set_deleted(deleted);
  t.go_top();
}

void PostedLeague::seed_member(const std::string& name, double team) {
  WorkArea& b = *s.tables().find("BOWLER");
  b.append_blank();
  fill_new_bowler(b, *Date::from_ymd(2026, 9, 1));
  b.set_str("BNAME", name);
  b.set_str("BTYPE", "R");
  b.set_num("BTEAMNO", team);
  b.go_top();
}

void PostedLeague::post_night(Date day, const std::vector<TeamNightSeed>& teams) {
  WorkArea& t = *s.tables().find("TSCORES");
  for (const TeamNightSeed& n : teams) {
    t.append_blank();
    t.set_date("TSDATE", day);
    t.set_str("TSGTYPE", n.type);
    t.set_num("TSTNO", n.team);
    t.set_num("TSCORE1", n.totals[0]);
    t.set_num("TSCORE2", n.totals[1]);
    t.set_num("TSCORE3", n.totals[2]);
    t.set_num("TSHCAP", n.hcap);
    const double series = n.totals[0] + n.totals[1] + n.totals[2];
    double with = series;
    for (double g : n.totals)
      if (g != 0) with += n.hcap;
    t.set_num("TSERIES", series);
    t.set_num("TSERIESH", with);
    for (const char* f : {"TSPOINTS", "TSPOINTS1", "TSPOINTS2", "TSPOINTS3", "TSPOINTSB"}) t.set_num(f, 0);
  }
  t.go_top();
}

void PostedLeague::post_scores(Date day, const std::vector<ScoreSeed>& scores) {
  WorkArea& w = *s.tables().find("SCORES");
  for (const ScoreSeed& r : scores) {
    w.append_blank();
    w.set_date("SDATE", day);
    w.set_str("SGTYPE", r.game_type);
    w.set_num("SBNO", r.member);
    w.set_num("STNO", r.team);
    w.set_num("SSCORE1", r.games[0]);
    w.set_num("SSCORE2", r.games[1]);
    w.set_num("SSCORE3", r.games[2]);
    w.set_num("SHCAP", r.hcap);
    w.set_str("SSTYPE1", r.types.substr(0, 1));
    w.set_str("SSTYPE2", r.types.substr(1, 1));
    w.set_str("SSTYPE3", r.types.substr(2, 1));
    w.set_num("SPOSITION", r.position);
  }
  w.go_top();
}

void PostedLeague::set_team(uint32_t n, const std::string& field, double v) {
  WorkArea& t = *s.tables().find("TEAM");
  t.go_to(n);
  t.set_num(field, v);
  t.go_top();
}

PostedLeague::NightPoints PostedLeague::night_points(Date day) {
  NightPoints out;
  for (const Row& r : read_back("TSCORES"))
    if (r.date("TSDATE") == day)
      out[r.num("TSTNO")] = {r.num("TSPOINTS1"), r.num("TSPOINTS2"), r.num("TSPOINTS3"), r.num("TSPOINTSB"),
                             r.num("TSPOINTS")};
  reopen();
  return out;
}

bool PostedLeague::shown(const std::string& text) const {
  for (const std::string& picture : keys.screens())
    if (picture.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace lr::test
