#pragma once
// A league's tables in SQLite, for the benchmarks that measure the table
// store beside it: every column of every table (and no more), rows in
// record order (the rowid is the record number), and the indexes the
// program keeps (SCORESD and TSCORESD on the same columns). A night is
// posted the way post_team_night posts it: the line-up read from BOWLER,
// the night computed by the same pure rules, the score rows, the team
// night, the team's records, the awards and the members' averages written,
// one transaction a team.

#include <sqlite3.h>

#include <string>
#include <vector>

#include "league/team_night.h"

namespace lr::bench {

// A statement prepared once and run many times, reset after each run.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt** out() { return &stmt_; }
  sqlite3_stmt* get() { return stmt_; }

  // Binds the values to ?1, ?2, ...; the caller steps and resets.
  template <typename... Values>
  int bind_all(const Values&... values) {
    int rc = SQLITE_OK;
    int n = 0;
    ((rc = rc == SQLITE_OK ? bind(++n, values) : rc), ...);
    return rc;
  }
  // Binds and steps to the end; SQLITE_DONE on success, else the code.
  template <typename... Values>
  int run(const Values&... values) {
    int rc = bind_all(values...);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt_);
    const int reset = sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE && reset != SQLITE_OK ? reset : rc;
  }
  int bind(int i, int v) { return sqlite3_bind_int(stmt_, i, v); }
  int bind(int i, double v) { return sqlite3_bind_double(stmt_, i, v); }
  int bind(int i, const std::string& v) {
    return sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  int bind(int i, const char* v) { return sqlite3_bind_text(stmt_, i, v, -1, SQLITE_STATIC); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The tables of the league in `dir` (BOWLER, TEAM, SCORES, TSCORES, AWARDS,
// RULES) written into a new database at `db_path`; with `scoresd`, the
// SCORESD index too (without it, the database CREATE INDEX is timed on).
// Empty when it went well, else what failed.
std::string copy_league_to_sqlite(const std::string& dir, const std::string& db_path, bool scoresd);

// The SCORESD index as the program keeps it.
inline constexpr const char* kSqliteScoresdIndex = "CREATE INDEX scoresd ON scores(sdate, stno, sposition, sbno)";

class SqliteNight {
 public:
  // `journal_mode`: "DELETE" (rollback journal, SQLite's own default) or
  // "WAL"; full sync in both, so a commit is durable when it returns.
  SqliteNight(const std::string& db_path, const char* journal_mode);
  ~SqliteNight();
  SqliteNight(const SqliteNight&) = delete;
  SqliteNight& operator=(const SqliteNight&) = delete;

  // The line-up of a team as load_lineup reads it from BOWLER.
  std::vector<NightPosition> lineup(double team, const NightRules& rules);
  // One team's night (computed), in one transaction; false, with `error`
  // set, when something failed.
  bool post(const TeamNight& night);

  std::string error;

 private:
  bool ok(int rc, const char* what);
  bool exec(const char* sql);
  bool prepare(Statement& s, const char* sql);
  bool post_member(const TeamNight& n, const NightPosition& p, const PostedGames& g, bool update_records,
                   bool again);

  sqlite3* db_ = nullptr;
  Statement lineup_, add_score_, add_team_score_, get_team_, set_team_, get_bowler_, set_bowler_, add_award_;
};

}  // namespace lr::bench
