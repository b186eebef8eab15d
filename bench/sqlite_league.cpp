/*
 * Copies a league's tables into an SQLite database, then plays the part of score entry against
 * that copy, one transaction for each team's night. The averages, records and awards come from the
 * same league functions that work on table records, so this code supplies reading, writing and
 * error reporting. SqliteNight prepares its statements once, in its constructor; lineup() then
 * reads a team and post() writes its night. The first failure stays in `error`, and post() refuses
 * to start while it is set. Members and teams are found by rowid, which relies on the copy keeping
 * record order.
 */
#include "sqlite_league.h"

#include <algorithm>
#include <filesystem>

#include "awards/award_record.h"
#include "db/tables.h"
#include "league/award_rules.h"
#include "league/post_games.h"
#include "league/settings.h"
#include "platform/core/text.h"
#include "platform/table/workarea.h"

namespace lr::bench {
namespace {

// The cast to unsigned char matters: tolower is undefined for a negative char other than EOF.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Must agree with the bind chosen in copy_table: a whole-number field is bound as int64, one with
// decimals as double. Dates become TEXT in DTOS form, where text order is also day order.
const char* column_type(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Numeric: return f.decimals == 0 ? "INTEGER" : "REAL";
    case FieldType::Logical: return "INTEGER";
    default: return "TEXT";
  }
}

// Owns the connection, so it cannot be copied: two owners would close it twice. Closing with a
// transaction still open rolls it back, which is how a copy that fails midway is dropped.
class Db {
 public:
  explicit Db(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr); }
  ~Db() { sqlite3_close_v2(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() { return db_; }
  // Returns an empty string on success, otherwise the statement and its message. SQLite allocates
  // the message, so it goes back through sqlite3_free, which accepts null.
  std::string exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return "";
    std::string e = sql + ": " + (err ? err : sqlite3_errmsg(db_));
    sqlite3_free(err);
    return e;
  }

 private:
  sqlite3* db_ = nullptr;
};

// One table's records, every column, in record order.
std::string copy_table(Db& db, WorkAreas& areas, std::string_view file) {
  // A table the league does not have is passed over and counts as success.
  if (!areas.exists(file)) return "";
  WorkArea& w = areas.use(file);
  const std::string name = lower(alias_of(file));
  std::string create = "CREATE TABLE " + name + "(", insert = "INSERT INTO " + name + " VALUES(";
  std::vector<int> columns;
  for (int f = 1; f <= w.field_count(); ++f) {
    // Memo fields get no column. `columns` keeps the numbers of the fields that do, so
    // placeholders follow its order and not the field numbers: with field 2 a memo, fields 1 and 3
    // bind to placeholders 1 and 2.
    if (w.field(f).type == FieldType::Memo) continue;
    if (!columns.empty()) {
      create += ", ";
      insert += ", ";
    }
    columns.push_back(f);
    create += lower(w.field(f).name) + " " + column_type(w.field(f));
    insert += "?";
  }
  // The table has to exist before the INSERT is prepared, since preparing checks it against the
  // schema.
  if (std::string e = db.exec(create + ")"); !e.empty()) return e;
  Statement ins;
  if (sqlite3_prepare_v2(db.get(), (insert + ")").c_str(), -1, ins.out(), nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db.get());
  // Deleted records are copied too. Rows of a new table get rowids 1, 2, 3 and so on, so leaving
  // one out would shift each later row away from its record number, and the lookups by rowid would
  // find the wrong member or team.
  const bool hidden = areas.hide_deleted();
  areas.set_hide_deleted(false);
  for (w.go_top(); !w.eof(); w.skip()) {
    int i = 0;
    for (int f : columns) {
      ++i;
      const FieldDef& fd = w.field(f);
      switch (fd.type) {
        case FieldType::Numeric:
          if (fd.decimals == 0)
            sqlite3_bind_int64(ins.get(), i, static_cast<sqlite3_int64>(w.num(f)));
          else
            sqlite3_bind_double(ins.get(), i, w.num(f));
          break;
        case FieldType::Logical: sqlite3_bind_int(ins.get(), i, w.logical(f) ? 1 : 0); break;
        case FieldType::Date: ins.bind(i, w.date(f).dtos()); break;
        default: ins.bind(i, rtrim(w.str(f)));
      }
    }
    if (sqlite3_step(ins.get()) != SQLITE_DONE) return sqlite3_errmsg(db.get());
    // A stepped statement must be reset before it takes new values. Old bindings survive the
    // reset, but each placeholder is bound again for the next record.
    sqlite3_reset(ins.get());
  }
  areas.set_hide_deleted(hidden);
  areas.close(w);
  return "";
}

}  // namespace

// Returns an empty string on success, otherwise the first error. One transaction spans all the
// tables, which saves a commit for each row; an early return skips COMMIT and leaves nothing of
// the copy.
std::string copy_league_to_sqlite(const std::string& dir, const std::string& db_path, bool scoresd) {
  // Tables left from an earlier copy would make CREATE TABLE fail.
  std::filesystem::remove(db_path);
  Db db(db_path);
  WorkAreas areas;
  areas.set_data_directory(dir);
  if (std::string e = db.exec("BEGIN"); !e.empty()) return e;
  for (std::string_view f : {kBowlerFile, kTeamFile, kScoresFile, kTScoresFile, kAwardsFile, kRulesFile})
    if (std::string e = copy_table(db, areas, f); !e.empty()) return e;
  // Indexes come after the rows, so each is built once from the full table instead of being
  // updated on every insert.
  if (scoresd)
    if (std::string e = db.exec(kSqliteScoresdIndex); !e.empty()) return e;
  if (std::string e = db.exec("CREATE INDEX tscoresd ON tscores(tsdate, tstno)"); !e.empty()) return e;
  return db.exec("COMMIT");
}

// --- the night -------------------------------------------------------------

namespace {

// member_of reads these by position, 0 to 15, so the order here and there must change together.
// The line-up query appends bname and bposition, which makes them columns 16 and 17.
constexpr const char* kMemberColumns =
    "bno, bsex, bavg, bngames, bhcap, bstartavg, blyrhcap, bludate, bhigame, bhigameh, bhiseries, bhiseriesh,"
    " blogame, blogameh, bloseries, bloseriesh";

MemberRecord member_of(sqlite3_stmt* s) {
  MemberRecord m;
  auto num = [&](int c) { return sqlite3_column_double(s, c); };
  m.BNO = num(0);
  // column_text gives null for an SQL NULL, which is taken as empty text; column_double already
  // gives 0 for one.
  const auto* sex = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  m.BSEX = sex ? sex : "";
  m.BAVG = num(2);
  m.BNGAMES = num(3);
  m.BHCAP = num(4);
  m.BSTARTAVG = num(5);
  m.BLYRHCAP = num(6);
  const auto* d = reinterpret_cast<const char*>(sqlite3_column_text(s, 7));
  m.BLUDATE = Date::from_dtos(d ? d : "");
  m.BHIGAME = num(8);
  m.BHIGAMEH = num(9);
  m.BHISERIES = num(10);
  m.BHISERIESH = num(11);
  m.BLOGAME = num(12);
  m.BLOGAMEH = num(13);
  m.BLOSERIES = num(14);
  m.BLOSERIESH = num(15);
  return m;
}

// Awards go into the AWARDS table, every column, as LOG_AWARD appends them.
class SqlAwards : public AwardSink {
 public:
  SqlAwards(Statement& add, bool& ok) : add_(add), ok_(ok) {}
  // The sink returns nothing, so a failure is left in ok_ for post() to find. Once it is false the
  // && stops further inserts, and the connection's error message still belongs to the one that
  // failed.
  void award(const AwardNight& n, std::string_view text) override {
    const AwardRecord r = award_record(n.date, n.game_type, n.member, n.games[0], n.games[1], n.games[2], n.average,
                                       n.handicap, n.games_count, text);
    ok_ = ok_ && add_.run(r.ADATE.dtos(), r.AGTYPE, r.ABNO, r.ASCORE1, r.ASCORE2, r.ASCORE3, r.AAVG, r.AHCAP,
                          r.AGAMES, r.ASERIES, r.ASERIESH, std::string(text)) == SQLITE_DONE;
  }

