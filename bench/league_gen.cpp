/*
 * Generates the score tables and the full season league that the benchmarks read, with the scores
 * computed from record numbers so that repeated runs measure the same data. make_table calls a row
 * function for 1 up to the wanted count and passes each row to append_row, while
 * make_season_league fills a set of tables whose member and team numbers agree with each other.
 * Both leave their output on disk and return early when they find it there, so after a change to a
 * formula the old files must be deleted for it to show.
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

#include "db/indexes.h"
#include "db/keys.h"
#include "db/tables.h"
#include "platform/table/workarea.h"

namespace lr::bench {

std::string data_dir() {
  const char* env = std::getenv("LANEROLL_BENCH_DIR");
  // A variable that is set but empty counts as unset.
  const std::filesystem::path p =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "laneroll-bench";
  std::filesystem::create_directories(p);
  return p.string();
}

// n starts at 1, since 0 would wrap round in the unsigned subtraction. For n = 137, i is 136,
// night 1 and slot 36, which gives 1990-09-11, team 8, position 2, member 37.
ScoreRow score_row(uint32_t n) {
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
  // Seeding by the night gives all 100 records of a night the same shuffle, so together they name
  // each of its records exactly once. The order drawn can differ between standard libraries.
  std::mt19937 rng(night + 1);
  std::shuffle(teams.begin(), teams.end(), rng);
  // If teams[1] is 12, slot 7 asks for record night * 100 + 63, which score_row turns into team
  // 13, position 3.
  return score_row(night * 100 + teams[slot / 5] * 5 + slot % 5 + 1);
}

long current_rss_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // With 4096-byte pages each page counts 4 KB. If statm cannot be read, resident stays 0 and so
  // does the result.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peak_rss_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
#ifdef __APPLE__
  // macOS reports ru_maxrss in bytes, Linux in kilobytes.
  return u.ru_maxrss / 1024;
#else
  return u.ru_maxrss;
#endif
}

void append_score(WorkArea& w, uint32_t n) { append_row(w, score_row(n)); }

// Fields are set by position, so the numbers must follow the order of scores_fields(). Committing
// is left to the caller.
void append_row(WorkArea& w, const ScoreRow& r) {
  w.append_blank();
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
    // Only the record count and the number of fields are compared, not the values.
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

namespace {

constexpr int kTeams = 48;
constexpr int kPlayers = 5;
constexpr int kMembers = 300;
constexpr int kAwards = 200;
constexpr int kNights = kSeasonNights;

// A cheap deterministic spread.
int spread(uint32_t n, int shift, int range) { return static_cast<int>(((n * 2654435761u) >> shift) % range); }

}  // namespace

// Night 1 is 2026-09-01 and night 36 is 2027-05-04; later numbers simply carry on by weeks.
Date season_night(int n) { return Date::from_ymd(2026, 9, 1)->plus_days(7 * (n - 1)); }

std::string make_season_league(uint32_t scores) {
  namespace fs = std::filesystem;
  const std::string dir = data_dir() + (scores == kReportsScores ? "/reports" : "/season" + std::to_string(scores));
  // The rules table alone stands for the whole league here; no record counts are checked.
  if (fs::exists(dir + "/RULES.DBF")) return dir;
  fs::create_directories(dir);
  WorkAreas areas;
  install_work_areas(&areas);
  areas.set_data_directory(dir);
  CRMEMDB();
  CRTEAMDB();
  CRSCDB();
  CRTSCDB();
  CRAWARDDB();
  CRRULEDB();
  WorkArea& rules = areas.use("RULES");
  rules.append_blank();
  fill_new_rules(rules);
  rules.set_str("LNAME", "Benchmark League");
  WorkArea& teams = areas.use("TEAM");
  for (int t = 1; t <= kTeams; ++t) {
    teams.append_blank();
    fill_new_team(teams, season_night(1));
    teams.set_str("TNAME", "Team " + std::to_string(t));
    teams.set_num("TPTSQ1", spread(t, 3, 60));
    teams.set_num("TPTSQ2", spread(t, 7, 60));
    teams.set_num("TPTSYTD", teams.num("TPTSQ1") + teams.num("TPTSQ2"));
  }
  WorkArea& b = areas.use("BOWLER");
  for (int m = 1; m <= kMembers; ++m) {
    b.append_blank();
    fill_new_bowler(b, season_night(1));
    // Members 1 to 240 fill the 48 teams of 5, so member 7 is on team 2 at position 2. The other
    // 60 get team 0 and position 0.
    const bool regular = m <= kTeams * kPlayers;
    b.set_str("BNAME", (m % 3 ? "Pat Member" : "Member, Chris") + std::to_string(m));
    b.set_str("BTYPE", regular ? "R" : (m % 3 ? "S" : "I"));
    b.set_str("BSEX", m % 2 ? "F" : "M");
    b.set_num("BTEAMNO", regular ? (m - 1) / kPlayers + 1 : 0);
    b.set_num("BPOSITION", regular ? (m - 1) % kPlayers + 1 : 0);
    // Averages run from 120.00 to 209.99, which keeps the handicap below positive.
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
      ts.set_date("TSDATE", season_night(n));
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
      // Three games at the team handicap of 100.
      ts.set_num("TSERIESH", series + 300);
    }
  // Attached after the rows are in, so the appends above do not have to maintain the index.
  attach_index(ts, kTScoresIndexFile, TSCORESD_KEY);
  WorkArea& sc = areas.use("SCORES");
  for (uint32_t n = 0; n < scores; ++n) {
    // Spreads the records evenly in date order: with 8,640 scores, n = 240 is the first of night
    // 2. With 52,000 a night gets about 1,444, so the slots wrap and a bowler has several records
    // a night. The unsigned product would overflow above roughly 119 million scores.
    const int night = static_cast<int>(n * kNights / scores) + 1;
    const int slot = static_cast<int>(n % (kTeams * kPlayers));
    sc.append_blank();
    sc.set_date("SDATE", season_night(night));
    sc.set_str("SGTYPE", "R");
    sc.set_num("STNO", slot / kPlayers + 1);
    sc.set_num("SPOSITION", slot % kPlayers + 1);
    // Matches the member loop above, where member slot + 1 has this same team and position.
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
    // The remainder keeps the night within 1 to 36: award 35 falls on night 36 and award 36 on
    // night 1.
    aw.set_date("ADATE", season_night(a % kNights + 1));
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


}  // namespace lr::bench
