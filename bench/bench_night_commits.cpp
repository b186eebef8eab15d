// The commits of a night: a 40-team league, one team after another as score
// entry posts them: each team's night is one transaction over BOWLER, TEAM,
// SCORES, TSCORES, AWARDS and the two indexes. Run it with the league on
// the file system to be measured ($LANEROLL_BENCH_DIR, for example a
// loop device mounted with -o sync); bench/compare-sqlite counts the syncs
// of each side with strace. Built with SQLite's development files, the same
// night also runs in SQLite, on a copy of the league with every column of
// every table and the same indexes (sqlite_league.h), for comparison.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/tables.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "league_gen.h"
#include "platform/table/workarea.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/scoring_procs.h"

#ifdef LANEROLL_BENCH_SQLITE
#include "sqlite_league.h"
#endif

namespace lr::bench {
namespace {

constexpr int kTeams = 40;

// The night's games of each position, in SQLite as in the tables.
double night_game(int week, int team, size_t position, int game) {
  switch (game) {
    case 0: return 140.0 + static_cast<double>(position) * 7 + week % 20;
    case 1: return 150.0 + team % 30;
    default: return 160.0 + (week + team) % 40;
  }
}

struct League {
  League() : dir(data_dir() + "/posting") {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    reset_settings();
    TEAMMAXP(5);
    TEAMMINP(3);
    DEFAVGM(150);
    DEFAVGF(130);
    areas.set_data_directory(dir);
    install_work_areas(&areas);
    CRMEMDB();
    CRTEAMDB();
    CRSCDB();
    CRTSCDB();
    CRAWARDDB();
    open_scoring_tables();
    const Date today = *Date::from_ymd(2026, 9, 1);
    for (int t = 1; t <= kTeams; ++t) {
      WorkArea& team = areas.select("TEAM");
      team.append_blank();
      fill_new_team(team, today);
      team.set_str("TNAME", "Team " + std::to_string(t));
      WorkArea& b = areas.select("BOWLER");
      for (int pos = 1; pos <= 5; ++pos) {
        b.append_blank();
        fill_new_bowler(b, today);
        b.set_str("BNAME", "Bowler " + std::to_string(t * 10 + pos));
        b.set_str("BTYPE", "R");
        b.set_str("BSEX", "M");
        b.set_num("BTEAMNO", t);
        b.set_num("BPOSITION", pos);
        b.set_num("BAVG", 150 + pos);
        b.set_num("BHCAP", 40);
        b.set_num("BNGAMES", 30);
      }
    }
    areas.commit_all();
  }
  ~League() {
    areas.close_all();
    install_work_areas(nullptr);
    reset_settings();
  }
  void post_night(int week) {
    const NightRules rules = current_night_rules();
    for (int t = 1; t <= kTeams; ++t) {
      TeamNight n;
      n.date = Date::from_ymd(2026, 9, 8)->plus_days(7 * week);
      n.game_type = kGameRegular;
      n.team = t;
      n.positions = load_lineup(areas.select("BOWLER"), t, rules);
      prepare_grid(n);
      for (size_t i = 0; i < n.positions.size(); ++i)
        n.positions[i].scores = {night_game(week, t, i, 0), night_game(week, t, i, 1), night_game(week, t, i, 2)};
      compute_night(n, rules);
      post_team_night(n);
    }
  }
  std::string dir;
  WorkAreas areas;
};

// Items per second on the clock, not the processor: a commit's time is
// mostly spent waiting for the disk.
void BM_NightOf40TeamsOneCommitEach(benchmark::State& state) {
  League league;
  int week = 0;
  for (auto _ : state) league.post_night(week++);
  state.SetItemsProcessed(state.iterations() * kTeams);
  state.SetLabel("items are teams");
}
BENCHMARK(BM_NightOf40TeamsOneCommitEach)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

#ifdef LANEROLL_BENCH_SQLITE

// The same league in SQLite (every column of every table, the indexes the
// program keeps: sqlite_league.h), and the same nights posted the same way,
// one transaction a team: in the rollback journal mode SQLite comes with,
// or write-ahead logging; full sync in both, so a commit is durable when it
// returns.
void BM_SqliteNightOf40TeamsOneCommitEach(benchmark::State& state, const char* journal_mode) {
  std::string db;
  {
    League league;  // the league the program's night posts into, copied
    league.areas.close_all();
    db = data_dir() + "/posting.sqlite";
    if (const std::string e = copy_league_to_sqlite(league.dir, db, true); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
  }
  reset_settings();
  TEAMMAXP(5);
  TEAMMINP(3);
  DEFAVGM(150);
  DEFAVGF(130);
  SqliteNight sqlite(db, journal_mode);
  if (!sqlite.error.empty()) {
    state.SkipWithError(sqlite.error.c_str());
    return;
  }
  const NightRules rules = current_night_rules();
  int week = 0;
  for (auto _ : state) {
    for (int t = 1; t <= kTeams; ++t) {
      TeamNight n;
      n.date = Date::from_ymd(2026, 9, 8)->plus_days(7 * week);
      n.game_type = kGameRegular;
      n.team = t;
      n.positions = sqlite.lineup(t, rules);
      prepare_grid(n);
      for (size_t i = 0; i < n.positions.size(); ++i)
        n.positions[i].scores = {night_game(week, t, i, 0), night_game(week, t, i, 1), night_game(week, t, i, 2)};
      compute_night(n, rules);
      if (!sqlite.post(n)) {
        state.SkipWithError(sqlite.error.c_str());
        return;
      }
    }
    ++week;
  }
  state.SetItemsProcessed(state.iterations() * kTeams);
  state.SetLabel("items are teams");
}
BENCHMARK_CAPTURE(BM_SqliteNightOf40TeamsOneCommitEach, delete_journal, "DELETE")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqliteNightOf40TeamsOneCommitEach, wal, "WAL")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

#endif

}  // namespace
}  // namespace lr::bench
