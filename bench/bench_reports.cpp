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

constexpr int kNights = kSeasonNights;

// The run the program gives the reports, with the output to a report file.
struct Run : HeadlessRun {
  HostStatus status;
  Printer printer{status};
  Run() : HeadlessRun(season_night(kNights)) {
    install_printer(&printer);
    PRTPORT(5);
    LEAGUENAME("Benchmark League");
    DFLTDATE(season_night(kNights));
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
  const std::string dir = make_season_league();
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
      fill_new_bowler(b, season_night(1));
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
