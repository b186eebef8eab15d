// BOWLSCFT: ranking point scoring. Each game of a night is ranked on the
// teams' games with handicap; the points go to the night's team records and
// to the chosen quarter and the year to date of every team, all of one
// night together or not at all.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/keys.h"
#include "db/score_records.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "league/arith.h"
#include "platform/table/selection_scope.h"
#include "league/night.h"
#include "scoring/scoring_procs.h"
#include "scoring/team_points.h"
#include "league/tscore.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"

namespace lr {
namespace {

std::string four(double v) { return number_text(v, 4, 0); }

int defined_teams(WorkArea& teams) {
  int n = 0;
  for (uint32_t r = 1; r <= teams.rec_count(); ++r) {
    teams.go_to(r);
    if (!teams.deleted()) ++n;
  }
  return n;
}

// The night's team records as the ranking reads them, in team order.
struct Night {
  std::vector<RankedTeam> teams;
  std::vector<uint32_t> records;  // TSCORES record of each
  bool scored = false;            // some record already has points
};

// Reads the night from the record the seek found. A tournament or averages
// night is refused (told) at its first record.
std::optional<Night> read_night(WorkArea& ts, const std::string& date) {
  Night night;
  for (; !ts.eof(); ts.skip()) {
    const TeamScoreRecord r = read_team_score(ts);
    if (key_dtoc(r.date) != date) break;
    if (r.total_points != 0) night.scored = true;
    if (r.game_type == kGameTournament) {
      notify("Tournament games cannot be used for team scoring.");
      return std::nullopt;
    }
    if (r.game_type == kGameAverages) {
      notify("Averages games cannot be used for team scoring.");
      return std::nullopt;
    }
    RankedTeam t{.team = r.team};
    for (std::size_t g = 0; g < 3; ++g) t.games[g] = r.with_handicap(g);
    night.teams.push_back(t);
    night.records.push_back(ts.recno());
  }
  return night;
}

// The checks between reading and ranking; false when told.
bool night_can_be_ranked(const Night& night, int defined, const std::string& date) {
  const auto count = static_cast<double>(night.teams.size());
  if (count < defined) {
    notify("Scores for only " + four(count) + " teams out of " + four(defined) +
           " were found.;Please enter missing scores and try again.");
    return false;
  }
  // A team deleted after the night was posted: ranking it among the others
  // would hand out points no defined team can hold.
  if (count > defined) {
    notify("Scores for " + four(count) + " teams were found but only " + four(defined) +
           " teams are defined.;Please use Manual Point Scoring for this night.");
    return false;
  }
  if (night.scored) {
    notify("Team point scoring for " + date + ";has already been done.");
    return false;
  }
  return true;
}

// The quarter the points go to, 1 to 4; nullopt when the user gave up.
std::optional<int> ask_quarter() {
  double quarter = 0;
  const std::string label = "To which quarter do you want these scores applied ?";
  for (;;) {
    screen().say(15, 14, label);
    Form form;
    form.confirm = true;
    form.add({.row = 15, .col = 14 + static_cast<int>(label.size()) + 1, .name = "nQuarter",
              .bind = bind(quarter), .picture = "9"});
    SHOWTODO("Enter the quarter number 1 to 4 and press PgDn or press ESC to abort");
    if (form.read() == Key::Esc) {
      notify("Team point scoring aborted.;Points will not be saved.");
      return std::nullopt;
    }
    if (quarter >= 1 && quarter <= 4) return static_cast<int>(quarter);
    notify("The Quarter/Round entered must be between 1 and 4");
  }
}

// One defined team's share of the write-back.
struct TeamWrite {
  uint32_t team;    // TEAM record
  uint32_t record;  // its night record in TSCORES
  TeamPoints points;
};

// Every defined team, in TEAM record order, with its night record and
// points; nullopt (told) when a team has no night record or its totals
// would overflow. Nothing is written here, so a refusal leaves every table
// as it was.
std::optional<std::vector<TeamWrite>> plan_writes(WorkArea& teams, WorkArea& ts, const Night& night,
                                                  const std::vector<TeamPoints>& points,
                                                  const std::string& date, int quarter) {
  std::map<uint32_t, std::size_t> of_record;
  for (std::size_t i = 0; i < night.records.size(); ++i) of_record[night.records[i]] = i;
  std::vector<TeamWrite> plan;
  for (uint32_t r = 1; r <= teams.rec_count(); ++r) {
    teams.go_to(r);
    if (teams.deleted()) continue;
    const auto at = ts.seek(date + key_str(r, 4, 0)) ? of_record.find(ts.recno()) : of_record.end();
    if (at == of_record.end()) {
      notify("Team scores for " + date + " for team " + four(r) + " could not be found.;" +
             "Your databases are damaged. Please restore them.");
      return std::nullopt;
    }
    const TeamPoints& p = points[at->second];
    if (!fits_field(teams, quarter_field(quarter), teams.num(quarter_field(quarter)) + p.total) ||
        !fits_field(teams, "TPTSYTD", teams.num("TPTSYTD") + p.total)) {
      notify("The points of team " + four(r) + " would not fit in its season totals.;" +
             "Points will not be saved.");
      return std::nullopt;
    }
    plan.push_back({r, night.records[at->second], p});
  }
  return plan;
}

void write_points(WorkArea& teams, WorkArea& ts, const std::vector<TeamWrite>& plan, int quarter) {
  const char* const qfield = quarter_field(quarter);
  Transaction night;  // every team's points, or none
  for (const TeamWrite& w : plan) {
    teams.go_to(w.team);
    teams.set_num(qfield, ROUND(teams.num(qfield) + w.points.total, 2));
    teams.set_num("TPTSYTD", ROUND(teams.num("TPTSYTD") + w.points.total, 2));
    teams.set_date("TLUDATE", today());
    ts.go_to(w.record);
    TeamScoreRecord points;
    points.points = {w.points.games[0], w.points.games[1], w.points.games[2], 0};
    points.total_points = w.points.total;
    write_team_points(ts, points);
  }
  night.commit();
}

}  // namespace

void BOWLSCFT() {
  ProcScope scope("BOWLSCFT");
  SHOWSCRN("Team Point Scoring");
  WorkArea& teams = work_areas().area("TEAM");
  const int defined = defined_teams(teams);
  if (defined == 0) {
    notify("No teams have been defined.;Please define your teams.");
    return;
  }
  draw_texts({{5, kCentred, four(defined) + " teams are defined for your league"},
              {6, kCentred, "Points for each game will range from " + four(defined - 1) + " to 0"},
              {7, kCentred, "adjusting any number of tie games accordingly"}});

  Date day = DFLTDATE();
  {
    const std::string label = "Enter the date the games were played:";
    screen().say(9, 20, label);
    Form form;
    form.confirm = true;
    form.add({.row = 9, .col = 20 + static_cast<int>(label.size()) + 1, .name = "dGameDate",
              .bind = bind(day), .picture = "@D"});
    SHOWTODO("Enter the date the games were played and press enter or PgDn");
    if (form.read() == Key::Esc) return;
  }
  DFLTDATE(day);
  const std::string date = key_dtoc(day);

  IndexScope index("TSCORES");
  WorkArea& ts = index.area();
  if (!ts.seek(date)) {
    notify("Game scores for " + date + ";could not be found");
    return;
  }
  const std::optional<Night> night = read_night(ts, date);
  if (!night || !night_can_be_ranked(*night, defined, date)) return;

  for (int g = 1; g <= 3; ++g) draw_texts({{10 + g, kCentred, "Scoring game " + std::to_string(g)}});
  const std::vector<TeamPoints> points = rank_night(night->teams);

  const std::optional<int> quarter = ask_quarter();
  if (!quarter) return;
  const auto plan = plan_writes(teams, ts, *night, points, date, *quarter);
  if (!plan) return;
  write_points(teams, ts, *plan, *quarter);

  SHOWRESULT("Team point scoring for " + date + " completed");
  SHOWINFO("Run team points report in report menu to see results");
  SHOWTODO(kPressEnter);
  keyboard().wait();
  screen().clear_all();
}

}  // namespace lr
