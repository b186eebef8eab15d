#include "scale_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "awards/awards.h"
#include "db/bowlinit.h"
#include "db/indexes.h"
#include "db/league_stamp.h"
#include "db/rules_record.h"
#include "db/tables.h"
#include "kit/colours.h"
#include "league/settings.h"
#include "league/team_night.h"
#include "members/members.h"
#include "platform/core/run_state.h"
#include "platform/keys/keyboard.h"
#include "platform/printer/printer.h"
#include "platform/printer/status.h"
#include "platform/screen/screen.h"
#include "platform/table/log.h"
#include "platform/table/recovery.h"
#include "platform/table/workarea.h"
#include "reports/reports_menu.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scale_league.h"
#include "scoring/scoring_procs.h"
#include "shell/laneroll.h"
#include "sqlite_league.h"
#include "utils/utils.h"

namespace lr::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string screen_text();

// Keys typed only when the program waits for one: a menu that empties the
// keyboard first finds none waiting and keeps the script.
class WaitKeys : public KeySource {
 public:
  explicit WaitKeys(FakeClock& clock) : clock_(clock) {}
  void push(Key k) { keys_.push_back(k); }
  void push(std::initializer_list<Key> ks) { keys_.insert(keys_.end(), ks); }
  void type(std::string_view text) {
    for (char c : text) keys_.push_back(key_of(c));
  }
  std::optional<Key> read(double timeout) override {
    if (timeout >= 0) {
      clock_.sleep(timeout);
      return std::nullopt;
    }
    if (keys_.empty()) throw ScriptExhausted();
    if (std::getenv("SCALE_TRACE")) std::fprintf(stderr, "%s\n", screen_text().c_str());
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  size_t left() const { return keys_.size(); }

 private:
  FakeClock& clock_;
  std::deque<Key> keys_;
};

WaitKeys* g_keys = nullptr;  // the run's, for timed() to see what is left

// The run a procedure gets: a headless screen with the start's palette,
// keys on a fixed day, the league's work areas and rules, and the printer
// output to a report file.
struct Run {
  explicit Run(const StepCall& call) : clock(today_of(call.league)), keys(clock) {
    reset_run_state();
    install_keyboard(&keyboard);
    install_screen(&screen);
    install_work_areas(&areas);
    install_printer(&printer);
    use_palette(kColourPalette);
    areas.set_data_directory(call.league);
    recover_journal(call.league);  // as a start does, before a table is looked at
    DATAPATH(call.league + "/");
    load_rules_from_table();
    areas.close_all();
    PRTPORT(5);
    DFLTDATE(clock.today());
    g_keys = &keys;
  }
  ~Run() {
    g_keys = nullptr;
    areas.close_all();
    settle_journal();  // a checkpoint: the next step's start finds no log to write again
    install_printer(nullptr);
    install_work_areas(nullptr);
    install_screen(nullptr);
    install_keyboard(nullptr);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The date of the league's last night (of its last score record).
  static Date today_of(const std::string& dir) {
    WorkAreas a;
    a.set_data_directory(dir);
    WorkArea& s = a.use(kScoresFile);
    s.go_bottom();
    const Date d = s.eof() ? *Date::from_ymd(2026, 9, 1) : s.date("SDATE");
    a.close_all();
    return d;
  }

  FakeClock clock;
  WaitKeys keys;
  Keyboard keyboard{keys, clock};
  HeadlessBackend backend;
  Screen screen{backend};
  WorkAreas areas{[this] { return clock.today(); }};
  HostStatus status;
  Printer printer{status};
};

// The screen, for a step that did not go as its keys expect.
std::string screen_text() {
  std::string t;
  for (int r = 0; r < Screen::kRows; ++r) t += screen().row_text(r) + "\n";
  return t;
}

// The step in a function of its own, as the procedure it stands for is:
// inlined into timed(), whose handler would then be in the same function,
// GCC would keep a running total of the step in memory (it gives no
// register to a double that lives across a call which may throw into a
// handler of its own function), a store and a load on every record.
template <class Fn>
[[gnu::noinline]] void run_timed(Fn& fn) {
  fn();
}

template <class Fn>
double timed(Fn&& fn) {
  const auto t = Clock::now();
  try {
    run_timed(fn);
  } catch (const ScriptExhausted&) {
    throw std::runtime_error("the step waited for a key its script does not have:\n" + screen_text());
  }
  const double ms = ms_since(t);
  if (g_keys && g_keys->left() != 0)
    throw std::runtime_error("the step ended with keys of its script left:\n" + screen_text());
  return ms;
}

// A menu entered and left at once: its tables opened, its screen drawn.
double enter_menu(const StepCall& call, void (*menu)()) {
  Run run(call);
  const int times = std::getenv("SCALE_REPEAT") ? std::atoi(std::getenv("SCALE_REPEAT")) : 1;
  for (int i = 1; i < times; ++i) {
    run.keys.push(Key::Esc);
    menu();
  }
  run.keys.push(Key::Esc);
  return timed(menu);
}

// The tables as the reports menu opens them, the weekly batch to a file.
double weekly_batch(const StepCall& call) {
  Run run(call);
  run.areas.use("BOWLER");
  run.areas.use("TEAM");
  attach_index(run.areas.use("SCORES"), kScoresIndexFile, SCORESD_KEY);
  attach_index(run.areas.use("TSCORES"), kTScoresIndexFile, TSCORESD_KEY);
  run.areas.use("AWARDS");
  const std::string out = call.league + "/weekly.prn";
  return timed([&] {
    run.printer.direct_to_file(out);
    run_batch(weekly_reports());
    run.printer.direct_to_device("LPT1");
  });
}

// Every SCORES record with two of its numbers read, in stored order or in
// SCORESD order; beside it, the file's bytes read through in 64 KB pieces.
double pass(const StepCall& call, bool by_index, double* raw_ms, bool through_scan = false) {
  Run run(call);
  WorkArea& w = run.areas.use(kScoresFile);
  if (by_index) w.set_order(attach_index(w, kScoresIndexFile, SCORESD_KEY));
  // Each field resolved once for the pass, as a report's pass does.
  const NumberSlot s1 = w.number_slot("SSCORE1"), s2 = w.number_slot("SSCORE2");
  double sum = 0;
  // The total in a local of the pass, as a report's would be: one kept
  // where other code can see it is stored and read again each record.
  const double ms = timed([&] {
    double total = 0;
    if (through_scan)
      w.scan([&total, s1, s2](const RecordView& r) { total += r.num(s1) + r.num(s2); });
    else
      for (w.go_top(); !w.eof(); w.skip()) total += w.num(s1) + w.num(s2);
    sum += total;
  });
  if (raw_ms) {
    std::vector<char> buf(64 * 1024);
    *raw_ms = timed([&] {
      const int fd = ::open((call.league + "/SCORES.DBF").c_str(), O_RDONLY);
      ssize_t n;
      while ((n = ::read(fd, buf.data(), buf.size())) > 0) sum += buf[static_cast<size_t>(n) - 1];
      ::close(fd);
    });
  }
  if (sum == -1) std::abort();  // keeps the passes
  return ms;
}

// The start with SCORESD missing, after a run that ended as a run does
// (stamping the league): the check builds it.
double startup_rebuild(const StepCall& call) {
  stamp_league(call.league);
  fs::remove(fs::path(call.league) / "SCORESD.NTX");
  Run run(call);
  return timed([] { BOWLINIT(); });
}

// The whole program from its start to the main menu and out again, after a
// run that ended as a run does.
double startup(const StepCall& call) {
  stamp_league(call.league);
  Run run(call);
  run.keys.push({Key::Esc, key_of('y')});
  return timed([&] { LANEROLL({"/nl", "/D" + call.league}); });
}

// Teams 1 to 8 of a new night through the score entry screens, each
// posted; milliseconds a team.
double post_teams(const StepCall& call) {
  Run run(call);
  constexpr int kTeams = 8;
  DFLTDATE(run.clock.today().plus_days(1));
  open_scoring_tables();
  for (int t = 1; t <= kTeams; ++t) {
    run.keys.push({Key::Enter, Key::Enter});  // the date and game type proposed
    run.keys.type(std::to_string(t));
    run.keys.push({Key::PgDn, Key::PgDn});  // the team, the line-up as loaded
    run.keys.type("150160170180190200140150160155165175145155165");
    run.keys.push({Key::PgDn, Key::Enter});  // the totals, "Record scores ?"
  }
  run.keys.push(Key::Esc);
  return timed([] { BOWLSCFA(); }) / kTeams;
}

// The last whole night (every team's) not ranked yet, ranked.
double rank_night(const StepCall& call) {
  Run run(call);
  WorkAreas& a = run.areas;
  {
    WorkArea& ts = a.use(kTScoresFile);
    Date night, at;
    int teams = 0;
    bool ranked = false;
    for (ts.go_bottom(); !ts.bof() && !ts.eof(); ts.skip(-1)) {
      if (ts.date("TSDATE") != at) {
        if (teams == kScaleTeams && !ranked) break;
        at = ts.date("TSDATE");
        teams = 0;
        ranked = false;
      }
      ++teams;
      ranked = ranked || ts.num("TSPOINTS") != 0 || ts.num("TSPOINTS1") != 0;
      night = at;
    }
    a.close_all();
    if (teams != kScaleTeams || ranked) throw std::runtime_error("no whole night left to rank");
    DFLTDATE(night);
  }
  open_scoring_tables();
  run.keys.push(Key::Enter);  // the night proposed
  run.keys.type("1");         // the quarter
  run.keys.push({Key::Enter, Key::Enter});
  return timed([] { BOWLSCFT(); });
}

// Team 7's last night listed.
double score_listing(const StepCall& call) {
  Run run(call);
  {
    WorkArea& sc = run.areas.use(kScoresFile);
    for (sc.go_bottom(); !sc.eof() && sc.num("STNO") != 7; sc.skip(-1)) {
    }
    DFLTDATE(sc.date("SDATE"));
    run.areas.close_all();
  }
  open_scoring_tables();
  run.keys.push(Key::Enter);
  run.keys.type("7");
  run.keys.push({Key::Enter, Key::Esc});
  return timed([] { BOWLSCFL(); });
}

// The member pick list, the first member taken.
double pick_list(const StepCall& call) {
  Run run(call);
  run.areas.use("TEAM");
  run.areas.use("BOWLER");
  run.keys.push(Key::Enter);
  return timed([] { BOWLMEMF(); });
}

double backup(const StepCall& call) {
  Run run(call);
  run.keys.push({Key::Enter, Key::Enter});  // start, and the closing press of Enter
  return timed([] { backup_databases(); });
}

double restore(const StepCall& call) {
  Run run(call);
  run.keys.push({Key::Enter, Key::Enter});
  return timed([] { restore_databases(); });
}

double new_season(const StepCall& call) {
  Run run(call);
  run.keys.push(key_of('y'));
  return timed([] { start_new_season(); });
}

// The night's games of each position, on both sides alike.
double night_game(int run, int team, size_t position, int game) {
  switch (game) {
    case 0: return 140.0 + static_cast<double>(position) * 7 + run % 20;
    case 1: return 150.0 + team % 30;
    default: return 160.0 + (run + team) % 40;
  }
}

constexpr int kNightTeams = 40;

void fill_games(TeamNight& n, int run, const NightRules& rules) {
  prepare_grid(n);
  for (size_t i = 0; i < n.positions.size(); ++i)
    n.positions[i].scores = {night_game(run, static_cast<int>(n.team), i, 0),
                             night_game(run, static_cast<int>(n.team), i, 1),
                             night_game(run, static_cast<int>(n.team), i, 2)};
  compute_night(n, rules);
}

// A night of 40 teams on `date`, each team's line-up read, its night
// computed and posted, on either side.
template <class Lineup, class Post>
double post_night(Date date, int run, Lineup lineup, Post post) {
  return timed([&] {
    const NightRules rules = current_night_rules();
    for (int t = 1; t <= kNightTeams; ++t) {
      TeamNight n;
      n.date = date;
      n.team = t;
      n.positions = lineup(t, rules);
      fill_games(n, run, rules);
      post(n);
    }
  });
}

// A night of 40 teams posted as score entry posts it, one commit a team.
double night_ours(const StepCall& call) {
  Run run(call);
  open_scoring_tables();
  return post_night(
      run.clock.today().plus_days(1), call.run,
      [&](int team, const NightRules& rules) { return load_lineup(run.areas.select("BOWLER"), team, rules); },
      [](const TeamNight& n) { post_team_night(n); });
}

// The same night in SQLite: the league's copy, a night after its last.
double night_sqlite(const StepCall& call, const char* mode) {
  Run run(call);  // the league's rules, for the night's computation
  SqliteNight db(call.sqlite, mode);
  if (!db.error.empty()) throw std::runtime_error(db.error);
  Date date;
  {
    sqlite3* h = nullptr;
    sqlite3_open_v2(call.sqlite.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT max(sdate) FROM scores", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      date = Date::from_dtos(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(h);
    date = date.blank() ? run.clock.today() : date.plus_days(1);
  }
  return post_night(
      date, call.run, [&](int team, const NightRules& rules) { return db.lineup(team, rules); },
      [&](const TeamNight& n) {
        if (!db.post(n)) throw std::runtime_error(db.error);
      });
}

using StepFn = std::function<double(const StepCall&, double*)>;

const std::map<std::string, StepFn>& steps() {
  static const std::map<std::string, StepFn> s = {
      {"enter-scoring", [](const StepCall& c, double*) { return enter_menu(c, BOWLSCFM); }},
      {"enter-reports", [](const StepCall& c, double*) { return enter_menu(c, BOWLRPTM); }},
      {"enter-awards", [](const StepCall& c, double*) { return enter_menu(c, BOWLAWFM); }},
      {"weekly-batch", [](const StepCall& c, double*) { return weekly_batch(c); }},
      {"pass-stored", [](const StepCall& c, double* raw) { return pass(c, false, raw); }},
      {"pass-scoresd", [](const StepCall& c, double*) { return pass(c, true, nullptr); }},
      {"scan-stored", [](const StepCall& c, double* raw) { return pass(c, false, raw, true); }},
      {"scan-scoresd", [](const StepCall& c, double*) { return pass(c, true, nullptr, true); }},
      {"startup-rebuild", [](const StepCall& c, double*) { return startup_rebuild(c); }},
      {"startup", [](const StepCall& c, double*) { return startup(c); }},
      {"post-team", [](const StepCall& c, double*) { return post_teams(c); }},
      {"rank-night", [](const StepCall& c, double*) { return rank_night(c); }},
      {"score-listing", [](const StepCall& c, double*) { return score_listing(c); }},
      {"pick-list", [](const StepCall& c, double*) { return pick_list(c); }},
      {"backup", [](const StepCall& c, double*) { return backup(c); }},
      {"restore", [](const StepCall& c, double*) { return restore(c); }},
      {"new-season", [](const StepCall& c, double*) { return new_season(c); }},
      {"night", [](const StepCall& c, double*) { return night_ours(c); }},
      {"night-sqlite-wal", [](const StepCall& c, double*) { return night_sqlite(c, "WAL"); }},
      {"night-sqlite-rollback", [](const StepCall& c, double*) { return night_sqlite(c, "DELETE"); }},
  };
  return s;
}

}  // namespace

const std::vector<std::string>& step_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [k, v] : steps()) n.push_back(k);
    return n;
  }();
  return names;
}

double run_step(const StepCall& call, double* other_ms) {
  const auto it = steps().find(call.step);
  if (it == steps().end()) throw std::runtime_error("no step " + call.step);
  if (!call.backup.empty()) ::setenv("LANEROLL_DRIVE_B", call.backup.c_str(), 1);
  return it->second(call, other_ms);
}

}  // namespace lr::bench
