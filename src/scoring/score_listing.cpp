// BOWLSCFL: one team's posted night on the screen, with the absent,
// prebowled and vacant games marked and the team's totals worked out again
// from the score records. Reads only.
#include <optional>
#include <string>
#include <vector>

#include "db/keys.h"
#include "db/score_records.h"
#include "db/tables.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "platform/table/selection_scope.h"
#include "league/night_listing.h"
#include "scoring/scoring_procs.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// The most lines the screen has room for above the totals (rows 7 to 11),
// which is also the most positions a team can have.
constexpr std::size_t kMaxLines = 5;

// Laid out for column 56: the groups start at 56, 61, 66 and 72, the same columns totals_row
// prints its numbers in. Change the two together.
constexpr const char* kEquals = "==== ==== ====  ====";

// The night and team screen; false on Esc.
bool ask_night(Date& day, double& team) {
  SHOWSCRN("List Series Scores");
  const std::string date_label = "Games were played on:";
  const std::string team_label = "   Team Number:";
  screen().say(4, 20, date_label);
  screen().say(6, 20, team_label);
  Form form;
  // Each field starts one blank after its label: the date label has 21 characters from column 20,
  // which puts the field at column 42, and the team label has 15, which gives 36.
  form.add({.row = 4, .col = 20 + static_cast<int>(date_label.size()) + 1, .name = "gamedate",
            .bind = bind(day), .picture = "@D"});
  form.add({.row = 6, .col = 20 + static_cast<int>(team_label.size()) + 1, .name = "teamno",
            .bind = bind(team), .picture = "@Z 9999"});
  SHOWTODO("Enter information and press PgDn or ESC to exit");
  return form.read() != Key::Esc;
}

// A fault of the night and team screen, told on the result line.
void tell(const std::string& text) {
  // The wait matters: the caller goes back to the first screen at once, and SHOWSCRN would replace
  // the message before it could be read.
  SHOWRESULT(text);
  SHOWTODO(kPressEnter);
  keyboard().wait();
}

// The team to list, its TEAM record current; nullopt when told.
std::optional<double> chosen_team(WorkArea& teams, double team) {
  // With 12 TEAM records, 0 or 13 opens the list and 5 does not. An end-of-file position is moved
  // to the top first, so the list has a record to start on.
  if (team <= 0 || team > teams.rec_count()) {
    if (teams.eof()) teams.go_top();
    bool picked = false;
    {
      SelectionScope list("TEAM");
      picked = BOWLTEMF();
    }
    if (!picked) {
      tell("Team not found ... please try again");
      return std::nullopt;
    }
    team = teams.num("TNO");
  }
  // Besides checking the number, this puts TEAM on the record from which BOWLSCFL later takes the
  // team's name, so nothing may move TEAM until the night is shown.
  if (go_to_number(teams, team) != NumberCheck::Found) {
    tell("Team has been deleted ... please try again");
    return std::nullopt;
  }
  return team;
}

// Moves BOWLER to the member unless the number is 0, which is answered before any lookup. Only a
// missing record gets the substitute text; a deleted member is still listed under the name in the
// record. The result is cut or padded to exactly 30 characters, the width of the name column.
std::string member_name(WorkArea& bowler, double member) {
  std::string name = member == 0 ? "John Doe"
                     : go_to_number(bowler, member) == NumberCheck::Missing ? "Member Not Found"
                                                                             : bowler.str("BNAME");
  name.resize(30, ' ');
  return name;
}

// The team's score records from the one the seek found, in index order.
std::vector<ListedLine> read_lines(WorkArea& scores, WorkArea& bowler, Date day, double team) {
  std::vector<ListedLine> lines;
  for (const ScoreRecord& r : read_team_night(scores, day, team))
    lines.push_back({.member = r.member, .name = member_name(bowler, r.member), .hcap = r.handicap,
                     .games = r.games, .types = r.types});
  return lines;
}

// Stands at the left of the line and is chosen from the first game's type alone; the types of the
// single games show through mark_of.
const char* label_of(char type) {
  switch (type) {
    case kScorePrebowled: return "Prebowl";
    case kScoreMissing: return "Absent";
    case kScoreVacancy: return "Vacancy";
    default: return "";
  }
}

// Returns exactly one character for any type, a blank for no mark, so show_night can test the
// first character without checking for an empty string. A vacancy has no mark of its own, only its
// label.
const char* mark_of(char type) {
  switch (type) {
    case kScorePrebowled: return "p";
    case kScoreMissing: return "m";
    default: return " ";
  }
}

