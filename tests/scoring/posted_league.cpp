/*
 * Builds an empty league under fixed rules in a temporary directory and fills it with nights that
 * count as posted already. The rules are global settings, so the constructor and the destructor
 * both reset them. Tables are closed before their files are removed, then created and opened
 * again. Reading back disturbs the open tables, so night_points opens them again before it returns
 * its copy.
 */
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

void PostedLeague::post_night(Date day, const std::vector<TeamNightSeed>& teams) {
  for (const TeamNightSeed& n : teams)
    builder.team_night(as_posted({.date = day, .game_type = n.type.at(0), .team = n.team, .totals = n.totals,
                                 .handicap = n.hcap}));
}

void PostedLeague::post_scores(Date day, const std::vector<ScoreSeed>& scores) {
  for (const ScoreSeed& r : scores)
    builder.score({.date = day, .game_type = r.game_type.at(0), .member = r.member, .team = r.team,
                  .games = r.games, .types = {r.types.at(0), r.types.at(1), r.types.at(2)},
                  .handicap = r.hcap, .position = r.position});
}

void PostedLeague::set_team(uint32_t n, const std::string& field, double v) {
  // Here n is a record number counted from 1. Going back to the top afterwards keeps a later step
  // from starting on the record just changed.
  WorkArea& t = *s.tables().find("TEAM");
  t.go_to(n);
  t.set_num(field, v);
  t.go_top();
}

PostedLeague::NightPoints PostedLeague::night_points(Date day) {
  NightPoints out;
  // A team with two records on the same day would keep the later one, because the map is keyed by
  // team number alone.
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
