// BOWLSCFI: one member's scores that count for no team.
#include <algorithm>
#include <string>

#include "db/tables.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/screen/screen.h"
#include "platform/table/selection_scope.h"
#include "platform/table/workarea.h"
#include "scoring/night_lineup.h"
#include "scoring/post_night.h"
#include "scoring/score_screens.h"
#include "scoring/scoring_procs.h"
#include "kit/hold_screen.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "league/settings.h"

namespace lr {
namespace {

constexpr const char* kTitle = "Add Individual Scores";
constexpr int kLine = 8;

// The member of the entry, picked from the list when the number is none;
// false (after telling why) when he cannot be entered.
bool choose_member(double number, NightPosition& p, const NightRules& rules) {
  WorkArea& bowler = work_areas().area("BOWLER");
  if (number <= 0 || number > bowler.rec_count()) {
    // The list starts where the table stands, so the next pick starts on the
    // member chosen last.
    if (bowler.eof()) bowler.go_top();
    bool picked = false;
    {
      SelectionScope list("BOWLER");
      picked = BOWLMEMF();
    }
    if (!picked) {
      notify("Member not found ... please try again");
      return false;
    }
    number = bowler.num("BNO");
  }
  const NumberCheck c = go_to_number(bowler, number);
  if (c == NumberCheck::Found) seat_current_member(p, bowler, rules);
  if (c == NumberCheck::Deleted) {
    notify("Member has been deleted ... please try again");
    return false;
  }
  if (c == NumberCheck::Missing) {
    notify("Member not found ... please try again");
    return false;
  }
  return true;
}

// The three games, until the user lets them stand.
void enter_games(NightPosition& p, Date date, const NightRules& rules) {
  for (;;) {
    prepare_position(p, false);
    SHOWSCRN(kTitle);
    draw_texts({{4, 20, "Individual Scores"}});
    draw_grid_heading(date);
    draw_grid_line(kLine, p);
    FormBuilder form;
    add_score_fields(form, kLine, p, "nScore");
    SHOWRESULT("Enter zero for any absentee or missing scores");
    SHOWTODO("Enter game scores and press PgDn");
    screen().show_cursor(true);
    form.read();
    screen().show_cursor(false);
    SHOWRESULT(" ");

    score_position(p, rules.scoring);
    draw_computed_line(kLine, p);

    SHOWTODO("Press ESC to correct any errors otherwise press PgDn");
    if (hold_accepted()) return;
  }
}

}  // namespace

void BOWLSCFI() {
  ProcScope scope("BOWLSCFI");
  Date date = DFLTDATE();
  std::string game_type = std::string(1, kGameRegular);
  for (;;) {
    double number = 0;
    SHOWSCRN(kTitle);
    if (!read_night_form(individual_night_form(), date, game_type, number)) break;
    const NightRules rules = current_night_rules();
    NightPosition p;
    if (!choose_member(number, p, rules)) continue;

    enter_games(p, date, rules);
    if (!confirm_recording()) continue;
    bool awarded = false;
    if (!post_individual(date, game_type[0], p, awarded)) {
      notify("No scores were entered ... Input ignored");
      continue;
    }
    if (awarded) tell_awards();
  }
}

}  // namespace lr
