// BOWLSCFP: manual point scoring. The user names a night and the quarter
// its changes count for, then types points into the night's team records.
#include <string>

#include "db/keys.h"
#include "db/score_records.h"
#include "platform/core/proc_scope.h"
#include "platform/screen/screen.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"
#include "platform/table/selection_scope.h"
#include "scoring/scoring_procs.h"
#include "scoring/team_points.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"

namespace lr {
namespace {

// Each night record shows its team's name while the relation stands.
class TeamRelation {
 public:
  TeamRelation(WorkArea& ts, WorkArea& teams) : ts_(ts) {
    const int tstno = ts.field_pos(tscores_field::kTeam);
    ts.set_relation(teams, [tstno](const Table& t) {
      const double n = t.num(tstno);
      return n >= 1 ? static_cast<uint32_t>(n) : 0u;
    });
  }
  ~TeamRelation() { ts_.clear_relations(); }
  TeamRelation(const TeamRelation&) = delete;
  TeamRelation& operator=(const TeamRelation&) = delete;

 private:
  WorkArea& ts_;
};

// The night and quarter screen; false on Esc.
bool ask_night(Date& day, double& quarter) {
  SHOWSCRN("Manual Point Scoring");
  const std::string date_label = "Enter the date when the games were played:";
  const std::string quarter_label = "In which quarter or round were these games played:";
  screen().say(6, 10, date_label);
  screen().say(9, 10, quarter_label);
  Form form;
  form.add({.row = 6, .col = 10 + static_cast<int>(date_label.size()) + 1, .name = "dGameDate",
            .bind = bind(day), .picture = "@D"});
  form.add({.row = 9, .col = 10 + static_cast<int>(quarter_label.size()) + 1, .name = "nForQtr",
            .bind = bind(quarter), .picture = "9"});
  // A full field waits for Enter or PgDn: the PgDn the screen asks for
  // would otherwise reach the browser and move it to the night's end.
  form.confirm = true;
  SHOWTODO("Enter information and press PgDn or ESC to exit");
  return form.read() != Key::Esc;
}

}  // namespace

void BOWLSCFP() {
  ProcScope scope("BOWLSCFP");
  IndexScope index("TSCORES");
  WorkArea& ts = index.area();
  TeamRelation relation(ts, work_areas().area("TEAM"));
  double quarter = 0;
  Date day = DFLTDATE();
  for (;;) {
    if (!ask_night(day, quarter)) return;
    if (quarter < 1 || quarter > 4) {
      notify("The Quarter/Round entered must be between 1 and 4");
      continue;
    }
    const std::string date = key_dtoc(day);
    ts.go_top();
    ts.seek(date, true);
    if (!ts.found()) {
      notify("Games for " + date + " could not be found.");
      continue;
    }
    DFLTDATE(day);
    const int q = static_cast<int>(quarter);
    SHOWSCRN("Manual Point Entry");
    draw_texts({{3, kCentred, "Team Points for games played on " + date + " within Quarter/Round " +
                                  std::to_string(q)}});
    SHOWRESULT("Use the cursor keys \x1B\x12\x1A to position to the entry you wish to change.");
    SHOWTODO("Then press Enter to change points awarded or Esc to Exit");
    BRTSCORES(date, q);
  }
}

}  // namespace lr
