// The commits of a night: a 40-team league, one team after another as score
// entry posts them: each team's night is one transaction over BOWLER, TEAM,
// SCORES, TSCORES, AWARDS and the two indexes. Run it with the league on
// the file system to be measured ($LANEROLL_BENCH_DIR, for example a
// loop device mounted with -o sync); bench/compare-sqlite counts the syncs
// with strace. Built with SQLite's development files, the same night also
// runs in SQLite, in a database beside the league, for comparison.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/tables.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "league_gen.h"
#include "platform/table/workarea.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/scoring_procs.h"

#ifdef LANEROLL_BENCH_SQLITE
#include <sqlite3.h>

#include <algorithm>
#endif

namespace lr::bench {
namespace {

constexpr int kTeams = 40;

// The night's games of each position, in SQLite as in the tables.
double night_game(int week, int team, size_t position, int game) {
  switch (game) {
    case 0: return 140.0 + static_cast<double>(position) * 7 + week % 20;
    case 1: return 150.0 + team % 30;
    default: return 160.0 + (week + team) % 40;
  }
}

struct League {
  League() : dir(data_dir() + "/posting") {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    reset_settings();
    TEAMMAXP(5);
    TEAMMINP(3);
    DEFAVGM(150);
    DEFAVGF(130);
    areas.set_data_directory(dir);
    install_work_areas(&areas);
    CRMEMDB();
    CRTEAMDB();
    CRSCDB();
    CRTSCDB();
    CRAWARDDB();
    open_scoring_tables();
    const Date today = *Date::from_ymd(2026, 9, 1);
    for (int t = 1; t <= kTeams; ++t) {
      WorkArea& team = areas.select("TEAM");
      team.append_blank();
      fill_new_team(team, today);
      team.set_str("TNAME", "Team " + std::to_string(t));
      WorkArea& b = areas.select("BOWLER");
      for (int pos = 1; pos <= 5; ++pos) {
        b.append_blank();
        fill_new_bowler(b, today);
        b.set_str("BNAME", "Bowler " + std::to_string(t * 10 + pos));
        b.set_str("BTYPE", "R");
        b.set_str("BSEX", "M");
        b.set_num("BTEAMNO", t);
        b.set_num("BPOSITION", pos);
        b.set_num("BAVG", 150 + pos);
        b.set_num("BHCAP", 40);
        b.set_num("BNGAMES", 30);
      }
    }
    areas.commit_all();
  }
  ~League() {
    areas.close_all();
    install_work_areas(nullptr);
    reset_settings();
  }
  void post_night(int week) {
    const NightRules rules = current_night_rules();
    for (int t = 1; t <= kTeams; ++t) {
      TeamNight n;
      n.date = Date::from_ymd(2026, 9, 8)->plus_days(7 * week);
      n.game_type = kGameRegular;
      n.team = t;
      n.positions = load_lineup(areas.select("BOWLER"), t, rules);
      prepare_grid(n);
      for (size_t i = 0; i < n.positions.size(); ++i)
        n.positions[i].scores = {night_game(week, t, i, 0), night_game(week, t, i, 1), night_game(week, t, i, 2)};
      compute_night(n, rules);
      post_team_night(n);
    }
  }
  std::string dir;
  WorkAreas areas;
};

// Items per second on the clock, not the processor: a commit's time is
// mostly spent waiting for the disk.
void BM_NightOf40TeamsOneCommitEach(benchmark::State& state) {
  League league;
  int week = 0;
  for (auto _ : state) league.post_night(week++);
  state.SetItemsProcessed(state.iterations() * kTeams);
  state.SetLabel("items are teams");
}
BENCHMARK(BM_NightOf40TeamsOneCommitEach)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

#ifdef LANEROLL_BENCH_SQLITE

std::string night_date(int week) { return Date::from_ymd(2026, 9, 8)->plus_days(7 * week).dtos(); }

// A statement prepared once and run many times, reset after each run.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt** out() { return &stmt_; }

  // Binds the values to ?1, ?2, ... and steps to the end; SQLITE_DONE on
  // success, else the failing code.
  template <typename... Values>
  int run(const Values&... values) {
    int rc = SQLITE_OK;
    int n = 0;
    ((rc = rc == SQLITE_OK ? bind(++n, values) : rc), ...);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt_);
    const int reset = sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE && reset != SQLITE_OK ? reset : rc;
  }

