// The index at league scale: building SCORESD over a million score records,
// a hundred thousand inserts in place, a hundred thousand seeks. The build is
// set against its yardstick: std::sort of the same key strings plus writing
// as many bytes as the index file holds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/keys.h"
#include "platform/table/ntx.h"

namespace {

namespace fs = std::filesystem;
using lr::ntx::Index;
using lr::ntx::ItemList;

// The same name gives the same path on each call, which is how the yardstick finds the index file
// that BM_BuildScoresIndex left behind. Files stay here after the run.
fs::path scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() / "laneroll_bench_ntx";
  fs::create_directories(dir);
  return dir / name;
}

// A league's score records in the order they are appended: night by night,
// team by team, the lineup positions of each team.
const std::vector<std::string>& score_keys(size_t n) {
  // One list is kept for all callers, holding the last size asked for. Asking for another size, as
  // BM_InsertInPlace does with 100,000 after a million, refills it in place, so a reference from
  // an earlier call then shows the new keys.
  static std::vector<std::string> keys;
  if (keys.size() == n) return keys;
  keys.clear();
  keys.reserve(n);
  // A fixed seed, so that each run of the program measures the same keys.
  std::mt19937 rng(42);
  const lr::Date first = *lr::Date::from_ymd(1990, 9, 4);
  std::vector<int> teams(200);
  // A full night gives 200 teams times 5 positions, 1000 keys, so a million keys span 1000 weekly
  // nights. The position loop also checks the size, so the list ends at exactly n even within a
  // night.
  for (int night = 0; keys.size() < n; ++night) {
    for (size_t t = 0; t < teams.size(); ++t) teams[t] = static_cast<int>(t + 1);
    std::shuffle(teams.begin(), teams.end(), rng);
    for (int team : teams)
      for (int pos = 1; pos <= 5 && keys.size() < n; ++pos)
        keys.push_back(lr::scoresd_key(first.plus_days(7 * night), team, pos, team * 5 + pos));
  }
  return keys;
}

void BM_BuildScoresIndex(benchmark::State& state) {
  const auto& keys = score_keys(static_cast<size_t>(state.range(0)));
  const auto path = scratch("SCORESD.NTX");
  for (auto _ : state) {
    // The list is filled inside the timed loop, in append order, so collecting the keys counts as
    // part of the build, as do ordering them and the flush.
    ItemList items(lr::SCORESD_KEY.size);
    items.reserve(keys.size());
    // Records are numbered from 1: keys[0] belongs to record 1.
    for (size_t i = 0; i < keys.size(); ++i) items.add(keys[i], static_cast<uint32_t>(i + 1));
    auto ix = Index::build_file(path, "SCORESD.NTX", lr::SCORESD_KEY.key_spec(), items);
    ix->flush();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_SortKeysAndWriteYardstick(benchmark::State& state) {
  const auto& keys = score_keys(static_cast<size_t>(state.range(0)));
  const auto path = scratch("YARDSTICK.BIN");
  // Uses the size of the index last built in the scratch directory. Without one it assumes 25
  // bytes a key, 25,000,000 bytes for a million keys.
  const auto index_bytes = fs::exists(scratch("SCORESD.NTX")) ? fs::file_size(scratch("SCORESD.NTX"))
                                                              : keys.size() * 25;
  for (auto _ : state) {
    // The shared key list must keep its append order for the other benchmarks, so a copy is
    // sorted; the copying is timed too.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::string out;
    out.reserve(index_bytes);
    // Goes through the sorted keys again and again until the size is reached, which may overshoot
    // by part of one entry.
    while (out.size() < index_bytes)
      for (const auto& k : sorted) {
        out += k;
        out.append(8, '\0');
        if (out.size() >= index_bytes) break;
      }
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_InsertInPlace(benchmark::State& state) {
  const size_t n = 100000;
  const auto& keys = score_keys(n);
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  if (state.range(0) == 1) std::shuffle(order.begin(), order.end(), std::mt19937(7));
  const auto path = scratch("INSERT.NTX");
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts again from an empty index, built off the clock.
    auto ix = Index::build_file(path, "INSERT.NTX", lr::SCORESD_KEY.key_spec(), ItemList(lr::SCORESD_KEY.size));
    state.ResumeTiming();
    // The record number follows the key, not the moment of insertion, so both orders store the
    // same pairs.
    for (size_t i : order) ix->insert(keys[i], static_cast<uint32_t>(i + 1));
    ix->flush();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.SetLabel(state.range(0) == 1 ? "random order" : "append order");
}

void BM_Seek(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const auto& keys = score_keys(n);
  const auto path = scratch("SEEK.NTX");
  {
    ItemList items(lr::SCORESD_KEY.size);
    for (size_t i = 0; i < n; ++i) items.add(keys[i], static_cast<uint32_t>(i + 1));
    Index::build_file(path, "SEEK.NTX", lr::SCORESD_KEY.key_spec(), items)->flush();
  }
  auto opened = Index::open_file(path, "SEEK.NTX", lr::SCORESD_KEY.key_spec());
  if (!opened.index) {
    state.SkipWithError("the index did not open");
    return;
  }
  // A night's team, as score entry and the reports look for it.
  std::vector<std::string> sought;
  std::mt19937 rng(3);
  // A prefix cut from an existing key, so each search has entries to find; the fixed seed repeats
  // the same choice.
  for (int i = 0; i < 100000; ++i) sought.push_back(keys[rng() % n].substr(0, 12));
  size_t hits = 0;
  for (auto _ : state)
    for (const auto& s : sought) hits += opened.index->seek(s) ? 1 : 0;
  // Using the count keeps the compiler from dropping the seeks as work without a result.
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sought.size()));
}

// Opening walks the whole tree once to decide whether it can be trusted.
void BM_OpenChecked(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const auto& keys = score_keys(n);
  const auto path = scratch("OPEN.NTX");
  {
    ItemList items(lr::SCORESD_KEY.size);
    for (size_t i = 0; i < n; ++i) items.add(keys[i], static_cast<uint32_t>(i + 1));
    Index::build_file(path, "OPEN.NTX", lr::SCORESD_KEY.key_spec(), items)->flush();
  }
  for (auto _ : state) {
    // With records numbered from 1, n is both the number of keys and the highest record number.
    auto opened = Index::open_file(path, "OPEN.NTX", lr::SCORESD_KEY.key_spec(), {n, n});
    if (!opened.index) state.SkipWithError("the index did not open");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// Registered ahead of the yardstick, so that in a full run the index file exists when its size is
// looked up.
BENCHMARK(BM_BuildScoresIndex)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeysAndWriteYardstick)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChecked)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
