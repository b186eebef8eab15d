// Reading a league's scores out of record order: a whole pass in SCORESD
// order (a night's teams as they handed in their sheets, so the order goes
// back and forth inside each night) against the natural-order pass over the
// same table, and one record reached by number, its page cached or not.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "db/indexes.h"
#include "db/tables.h"
#include "league_gen.h"
#include "platform/table/workarea.h"

namespace lr::bench {
namespace {

constexpr uint32_t kRecords = 1'000'000;

struct League {
  explicit League(bool indexed) {
    const std::string path = make_posted_scores(data_dir(), kRecords);
    areas.set_data_directory(data_dir());
    install_work_areas(&areas);
    w = &areas.use(path, "SCORES");
    if (indexed) w->set_order(attach_index(*w, "POSTED.NTX", SCORESD_KEY));
  }
  ~League() {
    areas.close_all();
    install_work_areas(nullptr);
  }
  WorkAreas areas;
  WorkArea* w = nullptr;
};

void pass(benchmark::State& state, bool indexed) {
  League l(indexed);
  WorkArea& w = *l.w;
  const int s1 = w.field_pos("SSCORE1"), s2 = w.field_pos("SSCORE2");
  uint64_t records = 0;
  for (auto _ : state) {
    double sum = 0;
    for (w.go_top(); !w.eof(); w.skip()) {
      sum += w.num(s1) + w.num(s2);
      ++records;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_PassInNaturalOrder(benchmark::State& state) { pass(state, false); }
void BM_PassInScoresdOrder(benchmark::State& state) { pass(state, true); }
BENCHMARK(BM_PassInNaturalOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassInScoresdOrder)->Unit(benchmark::kMillisecond);

// go_to(n) and one number read, for 100,000 record numbers drawn from a
// span of `state.range(0)` records: 1,000 stay inside the cached pages,
// the whole table does not.
void BM_RecordByNumber(benchmark::State& state) {
  League l(false);
  WorkArea& w = *l.w;
  const int s1 = w.field_pos("SSCORE1");
  const auto span = static_cast<uint32_t>(state.range(0));
  std::vector<uint32_t> numbers(100'000);
  std::mt19937 rng(9);
  const uint32_t base = kRecords / 2;
  for (uint32_t& n : numbers) n = span >= kRecords ? 1 + rng() % kRecords : base + rng() % span;
  double sum = 0;
  for (auto _ : state)
    for (uint32_t n : numbers) {
      w.go_to(n);
      sum += w.num(s1);
    }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(numbers.size()));
}
BENCHMARK(BM_RecordByNumber)->Arg(1000)->Arg(kRecords)->ArgName("span")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lr::bench
