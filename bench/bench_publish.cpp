// The league's web site: a season of a full-size league (48 teams, 300
// members, 36 nights, 52,000 score records) published into a new folder and
// again over its own site (nothing changed: nothing is written but the new
// files that are then thrown away), and 1,000,000 score records of 100
// members (every score read once; the memory beyond the pages being written
// is the nights of the bowler pages, 16 bytes a record). Run each alone
// (--benchmark_filter) to read its own peak memory. The site goes to the
// benchmarks' directory ($LANEROLL_BENCH_DIR), on whatever disk holds it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/tables.h"
#include "league_gen.h"
#include "platform/table/workarea.h"
#include "publish/publish.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

std::uintmax_t site_bytes(const fs::path& site) {
  std::uintmax_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(site))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

// 1,000,000 SCORES (20 teams of 5 over 10,000 nights) with their league:
// 100 members, 20 teams, the rules, no team nights or awards.
std::string make_million_league() {
  const std::string dir = data_dir() + "/publish1m";
  if (fs::exists(dir + "/SCORES.DBF")) return dir;
  fs::create_directories(dir);
  const std::string scores = make_scores(data_dir(), 1000000);
  fs::copy_file(scores, dir + "/SCORES.DBF");
  WorkAreas areas;
  install_work_areas(&areas);
  areas.set_data_directory(dir);
  CRMEMDB();
  CRTEAMDB();
  CRTSCDB();
  CRAWARDDB();
  CRRULEDB();
  WorkArea& rules = areas.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  WorkArea& t = areas.use("TEAM");
  for (int n = 1; n <= 20; ++n) {
    t.append_blank();
    fill_new_team(t, season_night(1));
    t.set_str("TNAME", "Team " + std::to_string(n));
  }
  WorkArea& b = areas.use("BOWLER");
  for (int m = 1; m <= 100; ++m) {
    b.append_blank();
    fill_new_bowler(b, season_night(1));
    b.set_str("BNAME", "Member " + std::to_string(m));
    b.set_str("BTYPE", "R");
    b.set_str("BSEX", m % 2 ? "F" : "M");
    b.set_num("BTEAMNO", (m - 1) / 5 + 1);
    b.set_num("BPOSITION", (m - 1) % 5 + 1);
  }
  areas.close_all();
  install_work_areas(nullptr);
  return dir;
}

void publish_fresh(benchmark::State& state, const std::string& league) {
  WorkAreas areas;
  areas.set_data_directory(league);
  const fs::path site = fs::path(data_dir()) / "publish_site";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(site);
    state.ResumeTiming();
    publish_league(areas, site.string());
  }
  state.counters["bytes"] = static_cast<double>(site_bytes(site));
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

// A season: one record a bowler a night; and the reports' benchmark's
// league, six times as many.
void BM_PublishSeason(benchmark::State& state) {
  publish_fresh(state, make_season_league(static_cast<uint32_t>(state.range(0))));
}
BENCHMARK(BM_PublishSeason)->Arg(kSeasonScores)->Arg(kReportsScores)->Unit(benchmark::kMillisecond);

void BM_PublishSeasonUnchanged(benchmark::State& state) {
  WorkAreas areas;
  areas.set_data_directory(make_season_league(kSeasonScores));
  const fs::path site = fs::path(data_dir()) / "publish_same";
  publish_league(areas, site.string());
  for (auto _ : state) publish_league(areas, site.string());
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}
BENCHMARK(BM_PublishSeasonUnchanged)->Unit(benchmark::kMillisecond);

void BM_Publish1MScores(benchmark::State& state) { publish_fresh(state, make_million_league()); }
BENCHMARK(BM_Publish1MScores)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lr::bench
