// Score records appended with the SCORESD index kept, inside one
// transaction (journal, then each file synced once) and outside any (the
// table and index committed at the end): per batch of 100 records, and per
// team's night of 5.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "db/indexes.h"
#include "db/tables.h"
#include "league_gen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"

namespace lr::bench {
namespace {

constexpr uint32_t kLeagueRecords = 50'000;

// A copy of a league's SCORES with its index, in a directory of its own.
struct League {
  explicit League(const std::string& name) : dir(data_dir() + "/" + name) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string src = make_scores(data_dir(), kLeagueRecords);
    std::filesystem::copy_file(src, dir + "/SCORES.DBF");
    areas.set_data_directory(dir);
    install_work_areas(&areas);
    w = &areas.use("SCORES");
    attach_index(*w, kScoresIndexFile, SCORESD_KEY);
    next = w->rec_count() + 1;
  }
  ~League() {
    areas.close_all();
    install_work_areas(nullptr);
  }
  std::string dir;
  WorkAreas areas;
  WorkArea* w = nullptr;
  uint32_t next = 1;
};

void run(benchmark::State& state, bool in_transaction) {
  League l(in_transaction ? "txn_in" : "txn_out");
  const auto batch = static_cast<uint32_t>(state.range(0));
  uint64_t records = 0;
  for (auto _ : state) {
    if (in_transaction) {
      Transaction t;
      for (uint32_t i = 0; i < batch; ++i) append_score(*l.w, l.next++);
      t.commit();
    } else {
      for (uint32_t i = 0; i < batch; ++i) append_score(*l.w, l.next++);
      l.w->commit();
    }
    records += batch;
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_AppendInsideATransaction(benchmark::State& state) { run(state, true); }
void BM_AppendOutsideAnyTransaction(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_AppendInsideATransaction)->Arg(100)->Arg(5)->ArgName("records")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendOutsideAnyTransaction)->Arg(100)->Arg(5)->ArgName("records")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lr::bench
