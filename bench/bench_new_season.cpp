// The new season on a large league: 1,000,000 score records with their
// date index, 300 members, 60 teams, a season of team scores and awards.
// Each iteration starts from a copy of the league (not timed); the pauses
// between the steps run on a clock that does not wait.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "league/settings.h"
#include "league_gen.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "utils/utils.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kScores = 1'000'000;
constexpr int kMembers = 300;
constexpr int kTeams = 60;

// The league, built once: SCORES of the generator plus the other tables.
const std::string& league_dir() {
  static const std::string dir = [] {
    const std::string d = data_dir() + "/new_season_league";
    fs::create_directories(d);
    const std::string scores = make_scores(data_dir(), kScores);
    fs::copy_file(scores, d + "/SCORES.DBF", fs::copy_options::overwrite_existing);
    WorkAreas areas;
    install_work_areas(&areas);  // the table routines use the run-wide areas
    areas.set_data_directory(d);
    CRMEMDB();
    CRTEAMDB();
    CRTSCDB();
    CRAWARDDB();
    CRRULEDB();
    WorkArea& b = areas.use("BOWLER");
    for (int i = 1; i <= kMembers; ++i) {
      b.append_blank();
      fill_new_bowler(b, areas.today());
      b.set_str("BNAME", "Member " + std::to_string(i));
      b.set_num("BAVG", 140 + i % 80 + 0.6667);
      b.set_num("BHCAP", (60 - i % 80) < 0 ? 0 : 60 - i % 80);
      b.set_num("BNGAMES", 90);
    }
    WorkArea& t = areas.use("TEAM");
    for (int i = 1; i <= kTeams; ++i) {
      t.append_blank();
      fill_new_team(t, areas.today());
      t.set_str("TNAME", "Team " + std::to_string(i));
    }
    WorkArea& ts = areas.use("TSCORES");
    for (int i = 1; i <= kTeams * 33; ++i) {
      ts.append_blank();
      ts.set_date("TSDATE", *Date::from_ymd(2026, 1 + i % 12, 1 + i % 28));
      ts.set_num("TSTNO", 1 + i % kTeams);
    }
    WorkArea& aw = areas.use("AWARDS");
    for (int i = 1; i <= 500; ++i) {
      aw.append_blank();
      aw.set_num("ABNO", 1 + i % kMembers);
      aw.set_str("AAWARD", "High Game");
    }
    WorkArea& r = areas.use("RULES");
    r.append_blank();
    fill_new_rules(r);
    WorkArea& s = areas.use("SCORES");
    attach_index(s, kScoresIndexFile, SCORESD_KEY);
    attach_index(ts, kTScoresIndexFile, TSCORESD_KEY);
    areas.close_all();
    install_work_areas(nullptr);
    return d;
  }();
  return dir;
}

void copy_league(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), fs::path(to) / e.path().filename());
}

void BM_NewSeason(benchmark::State& state) {
  const std::string& league = league_dir();  // before this function installs its own areas
  const std::string work = data_dir() + "/new_season_run";
  FakeClock clock(*Date::from_ymd(2026, 12, 22));
  ScriptedKeys keys(clock);
  Keyboard keyboard(keys, clock);
  HeadlessBackend backend;
  Screen screen(backend);
  WorkAreas areas;
  install_keyboard(&keyboard);
  install_screen(&screen);
  install_work_areas(&areas);
  const long rss_before = peak_rss_kb();  // the league built and copied once
  copy_league(league, work);
  for (auto _ : state) {
    state.PauseTiming();
    copy_league(league, work);
    areas.set_data_directory(work);
    keys.push(Key::Enter);  // yes
    state.ResumeTiming();
    start_new_season();
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
  state.counters["rss_kb_before"] = static_cast<double>(rss_before);
  install_work_areas(nullptr);
  install_screen(nullptr);
  install_keyboard(nullptr);
  fs::remove_all(work);
}
BENCHMARK(BM_NewSeason)->Unit(benchmark::kMillisecond)->Iterations(5);

// For comparison: SCORES and its index emptied in place inside one
// transaction, whose journal must hold every byte the zap cuts off.
void BM_ZapScoresInATransaction(benchmark::State& state) {
  const std::string& league = league_dir();
  const std::string work = data_dir() + "/new_season_zap";
  WorkAreas areas;
  install_work_areas(&areas);
  copy_league(league, work);
  for (auto _ : state) {
    state.PauseTiming();
    copy_league(league, work);
    areas.set_data_directory(work);
    state.ResumeTiming();
    WorkArea& s = areas.use("SCORES");
    attach_index(s, kScoresIndexFile, SCORESD_KEY);
    Transaction t;
    s.zap();
    t.commit();
    areas.close_all();
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
  install_work_areas(nullptr);
  fs::remove_all(work);
}
BENCHMARK(BM_ZapScoresInATransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lr::bench