std::string four(double v) { return number_text(v, 4, 0); }

void show_night(double team, const std::string& team_name, const std::string& date,
                const std::vector<ListedLine>& lines) {
  Screen& s = screen();
  ScreenUpdate u(s);
  SHOWSCRN("List Series Scores");
  s.say(4, 15, transform(Value(team), "@Z 9999"));
  s.say(4, 20, team_name);
  s.say(4, 50, "Games played " + date);
  s.say(6, 14, "|-------------Name------------|");
  s.say(6, 47, "|-HCP-|");
  s.say(6, 56, "|----Scores----|");
  bool marked = false;
  // Row 12 holds the first line of equals signs, so a line past the fifth would be drawn over it
  // and is left out.
  for (std::size_t i = 0; i < lines.size() && i < kMaxLines; ++i) {
    const ListedLine& l = lines[i];
    const int row = 7 + static_cast<int>(i);
    s.say(row, 0, label_of(l.types[0]));
    s.say(row, 9, four(l.member));
    s.say(row, 15, l.name);
    s.say(row, 48, four(l.hcap));
    for (std::size_t g = 0; g < 3; ++g) {
      // Games start at columns 57, 62 and 67. Three digits fill 57 to 59, and the mark goes right
      // behind them in 60.
      const int col = 57 + 5 * static_cast<int>(g);
      s.say(row, col, transform(Value(l.games[g]), "@Z 999"));
      s.say(row, col + 3, mark_of(l.types[g]));
      if (*mark_of(l.types[g]) != ' ') marked = true;
    }
    s.say(row, 72, four(l.series()));
  }
  const ListedTotals t = listed_totals(lines, TEAMMINP());
  // Added game by game: a scratch total of 510 with a handicap of 85 shows as 595 on row 16.
  const Games3 with_hcap = {t.scratch[0] + t.hcap[0], t.scratch[1] + t.hcap[1], t.scratch[2] + t.hcap[2]};
  // Starts one column left of the games above because totals have four digits: 56 to 59 against 57
  // to 59, so the units stand under each other.
  auto totals_row = [&s](int row, const char* label, const Games3& g) {
    s.say(row, 21, label);
    for (std::size_t i = 0; i < 3; ++i) s.say(row, 56 + 5 * static_cast<int>(i), four(g[i]));
    s.say(row, 72, four(series_of(g)));
  };
  s.say(12, 56, kEquals);
  totals_row(13, "Sub-Total of Team Scores", t.scratch);
  totals_row(14, "Team Handicap", t.hcap);
  s.say(15, 56, kEquals);
  totals_row(16, "Total Team Scores with Handicap", with_hcap);
  // The legend appears only if one of the drawn games carries a mark.
  if (marked) s.say(18, 56, "m-Absent   p-Prebowl");
}

}  // namespace

// Loops over ask, choose, seek, read and show; a refusal returns to the first screen with the date
// kept and the team number back at 0. The SCORES index stays open for the whole run, since each
// seek depends on its order.
void BOWLSCFL() {
  ProcScope scope("BOWLSCFL");
  WorkAreas& areas = work_areas();
  WorkArea& teams = areas.area("TEAM");
  WorkArea& bowler = areas.area("BOWLER");
  IndexScope index("SCORES");
  WorkArea& scores = index.area();
  Date day = DFLTDATE();
  for (;;) {
    double team = 0;
    if (!ask_night(day, team)) return;
    // Set only after the form was accepted, so leaving with Esc keeps the earlier default date.
    DFLTDATE(day);
    const std::optional<double> chosen = chosen_team(teams, team);
    if (!chosen) continue;
    team = *chosen;
    const std::string date = key_dtoc(day);
    // The key is the date followed by the team number in four places and has to be built just as
    // the index builds it. A successful seek also leaves SCORES on the team's first record, where
    // read_lines starts.
    if (!scores.seek(date + key_str(team, 4, 0))) {
      tell("Scores for team " + plain_number(team) + " on " + date + " have not been entered");
      continue;
    }
    const std::vector<ListedLine> lines = read_lines(scores, bowler, day, team);
    show_night(team, teams.str("TNAME"), date, lines);
    SHOWTODO("Press Y to list another series or press Esc to exit");
    if (!GETYORN()) break;
  }
  screen().clear_all();
}

}  // namespace lr
