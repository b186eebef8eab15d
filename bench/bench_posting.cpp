// Posting a team's night on a league whose SCORES holds a million records
// against an empty league, and the way from a team number to the filled
// score grid on the large one.
//
// The league: 20 teams of 5, 100 members, TSCORES one record per team and
// night of SCORES, both indexes attached as the scoring menu attaches them.
// Each posting is the whole transaction, its commit (journal, fsync of
// every file) included; real and CPU time are both reported.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/tables.h"
#include "kit/screen_lines.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "league_gen.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/score_screens.h"
#include "scoring/scoring_procs.h"

namespace lr::bench {
namespace {

constexpr int kTeams = 20;
constexpr int kPlayers = 5;

void league_rules() {
  SCMARK(200);
  SCPERCENT(0.9);
  HCAPMIN(0);
  TEAMMAXP(kPlayers);
  TEAMMINP(3);
  ABPERCENT(0.9);
  ABPINS(0);
  JDOEAVG(120);
  use_palette(kColourPalette);
}

// A league in a directory of its own, open as the scoring menu opens it.
class League {
 public:
  explicit League(uint32_t scores)
      : clock_(*Date::from_ymd(2031, 1, 6)), keys_(clock_), keyboard_(keys_, clock_), backend_(true), screen_(backend_) {
    dir_ = std::filesystem::path(data_dir()) / ("posting-" + std::to_string(scores));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    install_keyboard(&keyboard_);
    install_screen(&screen_);
    install_work_areas(&areas_);
    league_rules();
    areas_.set_data_directory(dir_.string());
    CRMEMDB();
    CRTEAMDB();
    CRTSCDB();
    CRAWARDDB();
    if (scores == 0)
      CRSCDB();
    else
      std::filesystem::copy_file(make_scores(data_dir(), scores), dir_ / "SCORES.DBF");
    WorkArea& t = areas_.use("TEAM");
    for (int i = 0; i < kTeams; ++i) {
      t.append_blank();
      fill_new_team(t, areas_.today());
      t.set_str("TNAME", "Team " + std::to_string(i + 1));
    }
    WorkArea& b = areas_.use("BOWLER");
    for (int i = 0; i < kTeams * kPlayers; ++i) {
      b.append_blank();
      fill_new_bowler(b, areas_.today());
      b.set_str("BNAME", "Member " + std::to_string(i + 1));
      b.set_str("BSEX", "M");
      b.set_str("BTYPE", "R");
      b.set_num("BTEAMNO", i / kPlayers + 1);
      b.set_num("BPOSITION", i % kPlayers + 1);
      b.set_num("BAVG", 150 + i % 30);
      b.set_num("BNGAMES", 30);
      b.set_num("BHCAP", 40);
    }
    WorkArea& ts = areas_.use("TSCORES");
    for (uint32_t n = 1; n <= scores; n += kPlayers) {
      const ScoreRow r = score_row(n);
      ts.append_blank();
      ts.set_date("TSDATE", *Date::from_ymd(r.year, r.month, r.day));
      ts.set_str("TSGTYPE", "R");
      ts.set_num("TSTNO", r.team);
    }
    areas_.close_all();
    open_scoring_tables();  // builds both indexes
  }
  ~League() {
    areas_.close_all();
    install_work_areas(nullptr);
    install_screen(nullptr);
    install_keyboard(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // A night for the team as the entry screens leave it.
  TeamNight night(double team, Date date) {
    const NightRules rules = current_night_rules();
    TeamNight n;
    n.date = date;
    n.game_type = kGameRegular;
    n.team = team;
    n.positions = load_lineup(areas_.select("BOWLER"), team, rules);
    prepare_grid(n);
    int g = 0;
    for (NightPosition& p : n.positions) p.scores = {140.0 + g++, 170, 205};
    compute_night(n, rules);
    areas_.select("SCORES");
    return n;
  }

  WorkAreas& areas() { return areas_; }

 private:
  std::filesystem::path dir_;
  FakeClock clock_;
  ScriptedKeys keys_;
  Keyboard keyboard_;
  HeadlessBackend backend_;
  Screen screen_;
  WorkAreas areas_;
};

Date next_night(int i) { return Date::from_ymd(2031, 1, 6)->plus_days(i / kTeams * 7); }

void BM_PostTeamNight(benchmark::State& state) {
  League league(static_cast<uint32_t>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const TeamNight n = league.night(i % kTeams + 1, next_night(i));
    ++i;
    state.ResumeTiming();
    benchmark::DoNotOptimize(post_team_night(n));
  }
}
BENCHMARK(BM_PostTeamNight)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Iterations(400);

// The same night's writes alone: the posting runs inside an outer
// transaction that is rolled back (outside the timing), so this is the work
// of the posting without its commit to the disk.
void BM_PostTeamNightWithoutCommit(benchmark::State& state) {
  League league(static_cast<uint32_t>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const TeamNight n = league.night(i % kTeams + 1, next_night(i));
    ++i;
    {
      Transaction outer;
      state.ResumeTiming();
      benchmark::DoNotOptimize(post_team_night(n));
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PostTeamNightWithoutCommit)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)
    ->Iterations(400);

// From the team number to the score grid on the screen: the look-up for a
// night already entered, the line-up from BOWLER, the line-up screen and
// the grid drawn.
void BM_TeamNumberToGrid(benchmark::State& state) {
  League league(static_cast<uint32_t>(state.range(0)));
  const NightRules rules = current_night_rules();
  int i = 0;
  for (auto _ : state) {
    const double team = i % kTeams + 1;
    const Date date = next_night(i);
    ++i;
    WorkArea& scores = league.areas().select("SCORES");
    benchmark::DoNotOptimize(night_entered(scores, date, team));
    TeamNight n;
    n.date = date;
    n.team = team;
    n.positions = load_lineup(league.areas().select("BOWLER"), team, rules);
    SHOWSCRN("Add Series Scores");
    for (std::size_t p = 0; p < n.positions.size(); ++p) screen().say(7 + static_cast<int>(p), 21, n.positions[p].name);
    prepare_grid(n);
    SHOWSCRN("Add Series Scores");
    draw_grid_heading(n.date);
    for (std::size_t p = 0; p < n.positions.size(); ++p) draw_grid_line(grid_row(p), n.positions[p]);
    screen().refresh();
  }
}
BENCHMARK(BM_TeamNumberToGrid)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lr::bench
