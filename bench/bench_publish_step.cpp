// The site kept up to date inside the program (LANEROLL_PUBLISH): a team's
// night posted on a season league (48 teams, 300 members, 36 nights), as
// the score entry records it, with the program's own hook on the step and
// without it; and the republish after such a step alone (what the next
// menu does). The
// league is a copy of the season league, the site beside it, both in the
// benchmarks' directory ($LANEROLL_BENCH_DIR), on whatever disk holds it.
// Real time: the syncs are most of what a step costs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "db/rules_record.h"
#include "headless_run.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "league_gen.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/scoring_procs.h"
#include "shell/publish_after_steps.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kTeams = 48;

// A copy of the season league, open as the scoring menu opens it, with the
// site published into `site` when `publishing`.
class SeasonRun {
 public:
  explicit SeasonRun(bool publishing) : run_(season_night(kSeasonNights)) {
    const fs::path base = fs::path(data_dir()) / "publish_step";
    fs::remove_all(base);
    fs::create_directories(base);
    league_ = base / "league";
    site_ = base / "site";
    fs::copy(make_season_league(kSeasonScores), league_);
    if (publishing)
      ::setenv("LANEROLL_PUBLISH", site_.c_str(), 1);
    else
      ::unsetenv("LANEROLL_PUBLISH");
    run_.areas.set_data_directory(league_.string());
    load_rules_from_table();
    open_scoring_tables();
    publishing_ = std::make_unique<PublishAfterSteps>();
    publishing_->publish();
  }
  ~SeasonRun() { ::unsetenv("LANEROLL_PUBLISH"); }

  // The i-th team's night after the season's: each team once a night.
  TeamNight night(int i) {
    const NightRules rules = current_night_rules();
    TeamNight n;
    n.date = season_night(kSeasonNights + 1 + i / kTeams);
    n.game_type = kGameRegular;
    n.team = i % kTeams + 1;
    n.positions = load_lineup(run_.areas.select("BOWLER"), n.team, rules);
    prepare_grid(n);
    int g = 0;
    for (NightPosition& p : n.positions) p.scores = {140.0 + g++, 170, 205};
    compute_night(n, rules);
    run_.areas.select("SCORES");
    return n;
  }

  PublishAfterSteps& publishing() { return *publishing_; }

 private:
  HeadlessRun run_;
  fs::path league_, site_;
  std::unique_ptr<PublishAfterSteps> publishing_;
};

// Arg 1: with LANEROLL_PUBLISH (the posting's time includes what the hook
// does on the step).
void BM_PostSeasonTeamNight(benchmark::State& state) {
  SeasonRun run(state.range(0) != 0);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const TeamNight n = run.night(i++);
    state.ResumeTiming();
    benchmark::DoNotOptimize(post_team_night(n));
  }
}
BENCHMARK(BM_PostSeasonTeamNight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(48);

// The republish alone, after each team's night (posted outside the timing),
// as the next menu makes it.
void BM_RepublishAfterTeamNight(benchmark::State& state) {
  SeasonRun run(true);
  const StepObserver observer = set_step_observer({});  // the posting alone
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    post_team_night(run.night(i++));
    state.ResumeTiming();
    run.publishing().publish();
  }
  set_step_observer(observer);
}
BENCHMARK(BM_RepublishAfterTeamNight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(48);

}  // namespace
}  // namespace lr::bench