 private:
  int bind(int i, int v) { return sqlite3_bind_int(stmt_, i, v); }
  int bind(int i, double v) { return sqlite3_bind_double(stmt_, i, v); }
  int bind(int i, const std::string& v) {
    return sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  int bind(int i, const char* v) { return sqlite3_bind_text(stmt_, i, v, -1, SQLITE_STATIC); }
  sqlite3_stmt* stmt_ = nullptr;
};

// The league of League above in SQLite: BOWLER, TEAM, SCORES and TSCORES
// as tables with the columns the posting writes, the score tables indexed
// on date and team (scores also on the member), bowlers and teams keyed by
// number. The first failure stops the work and is kept in `error`.
class SqliteLeague {
 public:
  explicit SqliteLeague(const char* journal_mode) {
    const std::string dir = data_dir() + "/posting-sqlite";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/league.sqlite";
    if (!ok(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), "open"))
      return;
    if (!set_journal_mode(journal_mode) || !exec("PRAGMA synchronous=FULL")) return;
    if (!exec("CREATE TABLE bowler(bno INTEGER PRIMARY KEY, bname TEXT, btype TEXT, bsex TEXT,"
              " bteamno INTEGER, bposition INTEGER, bavg REAL, bhcap INTEGER, bngames INTEGER,"
              " bpins INTEGER, bludate TEXT, bhigame INTEGER, bhigameh INTEGER, bhiseries INTEGER,"
              " bhiseriesh INTEGER);"
              "CREATE TABLE team(tno INTEGER PRIMARY KEY, tname TEXT, tludate TEXT, thigame INTEGER,"
              " thigameh INTEGER, thiseries INTEGER, thiseriesh INTEGER);"
              "CREATE TABLE scores(sdate TEXT, sgtype TEXT, sbno INTEGER, stno INTEGER,"
              " sscore1 INTEGER, sscore2 INTEGER, sscore3 INTEGER, shcap INTEGER,"
              " sstype1 TEXT, sstype2 TEXT, sstype3 TEXT, sposition INTEGER);"
              "CREATE INDEX scoresd ON scores(sdate, stno);"
              "CREATE INDEX scoresb ON scores(sbno);"
              "CREATE TABLE tscores(tsdate TEXT, tsgtype TEXT, tstno INTEGER, tscore1 INTEGER,"
              " tscore2 INTEGER, tscore3 INTEGER, tshcap INTEGER, tseries INTEGER, tseriesh INTEGER,"
              " tspoints REAL, tspoints1 REAL, tspoints2 REAL, tspoints3 REAL, tspointsb REAL);"
              "CREATE INDEX tscoresd ON tscores(tsdate, tstno)"))
      return;
    if (!prepare(add_score_,
                 "INSERT INTO scores VALUES(?1, 'R', ?2, ?3, ?4, ?5, ?6, ?7, 'R', 'R', 'R', ?8)") ||
        !prepare(add_team_score_,
                 "INSERT INTO tscores VALUES(?1, 'R', ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, 0, 0, 0)") ||
        !prepare(post_bowler_,
                 "UPDATE bowler SET bngames = bngames + 3, bpins = bpins + ?2,"
                 " bavg = round((bpins + ?2) * 1.0 / (bngames + 3), 4), bludate = ?3,"
                 " bhigame = max(bhigame, ?4), bhigameh = max(bhigameh, ?4 + bhcap),"
                 " bhiseries = max(bhiseries, ?2), bhiseriesh = max(bhiseriesh, ?2 + 3 * bhcap)"
                 " WHERE bno = ?1") ||
        !prepare(post_team_,
                 "UPDATE team SET tludate = ?2, thigame = max(thigame, ?3), thigameh = max(thigameh, ?4),"
                 " thiseries = max(thiseries, ?5), thiseriesh = max(thiseriesh, ?6) WHERE tno = ?1"))
      return;
    add_teams();
  }
  SqliteLeague(const SqliteLeague&) = delete;
  SqliteLeague& operator=(const SqliteLeague&) = delete;
  // The connection goes once the statements, members, are finalized.
  ~SqliteLeague() { sqlite3_close_v2(db_); }

  // Each team's night one transaction, as post_team_night writes it.
  bool post_night(int week) {
    const std::string date = night_date(week);
    for (int t = 1; t <= kTeams && error.empty(); ++t) post_team(date, week, t);
    return error.empty();
  }

  std::string error;

 private:
  static constexpr int kHandicap = 40;

