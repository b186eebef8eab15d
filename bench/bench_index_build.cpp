// Building SCORESD.NTX from the table itself, as start-up and the reports
// do: read every record, make its key text, sort, write the tree (and sync
// it into place). Beside it the key texts alone, and, when the benchmarks
// are built with SQLite, SQLite's CREATE INDEX on the same four columns of
// the same records in a database file in the same directory.
//
// The memory benchmark (BM_BuildMemory) is best run in a process of its
// own (--benchmark_filter=BuildMemory): it reports the growth of the peak
// resident size over the resident size before the build, per record.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "league_gen.h"
#include "platform/table/workarea.h"

#ifdef LANEROLL_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace lr::bench {
namespace {

namespace fs = std::filesystem;

struct Table {
  explicit Table(uint32_t records) : path(make_posted_scores(data_dir(), records)) {
    areas.set_data_directory(data_dir());
    install_work_areas(&areas);
    area = &areas.use(path, "SCORES");
  }
  ~Table() {
    areas.close_all();
    install_work_areas(nullptr);
  }
  std::string path;
  WorkAreas areas;
  WorkArea* area = nullptr;
};

const std::string index_path() { return data_dir() + "/BUILT.NTX"; }

void BM_BuildScoresdFromTable(benchmark::State& state) {
  Table t(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) write_index_file(*t.area, index_path(), "SCORESD.NTX", SCORESD_KEY);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["file_MB"] = static_cast<double>(fs::file_size(index_path())) / 1e6;
}
BENCHMARK(BM_BuildScoresdFromTable)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The first step alone: every record read and its key made.
void BM_ScoresdKeyTexts(benchmark::State& state) {
  Table t(static_cast<uint32_t>(state.range(0)));
  size_t keys = 0;
  for (auto _ : state) {
    ntx::KeySorter sorter(SCORESD_KEY.size, ntx::spill_path_for(index_path()), "SCORESD.NTX");
    add_record_keys(*t.area, SCORESD_KEY, sorter);
    keys += sorter.size();
  }
  benchmark::DoNotOptimize(keys);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScoresdKeyTexts)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_BuildMemory(benchmark::State& state) {
  const auto records = static_cast<uint32_t>(state.range(0));
  Table t(records);
  double per_record = 0;
  for (auto _ : state) {
    const long before = current_rss_kb();
    write_index_file(*t.area, index_path(), "SCORESD.NTX", SCORESD_KEY);
    per_record = static_cast<double>(peak_rss_kb() - before) * 1024.0 / records;
  }
  state.counters["peak_growth_bytes_per_record"] = per_record;
  state.counters["peak_rss_MB"] = static_cast<double>(peak_rss_kb()) / 1024.0;
}
BENCHMARK(BM_BuildMemory)->Arg(5'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef LANEROLL_BENCH_SQLITE

void check(sqlite3* db, int rc, benchmark::State& state) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
}

// A database holding the records of the table with the same values, made
// once and kept beside it.
std::string sqlite_copy(Table& t, uint32_t records, benchmark::State& state) {
  const std::string path = data_dir() + "/posted" + std::to_string(records) + ".sqlite";
  if (fs::exists(path)) return path;
  const std::string temp = path + ".part";
  fs::remove(temp);
  sqlite3* db = nullptr;
  sqlite3_open(temp.c_str(), &db);
  check(db,
        sqlite3_exec(db,
                     "CREATE TABLE scores(sdate TEXT, sgtype TEXT, sbno INTEGER, stno INTEGER,"
                     " sscore1 INTEGER, sscore2 INTEGER, sscore3 INTEGER, shcap INTEGER,"
                     " sstype1 TEXT, sstype2 TEXT, sstype3 TEXT, sposition INTEGER); BEGIN",
                     nullptr, nullptr, nullptr),
        state);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO scores VALUES(?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
  WorkArea& w = *t.area;
  for (w.go_top(); !w.eof(); w.skip()) {
    for (int f = 1; f <= 12; ++f) {
      if (w.field(f).type == FieldType::Numeric)
        sqlite3_bind_int(ins, f, static_cast<int>(w.num(f)));
      else
        sqlite3_bind_text(ins, f, std::string(w.table().raw(f)).c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), state);
  sqlite3_close(db);
  fs::rename(temp, path);
  return path;
}

// SQLite as it comes (rollback journal, full sync), the index dropped
// before each run.
void BM_SqliteCreateIndex(benchmark::State& state) {
  const auto records = static_cast<uint32_t>(state.range(0));
  Table t(records);
  const std::string path = sqlite_copy(t, records, state);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  for (auto _ : state) {
    state.PauseTiming();
    check(db, sqlite3_exec(db, "DROP INDEX IF EXISTS scoresd", nullptr, nullptr, nullptr), state);
    state.ResumeTiming();
    check(db, sqlite3_exec(db, "CREATE INDEX scoresd ON scores(sdate, stno, sposition, sbno)", nullptr, nullptr, nullptr),
          state);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SqliteCreateIndex)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
}  // namespace lr::bench
