// The commits of a night: a 40-team league, one team after another as score
// entry posts them: each team's night is one transaction over BOWLER, TEAM,
// SCORES, TSCORES, AWARDS and the two indexes. Run it with the league on
// the file system to be measured ($LANEROLL_BENCH_DIR, for example a
// loop device mounted with -o sync); bench/compare-sqlite counts the syncs
// with strace.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "db/tables.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "league_gen.h"
#include "platform/table/workarea.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/scoring_procs.h"

namespace lr::bench {
namespace {

constexpr int kTeams = 40;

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
        n.positions[i].scores = {140.0 + i * 7 + week % 20, 150.0 + t % 30, 160.0 + (week + t) % 40};
      compute_night(n, rules);
      post_team_night(n);
    }
  }
  std::string dir;
  WorkAreas areas;
};

void BM_NightOf40TeamsOneCommitEach(benchmark::State& state) {
  League league;
  int week = 0;
  for (auto _ : state) league.post_night(week++);
  state.SetItemsProcessed(state.iterations() * kTeams);
  state.SetLabel("items are teams");
}
BENCHMARK(BM_NightOf40TeamsOneCommitEach)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace lr::bench