  void add_teams() {
    Statement team, bowler;
    if (!prepare(team, "INSERT INTO team VALUES(?1, ?2, '', 0, 0, 0, 0)") ||
        !prepare(bowler, "INSERT INTO bowler VALUES(?1, ?2, 'R', 'M', ?3, ?4, ?5, ?6, 30, ?7, '',"
                         " 0, 0, 0, 0)") ||
        !exec("BEGIN"))
      return;
    for (int t = 1; t <= kTeams; ++t) {
      if (!ok(team.run(t, "Team " + std::to_string(t)), "add a team")) return;
      for (int pos = 1; pos <= 5; ++pos)
        if (!ok(bowler.run(member(t, pos), "Bowler " + std::to_string(t * 10 + pos), t, pos, 150.0 + pos,
                           kHandicap, (150 + pos) * 30),
                "add a bowler"))
          return;
    }
    exec("COMMIT");
  }

  void post_team(const std::string& date, int week, int t) {
    if (!exec("BEGIN")) return;
    int totals[3] = {};
    for (size_t i = 0; i < 5; ++i) {
      const int pos = static_cast<int>(i) + 1;
      int g[3];
      for (int k = 0; k < 3; ++k) {
        g[k] = static_cast<int>(night_game(week, t, i, k));
        totals[k] += g[k];
      }
      if (!ok(add_score_.run(date, member(t, pos), t, g[0], g[1], g[2], kHandicap, pos), "add a score") ||
          !ok(post_bowler_.run(member(t, pos), g[0] + g[1] + g[2], date, std::max({g[0], g[1], g[2]})),
              "post a bowler") ||
          !one_row_changed("post a bowler"))
        return rollback();
    }
    const int team_hcap = 5 * kHandicap;
    const int t1 = totals[0], t2 = totals[1], t3 = totals[2];
    const int series = t1 + t2 + t3;
    if (!ok(add_team_score_.run(date, t, t1, t2, t3, team_hcap, series, series + 3 * team_hcap),
            "add a team score") ||
        !ok(post_team_.run(t, date, std::max({t1, t2, t3}), std::max({t1, t2, t3}) + team_hcap, series,
                           series + 3 * team_hcap),
            "post a team") ||
        !one_row_changed("post a team"))
      return rollback();
    exec("COMMIT");
  }

  static int member(int team, int position) { return (team - 1) * 5 + position; }

  bool ok(int rc, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
    if (error.empty())
      error = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return false;
  }
  bool one_row_changed(const char* what) {
    if (sqlite3_changes(db_) == 1) return true;
    if (error.empty()) error = std::string(what) + ": no such row";
    return false;
  }
  bool exec(const char* sql) { return ok(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
  bool prepare(Statement& s, const char* sql) { return ok(sqlite3_prepare_v2(db_, sql, -1, s.out(), nullptr), sql); }
  void rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

  // The pragma answers with the mode now in force, which is not the one
  // asked for where the file system cannot give it (WAL needs shared memory).
  bool set_journal_mode(const char* mode) {
    Statement s;
    const std::string sql = std::string("PRAGMA journal_mode=") + mode;
    if (!prepare(s, sql.c_str())) return false;
    if (sqlite3_step(*s.out()) != SQLITE_ROW) return ok(sqlite3_errcode(db_), sql.c_str());
    const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(*s.out(), 0));
    if (got && sqlite3_stricmp(got, mode) == 0) return true;
    error = sql + ": the journal mode stays " + (got ? got : "unknown");
    return false;
  }

  sqlite3* db_ = nullptr;
  Statement add_score_, add_team_score_, post_bowler_, post_team_;
};

// SQLite in the rollback journal mode it comes with, or write-ahead
// logging; full sync in both, so a commit is durable when it returns.
void BM_SqliteNightOf40TeamsOneCommitEach(benchmark::State& state, const char* journal_mode) {
  SqliteLeague league(journal_mode);
  if (!league.error.empty()) {
    state.SkipWithError(league.error.c_str());
    return;
  }
  int week = 0;
  for (auto _ : state) {
    if (!league.post_night(week++)) {
      state.SkipWithError(league.error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kTeams);
  state.SetLabel("items are teams");
}
BENCHMARK_CAPTURE(BM_SqliteNightOf40TeamsOneCommitEach, delete_journal, "DELETE")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqliteNightOf40TeamsOneCommitEach, wal, "WAL")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

#endif

}  // namespace
}  // namespace lr::bench