 private:
  Statement& add_;
  bool& ok_;
};

}  // namespace

SqliteNight::SqliteNight(const std::string& db_path, const char* journal_mode) {
  // Opened without the create flag: a wrong path is an error here, not a new empty database.
  if (!ok(sqlite3_open_v2(db_path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), "open")) return;
  Statement mode;
  const std::string pragma = std::string("PRAGMA journal_mode=") + journal_mode;
  if (!prepare(mode, pragma.c_str())) return;
  if (sqlite3_step(mode.get()) != SQLITE_ROW) {
    ok(sqlite3_errcode(db_), pragma.c_str());
    return;
  }
  // The pragma answers with the mode in force, not the one asked for where
  // the file system cannot give it (WAL needs shared memory).
  const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
  // Compared without regard to case, because SQLite answers in lower case: "wal" for "WAL".
  if (!got || sqlite3_stricmp(got, journal_mode) != 0) {
    error = pragma + ": the journal mode stays " + (got ? got : "unknown");
    return;
  }
  // With FULL, a commit in WAL mode also syncs the log, so both journal modes pay for durability
  // at each team.
  if (!exec("PRAGMA synchronous=FULL")) return;
  // ORDER BY rowid reads a team's members in record order, which decides who gets a place when
  // there are more members than places.
  const std::string lineup = std::string("SELECT ") + kMemberColumns + ", bname, bposition FROM bowler WHERE bteamno = ?1 ORDER BY rowid";
  const std::string get_bowler = std::string("SELECT ") + kMemberColumns + " FROM bowler WHERE rowid = ?1";
  if (!prepare(lineup_, lineup.c_str()) || !prepare(add_score_, "INSERT INTO scores VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)") ||
      !prepare(add_team_score_,
               "INSERT INTO tscores VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, 0, 0, 0, 0)") ||
      !prepare(get_team_,
               "SELECT thigame, thigameh, tlogame, tlogameh, thiseries, thiseriesh, tloseries, tloseriesh"
               " FROM team WHERE rowid = ?1") ||
      !prepare(set_team_,
               "UPDATE team SET thigame = ?2, thigameh = ?3, tlogame = ?4, tlogameh = ?5, thiseries = ?6,"
               " thiseriesh = ?7, tloseries = ?8, tloseriesh = ?9 WHERE rowid = ?1") ||
      !prepare(get_bowler_, get_bowler.c_str()) ||
      !prepare(set_bowler_,
               "UPDATE bowler SET bavg = ?2, bngames = ?3, bhcap = ?4, bstartavg = ?5, blyrhcap = ?6, bludate = ?7,"
               " bhigame = ?8, bhigameh = ?9, bhiseries = ?10, bhiseriesh = ?11, blogame = ?12, blogameh = ?13,"
               " bloseries = ?14, bloseriesh = ?15 WHERE rowid = ?1") ||
      !prepare(add_award_, "INSERT INTO awards VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"))
    return;
}

SqliteNight::~SqliteNight() {
  // The statements are members: they are finalized before the connection
  // goes, which close_v2 waits for.
  sqlite3_close_v2(db_);
}

// Row and done count as success too, so a caller that needs a row must compare with SQLITE_ROW
// itself. Only the first error is kept, as later ones tend to follow from it.
bool SqliteNight::ok(int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  if (error.empty()) error = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  return false;
}
bool SqliteNight::exec(const char* sql) { return ok(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
bool SqliteNight::prepare(Statement& s, const char* sql) {
  return ok(sqlite3_prepare_v2(db_, sql, -1, s.out(), nullptr), sql);
}

// Each place starts vacant and is then filled from the query: with 5 places and 3 members, two
// stay vacant; with 7 members, the last two are not read. A max_players of zero or less gives an
// empty line-up.
std::vector<NightPosition> SqliteNight::lineup(double team, const NightRules& rules) {
  const std::size_t places = rules.max_players > 0 ? static_cast<std::size_t>(rules.max_players) : 0;
  std::vector<NightPosition> positions(places);
  for (NightPosition& p : positions) make_vacant(p, rules);
  std::size_t filled = 0;
  lineup_.bind(1, team);
  while (filled < places && sqlite3_step(lineup_.get()) == SQLITE_ROW) {
    NightPosition& p = positions[filled++];
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(lineup_.get(), 16));
    seat_member(p, member_of(lineup_.get()), name ? name : "", rules.scoring);
    p.order_key = order_key(sqlite3_column_double(lineup_.get(), 17), p.member.BNO);
  }
  // The loop may stop with rows still to come. Without the reset the read would stay open and the
  // next bind would be refused.
  sqlite3_reset(lineup_.get());
  sort_lineup(positions);
  return positions;
}

// True also when there is nothing to write: a vacant place, no counted games, or POST_GAMES
// returning false. `again` says the member already had a place earlier in this line-up.
bool SqliteNight::post_member(const TeamNight& n, const NightPosition& p, const PostedGames& g, bool update_records,
                              bool again) {
  if (p.vacant() || g.counted == 0) return true;
  get_bowler_.bind(1, p.member.BNO);
  if (sqlite3_step(get_bowler_.get()) != SQLITE_ROW) {
    sqlite3_reset(get_bowler_.get());
    error = "no member " + std::to_string(p.member.BNO);
    return false;
  }
  MemberRecord m = member_of(get_bowler_.get());
  sqlite3_reset(get_bowler_.get());
  // The first time, the average and game count are those the line-up was read with. For a second
  // place the row already holds what the first one posted, and putting the line-up's figures back
  // would undo it.
  if (!again) {
    m.BAVG = p.member.BAVG;
    m.BNGAMES = p.member.BNGAMES;
  }
  if (!POST_GAMES(m, n.date, n.game_type, g.games, g.types, g.counted, g.absent_pins, p.handicap, update_records))
    return true;
  return ok(set_bowler_.run(m.BNO, m.BAVG, m.BNGAMES, m.BHCAP, m.BSTARTAVG, m.BLYRHCAP, m.BLUDATE.dtos(), m.BHIGAME,
                            m.BHIGAMEH, m.BHISERIES, m.BHISERIESH, m.BLOGAME, m.BLOGAMEH, m.BLOSERIES, m.BLOSERIESH),
            "post a member");
}

bool SqliteNight::post(const TeamNight& n) {
  if (!error.empty() || !exec("BEGIN")) return false;
  // Each failure after BEGIN must leave through here, or the transaction stays open and the team
  // is half posted.
  auto fail = [&] {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  const std::string date = n.date.dtos(), type(1, n.game_type);
  auto add_score = [&](const NightPosition& p, double team, const Games3& g, const ScoreTypes3& t) {
    return ok(add_score_.run(date, type, p.member.BNO, team, g[0], g[1], g[2], p.handicap, std::string(1, t[0]),
                             std::string(1, t[1]), std::string(1, t[2]), double(p.position_digit())),
              "add a score");
  };
  // Vacant places get a score row as well. Prebowled games that are set aside go into a second row
  // under team 0.
  for (const NightPosition& p : n.positions) {
    if (!add_score(p, n.team, p.scores, p.types)) return fail();
    if (n.set_aside && p.prebowled_games() &&
        !add_score(p, 0, p.prebowled, {kScorePrebowled, kScorePrebowled, kScorePrebowled}))
      return fail();
  }
  if (!ok(add_team_score_.run(date, type, n.team, n.totals[0], n.totals[1], n.totals[2], n.team_handicap, n.series(),
                              n.series_handicap()),
          "add a team night"))
    return fail();
  if (n.game_type != kGameTournament && n.game_type != kGameAverages) {
    get_team_.bind(1, n.team);
    if (sqlite3_step(get_team_.get()) != SQLITE_ROW) {
      sqlite3_reset(get_team_.get());
      error = "no team";
      return fail();
    }
    // In the order get_team_ selects them; set_team_ takes them one placeholder later, r[0] as ?2,
    // because ?1 is the team.
    double r[8];
    for (int i = 0; i < 8; ++i) r[i] = sqlite3_column_double(get_team_.get(), i);
    sqlite3_reset(get_team_.get());
    const double h = n.team_handicap;
    for (double total : n.totals) {
      r[0] = std::max(r[0], total);
      r[1] = std::max(r[1], total + h);
      // A zero total is no game and must not become the low. With a low of 650 and totals 700, 0
      // and 640, the low goes to 640.
      if (total == 0) continue;
      r[2] = std::min(r[2], total);
      r[3] = std::min(r[3], total + h);
    }
    r[4] = std::max(r[4], n.series());
    r[5] = std::max(r[5], n.series_handicap());
    // The low series needs every game bowled, since a missing one would make it falsely low.
    if (std::all_of(n.totals.begin(), n.totals.end(), [](double g) { return g != 0; })) {
      r[6] = std::min(r[6], n.series());
      r[7] = std::min(r[7], n.series_handicap());
    }
    if (!ok(set_team_.run(n.team, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]), "post the team")) return fail();
  }
  bool awards_ok = true;
  SqlAwards awards(add_award_, awards_ok);
  for (const NightPosition& p : n.positions) {
    // Awards are judged on the average and game count held in the line-up, not on the bowler row.
    if (p.vacant() || p.prebowl) continue;
    AwardNight a;
    a.date = n.date;
    a.game_type = n.game_type;
    a.member = p.member.BNO;
    a.sex = p.member.BSEX;
    a.games = p.scores;
    a.types = p.types;
    a.average = p.member.BAVG;
    a.handicap = p.handicap;
    a.games_count = p.member.BNGAMES;
    check_awards(a, AwardLeague{ISSENIOR(), ISFIVEPIN()}, awards);
  }
  // ok() comes first so that it records the insert's message before ROLLBACK replaces it.
  if (!awards_ok) return ok(SQLITE_ERROR, "log an award"), fail();
  if (n.game_type != kGameTournament) {
    std::vector<double> posted;
    for (const NightPosition& p : n.positions) {
      const bool again = std::find(posted.begin(), posted.end(), p.member.BNO) != posted.end();
      // An averages night still posts to its members, but without touching their high and low
      // records; the same holds for a prebowl place.
      const bool records = n.game_type == kGameRegular || n.game_type == kGameQuarterEnd;
      if (!post_member(n, p, games_to_post(p, n.set_aside), !p.prebowl && records, again)) return fail();
      posted.push_back(p.member.BNO);
    }
  }
  // A commit that fails is rolled back too, so the connection is not left inside a transaction.
  return exec("COMMIT") || fail();
}

}  // namespace lr::bench
