/*
 * Builds score tables whose values are computed from the record number alone, so a table can be
 * made again with the same contents. Two row functions, one in plain order and one with the teams
 * of a night shuffled, feed a shared builder that appends rows 1 up to the wanted count. A table
 * already on disk is reused when its record and field counts match. The directory for these tables
 * and the process's memory figures come from here too.
 */
#include "league_gen.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>

#include "db/tables.h"
#include "platform/table/workarea.h"

namespace lr::bench {

std::string data_dir() {
  const char* env = std::getenv("LANEROLL_BENCH_DIR");
  const std::filesystem::path p =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "laneroll-bench";
  std::filesystem::create_directories(p);
  return p.string();
}

ScoreRow score_row(uint32_t n) {
  // n counts from 1. Record 107 gives i = 106, night 1 and slot 6: 11 September 1990, team 2,
  // position 2, member 7.
  const uint32_t i = n - 1;
  const uint32_t night = i / 100;  // 20 teams x 5 positions a night
  const uint32_t slot = i % 100;
  const Date d = Date::from_ymd(1990, 9, 4)->plus_days(static_cast<int>(night) * 7);
  // A cheap deterministic spread of scores between 100 and 279.
  const uint32_t h = n * 2654435761u;
  return ScoreRow{d.year(),
                  d.month(),
                  d.day(),
                  static_cast<int>(slot / 5 + 1),
                  static_cast<int>(slot % 5 + 1),
                  static_cast<int>(slot + 1),
                  static_cast<int>(100 + (h >> 8) % 180),
                  static_cast<int>(100 + (h >> 14) % 180),
                  static_cast<int>(100 + (h >> 20) % 180),
                  static_cast<int>((h >> 4) % 60)};
}

ScoreRow posted_score_row(uint32_t n) {
  const uint32_t i = n - 1;
  const uint32_t night = i / 100;
  const uint32_t slot = i % 100;
  // The night's 20 teams in an order drawn for that night.
  std::array<uint32_t, 20> teams;
  std::iota(teams.begin(), teams.end(), 0u);
  // Seeding by night gives all 100 records of a night the same team order, so each team's five
  // lines stay together and no record is repeated.
  std::mt19937 rng(night + 1);
  std::shuffle(teams.begin(), teams.end(), rng);
  return score_row(night * 100 + teams[slot / 5] * 5 + slot % 5 + 1);
}

long current_rss_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // Without /proc both numbers stay 0 and so does the result.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peak_rss_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
#ifdef __APPLE__
  // macOS reports this figure in bytes, Linux in kilobytes.
  return u.ru_maxrss / 1024;
#else
  return u.ru_maxrss;
#endif
}

void append_score(WorkArea& w, uint32_t n) { append_row(w, score_row(n)); }

void append_row(WorkArea& w, const ScoreRow& r) {
  w.append_blank();
  // Fields are set by position, which has to match the order in scores_fields().
  w.set_date(1, *Date::from_ymd(r.year, r.month, r.day));
  w.set_str(2, "R");
  w.set_num(3, r.member);
  w.set_num(4, r.team);
  w.set_num(5, r.g1);
  w.set_num(6, r.g2);
  w.set_num(7, r.g3);
  w.set_num(8, r.hcap);
  w.set_str(9, "R");
  w.set_str(10, "R");
  w.set_str(11, "R");
  w.set_num(12, r.position);
}

namespace {

std::string make_table(const std::string& dir, const std::string& name, uint32_t records,
                       ScoreRow (*row)(uint32_t)) {
  WorkAreas areas;
  areas.set_data_directory(dir);
  if (areas.exists(name)) {
    WorkArea& w = areas.use(name);
    // Counts are compared but not contents: after a change to a row function the old file has to
    // be deleted.
    const bool ok = w.rec_count() == records && w.field_count() == 12;
    areas.close_all();
    if (ok) return areas.path_of(name);
  }
  areas.create_table(name, scores_fields());
  WorkArea& w = areas.use(name);
  for (uint32_t n = 1; n <= records; ++n) append_row(w, row(n));
  areas.close_all();
  return areas.path_of(name);
}

}  // namespace

std::string make_scores(const std::string& dir, uint32_t records) {
  return make_table(dir, "SCORES" + std::to_string(records), records, score_row);
}

std::string make_posted_scores(const std::string& dir, uint32_t records) {
  return make_table(dir, "POSTED" + std::to_string(records), records, posted_score_row);
}

}  // namespace lr::bench
