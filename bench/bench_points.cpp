// Team points on a full season: ranking one night of 48 teams in a league
// whose TSCORES holds 36 nights, the whole procedure (screen headless, keys
// scripted) with the night's write-back committed; and the ranking rule
// alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "db/indexes.h"
#include "db/tables.h"
#include "league/settings.h"
#include "league/tscore.h"
#include "headless_run.h"
#include "league_gen.h"
#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "scoring/scoring_procs.h"

namespace lr::bench {
namespace {

constexpr int kTeams = 48;
constexpr int kNights = 36;
constexpr int kRankedNight = 20;  // in the middle of the season, not yet scored

Date night_date(int n) { return Date::from_ymd(2026, 9, 1)->plus_days(7 * (n - 1)); }

// Plausible games with handicap, different for each team and game.
double game(int night, int team, int g) { return 600 + (night * 37 + team * 53 + g * 29) % 300; }

// TEAM and TSCORES (with its index) of the season, written once; nights
// before the ranked one already carry points.
std::string make_season() {
  namespace fs = std::filesystem;
  const std::string dir = data_dir() + "/points";
  if (fs::exists(dir + "/TSCORES.DBF")) return dir;
  fs::create_directories(dir);
  WorkAreas areas;
  install_work_areas(&areas);
  areas.set_data_directory(dir);
  CRTEAMDB();
  CRTSCDB();
  WorkArea& teams = areas.use("TEAM");
  for (int t = 1; t <= kTeams; ++t) {
    teams.append_blank();
    fill_new_team(teams, night_date(1));
    teams.set_str("TNAME", "Team " + std::to_string(t));
  }
  WorkArea& ts = areas.use("TSCORES");
  for (int n = 1; n <= kNights; ++n) {
    for (int t = 1; t <= kTeams; ++t) {
      ts.append_blank();
      ts.set_date("TSDATE", night_date(n));
      ts.set_str("TSGTYPE", "R");
      ts.set_num("TSTNO", t);
      for (int g = 1; g <= 3; ++g) ts.set_num("TSCORE" + std::to_string(g), game(n, t, g) - 100);
      ts.set_num("TSHCAP", 100);
      const double points = n < kRankedNight ? (t % 4) : 0;
      ts.set_num("TSPOINTS1", points);
      ts.set_num("TSPOINTS", points);
    }
  }
  attach_index(ts, kTScoresIndexFile, TSCORESD_KEY);
  areas.close_all();
  install_work_areas(nullptr);
  return dir;
}

// The run the program gives the procedure; the scoring tables are opened
// as the scoring menu opens them.
struct Run : HeadlessRun {
  Run() : HeadlessRun(night_date(kNights)) {}
};

void copy_files(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const char* f : {"TEAM.DBF", "TSCORES.DBF", "TSCORESD.NTX"})
    fs::copy_file(from + "/" + f, to + "/" + f, fs::copy_options::overwrite_existing);
}

void BM_RankANightOf48Teams(benchmark::State& state) {
  const std::string season = make_season();
  const std::string work = data_dir() + "/points-run";
  Run run;
  for (auto _ : state) {
    state.PauseTiming();
    run.areas.close_all();
    copy_files(season, work);
    run.areas.set_data_directory(work);
    // What the scoring menu opens that the ranking reads.
    run.areas.use("TEAM");
    attach_index(run.areas.use("TSCORES"), kTScoresIndexFile, TSCORESD_KEY);
    run.areas.find("TSCORES")->set_order(0);
    DFLTDATE(night_date(kRankedNight));
    run.keys.push({Key::Enter, key_of('2'), Key::Enter, Key::Enter});
    state.ResumeTiming();
    BOWLSCFT();
  }
  WorkArea& ts = run.areas.select("TSCORES");
  ts.set_order(1);
  // Every game hands out 47 + 46 + ... + 0 points.
  double points = 0;
  const std::string date = night_date(kRankedNight).dtoc();
  for (ts.seek(date); !ts.eof() && ts.date("TSDATE").dtoc() == date; ts.skip()) points += ts.num("TSPOINTS");
  if (points != 3.0 * kTeams * (kTeams - 1) / 2) state.SkipWithError("the night was not ranked");
}
BENCHMARK(BM_RankANightOf48Teams)->Unit(benchmark::kMillisecond);

// The ranking rule alone: three games of 48 teams.
void BM_RankNightRule(benchmark::State& state) {
  std::vector<RankedTeam> night;
  for (int t = 1; t <= kTeams; ++t)
    night.push_back({.team = static_cast<double>(t),
                     .games = {game(kRankedNight, t, 1), game(kRankedNight, t, 2), game(kRankedNight, t, 3)}});
  for (auto _ : state) benchmark::DoNotOptimize(rank_night(night));
}
BENCHMARK(BM_RankNightRule)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lr::bench
