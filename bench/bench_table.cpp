// The table store on a large league: a full scan reading two numbers of
// every score record, against reading the file's bytes, and appends.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "db/indexes.h"
#include "db/tables.h"
#include "league_gen.h"
#include "platform/table/workarea.h"

namespace lr::bench {
namespace {

constexpr uint32_t kScanRecords = 1'000'000;
constexpr uint32_t kAppends = 100'000;

const std::string& scores_file() {
  static const std::string p = make_scores(data_dir(), kScanRecords);
  return p;
}

// The floor: the file's bytes read through in 64 KB pieces.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = scores_file();
  std::vector<char> buf(64 * 1024);
  uint64_t total = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    ssize_t n;
    uint64_t sum = 0;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) {
      sum += static_cast<unsigned char>(buf[static_cast<size_t>(n) - 1]);
      total += static_cast<uint64_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(total));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// Every record through the work area in natural order (deleted records
// hidden, as the program runs), SSCORE1 and SSCORE2 read as numbers.
void BM_ScanTwoNumbers(benchmark::State& state) {
  const std::string& path = scores_file();
  WorkAreas areas;
  WorkArea& w = areas.use(path);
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
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}
BENCHMARK(BM_ScanTwoNumbers)->Unit(benchmark::kMillisecond);

// The same pass as one scan() over the work area: the records are handed
// to the callback straight from the read-ahead windows.
void BM_ScanTwoNumbersForEach(benchmark::State& state) {
  const std::string& path = scores_file();
  WorkAreas areas;
  WorkArea& w = areas.use(path);
  const int s1 = w.field_pos("SSCORE1"), s2 = w.field_pos("SSCORE2");
  uint64_t records = 0;
  for (auto _ : state) {
    double sum = 0;
    w.scan([&](const RecordView& r) {
      sum += r.num(s1) + r.num(s2);
      ++records;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}
BENCHMARK(BM_ScanTwoNumbersForEach)->Unit(benchmark::kMillisecond);

// 100,000 score records appended to a new table, every field written, and
// committed to disk at the end; with state.range(0) the SCORESD index is
// attached and kept, as score posting has it.
void BM_Append(benchmark::State& state) {
  const std::string dir = data_dir() + "/append";
  std::filesystem::create_directories(dir);
  uint64_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WorkAreas areas;
    areas.set_data_directory(dir);
    areas.create_table("SCORES", scores_fields());
    WorkArea& w = areas.use("SCORES");
    if (state.range(0)) {
      install_work_areas(&areas);
      attach_index(w, kScoresIndexFile, SCORESD_KEY);
    }
    state.ResumeTiming();
    for (uint32_t n = 1; n <= kAppends; ++n) {
      append_score(w, n);
    }
    w.commit();
    records += kAppends;
    state.PauseTiming();
    areas.close_all();
    install_work_areas(nullptr);
    state.ResumeTiming();
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Append)->Arg(0)->Arg(1)->ArgName("with_scoresd")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lr::bench
