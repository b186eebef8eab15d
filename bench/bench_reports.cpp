// Reports on full-size leagues: the weekly batch of a league of 48 teams and
// 300 members over a 36-night season (52,000 score records), as text and as
// PDF, and the member
// scores audit of one member over 1,000,000 score records. The output goes
// to a report file; the screen is headless and the keys scripted. Run each
// alone (--benchmark_filter) to read its own peak memory.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/indexes.h"
#include "db/tables.h"
#include "league/settings.h"
#include "headless_run.h"
#include "league_gen.h"
#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/printer/printer.h"
#include "platform/printer/status.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "reports/report_procs.h"
#include "reports/reports_menu.h"

namespace lr::bench {
namespace {

constexpr int kTeams = 48;
constexpr int kPlayers = 5;
constexpr int kMembers = 300;
constexpr int kNights = 36;
constexpr int kScores = 52000;
constexpr int kAwards = 200;

Date night_date(int n) { return Date::from_ymd(2026, 9, 1)->plus_days(7 * (n - 1)); }

// A cheap deterministic spread.
int spread(uint32_t n, int shift, int range) { return static_cast<int>(((n * 2654435761u) >> shift) % range); }

// BOWLER, TEAM, SCORES, TSCORES and AWARDS of the season, written once.
std::string make_league() {
  namespace fs = std::filesystem;
  const std::string dir = data_dir() + "/reports";
  if (fs::exists(dir + "/AWARDS.DBF")) return dir;
  fs::create_directories(dir);
  WorkAreas areas;
  install_work_areas(&areas);
  areas.set_data_directory(dir);
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  WorkArea& teams = areas.use("TEAM");
  for (int t = 1; t <= kTeams; ++t) {
    teams.append_blank();
    fill_new_team(teams, night_date(1));
    teams.set_str("TNAME", "Team " + std::to_string(t));
    teams.set_num("TPTSQ1", spread(t, 3, 60));
    teams.set_num("TPTSQ2", spread(t, 7, 60));
    teams.set_num("TPTSYTD", teams.num("TPTSQ1") + teams.num("TPTSQ2"));
  }
  WorkArea& b = areas.use("BOWLER");
  for (int m = 1; m <= kMembers; ++m) {
    b.append_blank();
    fill_new_bowler(b, night_date(1));
    const bool regular = m <= kTeams * kPlayers;
    b.set_str("BNAME", (m % 3 ? "Pat Member" : "Member, Chris") + std::to_string(m));
    b.set_str("BTYPE", regular ? "R" : (m % 3 ? "S" : "I"));
    b.set_str("BSEX", m % 2 ? "F" : "M");
    b.set_num("BTEAMNO", regular ? (m - 1) / kPlayers + 1 : 0);
    b.set_num("BPOSITION", regular ? (m - 1) % kPlayers + 1 : 0);
    const double avg = 120 + spread(m, 5, 9000) / 100.0;
    b.set_num("BAVG", avg);
    b.set_num("BSTARTAVG", 120 + spread(m, 11, 800) / 10.0);
    b.set_num("BHCAP", (220 - avg) * 0.8);
    b.set_num("BNGAMES", 3 * kNights);
    b.set_num("BHIGAME", avg + 40);
    b.set_num("BHIGAMEH", avg + 60);
    b.set_num("BHISERIES", 3 * avg + 80);
    b.set_num("BHISERIESH", 3 * avg + 140);
    b.set_str("BSTREET", std::to_string(m) + " Main Street");
    b.set_str("BCITYPROV", "Guelph, ON");
    b.set_num("BHPHONE", 5550000 + m);
  }
  WorkArea& ts = areas.use("TSCORES");
  for (int n = 1; n <= kNights; ++n)
    for (int t = 1; t <= kTeams; ++t) {
      ts.append_blank();
      ts.set_date("TSDATE", night_date(n));
      ts.set_str("TSGTYPE", "R");
      ts.set_num("TSTNO", t);
      double series = 0;
      for (int g = 1; g <= 3; ++g) {
        const int game = 700 + spread(n * 100 + t * 3 + g, 9, 250);
        ts.set_num("TSCORE" + std::to_string(g), game);
        series += game;
      }
      ts.set_num("TSHCAP", 100);
      ts.set_num("TSERIES", series);
      ts.set_num("TSERIESH", series + 300);
    }
  attach_index(ts, kTScoresIndexFile, TSCORESD_KEY);
  WorkArea& sc = areas.use("SCORES");
  for (uint32_t n = 0; n < kScores; ++n) {
    const int night = static_cast<int>(n * kNights / kScores) + 1;
    const int slot = static_cast<int>(n % (kTeams * kPlayers));
    sc.append_blank();
    sc.set_date("SDATE", night_date(night));
    sc.set_str("SGTYPE", "R");
    sc.set_num("STNO", slot / kPlayers + 1);
    sc.set_num("SPOSITION", slot % kPlayers + 1);
    sc.set_num("SBNO", slot + 1);
    for (int g = 1; g <= 3; ++g) {
      sc.set_num("SSCORE" + std::to_string(g), 100 + spread(n * 3 + g, 8, 180));
      sc.set_str("SSTYPE" + std::to_string(g), "R");
    }
    sc.set_num("SHCAP", spread(n, 4, 60));
  }
  attach_index(sc, kScoresIndexFile, SCORESD_KEY);
  WorkArea& aw = areas.use("AWARDS");
  for (int a = 1; a <= kAwards; ++a) {
    aw.append_blank();
    aw.set_date("ADATE", night_date(a % kNights + 1));
    aw.set_num("ABNO", a);
    aw.set_num("ASCORE1", 220);
    aw.set_num("ASCORE2", 230);
    aw.set_num("ASCORE3", 240);
    aw.set_num("AAVG", 175.5);
    aw.set_num("ASERIES", 690);
    aw.set_str("AAWARD", "100 Pins Over Average");
  }
  areas.close_all();
  install_work_areas(nullptr);
  return dir;
}

// The run the program gives the reports, with the output to a report file.
struct Run : HeadlessRun {
  HostStatus status;
  Printer printer{status};
  Run() : HeadlessRun(night_date(kNights)) {
    install_printer(&printer);
    PRTPORT(5);
    LEAGUENAME("Benchmark League");
    DFLTDATE(night_date(kNights));
  }
  ~Run() {
    areas.close_all();
    install_printer(nullptr);
  }
  std::uintmax_t printed(const std::string& file) { return std::filesystem::file_size(file); }
};

// The weekly batch into a report file: weekly.prn gets the text,
// weekly.pdf the same pages as PDF (one document, made once at the end of
// the batch). The PDF batch is to take at most three times the text's.
void weekly_batch_into(benchmark::State& state, const char* file) {
  const std::string dir = make_league();
  const std::string out = dir + "/" + file;
  Run run;
  run.areas.set_data_directory(dir);
  // The tables as the reports menu opens them.
  run.areas.use("BOWLER");
  run.areas.use("TEAM");
  attach_index(run.areas.use("SCORES"), kScoresIndexFile, SCORESD_KEY);
  run.areas.find("SCORES")->set_order(0);
  attach_index(run.areas.use("TSCORES"), kTScoresIndexFile, TSCORESD_KEY);
  run.areas.find("TSCORES")->set_order(0);
  run.areas.use("AWARDS");
  for (auto _ : state) {
    run.printer.direct_to_file(out);
    run_batch(weekly_reports());
    run.printer.direct_to_device("LPT1");  // closes the report file
  }
  state.counters["bytes"] = static_cast<double>(run.printed(out));
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

void BM_WeeklyBatch48Teams(benchmark::State& state) { weekly_batch_into(state, "weekly.prn"); }
BENCHMARK(BM_WeeklyBatch48Teams)->Unit(benchmark::kMillisecond);

void BM_WeeklyBatch48TeamsPdf(benchmark::State& state) { weekly_batch_into(state, "weekly.pdf"); }
BENCHMARK(BM_WeeklyBatch48TeamsPdf)->Unit(benchmark::kMillisecond);

void BM_MemberScoresAudit1M(benchmark::State& state) {
  const std::string dir = data_dir();
  const std::string scores = make_scores(dir, 1000000);
  const std::string out = dir + "/audit.prn";
  Run run;
  run.areas.set_data_directory(dir);
  if (!run.areas.exists("BOWLER")) {
    CRMEMDB();
    WorkArea& b = run.areas.use("BOWLER");
    for (int m = 1; m <= 100; ++m) {
      b.append_blank();
      fill_new_bowler(b, night_date(1));
      b.set_str("BNAME", "Member " + std::to_string(m));
    }
    run.areas.close_all();
  }
  run.areas.use("BOWLER");
  run.areas.use(scores, "SCORES");
  for (auto _ : state) {
    run.printer.direct_to_file(out);
    run.keys.push(Key::Enter);  // the first member of the list
    BOWLRPMA();
    run.printer.direct_to_device("LPT1");
  }
  state.counters["bytes"] = static_cast<double>(run.printed(out));
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}
BENCHMARK(BM_MemberScoresAudit1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lr::bench
