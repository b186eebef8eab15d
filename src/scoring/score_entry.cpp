// BOWLSCFA: a league night's scores, entered team by team.
#include <string>

#include "db/tables.h"
#include "members/members.h"
#include "members/teams.h"
#include "platform/core/proc_scope.h"
#include "platform/core/text.h"
#include "platform/screen/screen.h"
#include "platform/table/selection_scope.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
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

constexpr const char* kTitle = "Add Series Scores";

// The team of the night, picked from the list when the number is none; false
// (after telling why) when it cannot be entered.
bool choose_team(double& team, Date date) {
  // Zero, a negative number or one past the last TEAM record opens the list: with 12 records,
  // typing 0 or 13 does, while 5 goes straight to the checks below.
  WorkArea& teams = work_areas().area("TEAM");
  if (team <= 0 || team > teams.rec_count()) {
    // The list starts where the table stands, so the next pick starts on the
    // team chosen last.
    if (teams.eof()) teams.go_top();
    bool picked = false;
    {
      SelectionScope list("TEAM");
      picked = BOWLTEMF();
    }
    if (!picked) {
      notify("Team not found ... please try again");
      return false;
    }
    // BOWLTEMF reports only whether a team was picked; which one is read from the record it leaves
    // current in TEAM.
    team = teams.num("TNO");
  }
  // A picked number goes through the same checks as a typed one, so neither way in can skip them.
  const NumberCheck c = go_to_number(teams, team);
  if (c == NumberCheck::Deleted) {
    notify("Team has been deleted ... please try again");
    return false;
  }
  if (c == NumberCheck::Missing) {
    notify("Team not found ... please try again");
    return false;
  }
  // Asked before the lineup and the grid, so nobody types a whole night that is already on file.
  // BOWLSCFA relies on this to keep a team from being entered twice for one date.
  if (night_entered(work_areas().area("SCORES"), date, team)) {
    notify("Scores for team " + plain_number(team) + ";on " + transform(Value(date), "@D") +
           ";have already been entered");
    return false;
  }
  return true;
}

std::string member_text(double n) { return "Member " + number_text(n, 4, 0); }

// A number typed in the spares column: the spare it names takes the
// position, 0 makes it a vacancy, a number past the last member opens the
// list of spares. A refused number is set back.
void put_in_spare(NightPosition& p, const NightRules& rules) {
  // Called only where the proposed number differs from the seated member's. Each way out has to
  // bring the two together again, by seating, vacating or setting the number back, because
  // settle_lineup keeps asking while they differ.
  WorkArea& bowler = work_areas().area("BOWLER");
  double n = p.proposed;
  if (n < 0 || n > bowler.rec_count()) {
    bool picked = false;
    {
      SelectionScope list("BOWLER");
      // The filter leaves only spares in the list, and go_top then starts it on one of them. BNO
      // is read while the picked record is current, and the filter is cleared whether or not a
      // pick was made, so it does not outlast the list.
      bowler.set_filter([](const Table& t) { return rtrim(t.str("BTYPE")) == "S"; });
      bowler.go_top();
      picked = BOWLMEMF();
      if (picked) n = bowler.num("BNO");
      bowler.clear_filter();
    }
    if (!picked) {
      notify(member_text(n) + " not found");
      p.proposed = p.member.BNO;
      return;
    }
    // No return here: the picked number falls through to the lookup below, which places BOWLER on
    // that record.
    p.proposed = n;
  } else if (n == 0) {
    make_vacant(p, rules);
    return;
  }
  const NumberCheck c = go_to_number(bowler, n);
  if (c != NumberCheck::Found) {
    notify(member_text(n) + " not found");
    p.proposed = p.member.BNO;
  } else if (rtrim(bowler.str("BTYPE")) != "S") {
    // The list's filter does not cover a number typed directly, so the type is tested again here.
    notify(member_text(n) + " is not a spare");
    p.proposed = p.member.BNO;
  } else {
    // Seats whoever BOWLER stands on, so the successful go_to_number above must come first, with
    // no move of BOWLER in between.
    seat_current_member(p, bowler, rules);
  }
}

void draw_team_heading(int number_col, int name_col, double team) {
  display(4, number_col, team, "@Z 9999");
  screen().say(4, name_col, GETTNAME(team));
}

// Spares and prebowls, until a pass changes no number.
void settle_lineup(TeamNight& night, const NightRules& rules) {
  const bool quarter = night.game_type == kGameQuarterEnd;
  // Spares are open on every type of night but the quarter end, where the league's rule decides.
  // When they are closed the numbers are only displayed, so the form can change nothing but the
  // prebowl marks.
  const bool spares = !quarter || rules.spares_at_quarter_end;
  for (;;) {
    SHOWSCRN(kTitle);
    draw_team_heading(20, 30, night.team);
    draw_texts({{6, 10, "Member No"},
                {6, 20, "|-------------Name------------|"},
                {6, 55, "|-Prebowl-|"}});
    FormBuilder form;
    for (std::size_t i = 0; i < night.positions.size(); ++i) {
      NightPosition& p = night.positions[i];
      const int row = 7 + static_cast<int>(i);
      screen().say(row, 21, p.name);
      if (spares)
        form.add({.row = row, .col = 10, .name = "aNewMemNo", .bind = bind(p.proposed), .picture = "@Z 9999"});
      else
        display(row, 10, p.proposed, "@Z 9999");
      form.add({.row = row, .col = 60, .name = "aPrebowl", .bind = bind(p.prebowl), .picture = "Y"});
    }
    SHOWRESULT("Put a Y in the Prebowl column to indicate prebowls");
    SHOWTODO("Enter changes to substitute spares, mark any prebowls and press PgDn");
    if (quarter && !rules.spares_at_quarter_end) {
      SHOWINFO("Spare's scores cannot be used for team scores at quarter end.",
               "Please use Individual Scores to record any of these scores.  ");
      SHOWTODO("Mark any prebowls and press PgDn");
    }
    if (quarter && !rules.prebowls_at_quarter_end)
      SHOWERROR("Any prebowls are not counted and will only used for averages.");
    screen().show_cursor(true);
    form.read();  // Esc ends it as PgDn does
    screen().show_cursor(false);
    screen().clear(13, 0, 18, Screen::kCols - 1);
    SHOWRESULT(" ");
    // A refused number counts as handled too, so the next pass shows the number that was set back.
    // Say position 1 seats member 12 and 40 is typed: if 40 is a spare he is seated, the screen is
    // drawn again with his name, and PgDn without a further change ends the loop.
    bool handled = false;
    for (NightPosition& p : night.positions) {
      if (p.proposed == p.member.BNO) continue;
      handled = true;
      put_in_spare(p, rules);
    }
    if (!handled) return;
  }
}

// The score grid and its totals, until the user lets them stand.
void enter_scores(TeamNight& night, const NightRules& rules) {
  for (;;) {
    // Prepared anew on each pass, because compute_night has already worked on this same night when
    // the user comes back to correct a score.
    prepare_grid(night);
    SHOWSCRN(kTitle);
    draw_team_heading(15, 20, night.team);
    draw_grid_heading(night.date);
    FormBuilder form;
    for (std::size_t i = 0; i < night.positions.size(); ++i) {
      NightPosition& p = night.positions[i];
      draw_grid_line(grid_row(i), p);
      // A vacant position is drawn like the others but gets no fields, so no score can be typed
      // for it.
      if (!p.vacant()) add_score_fields(form, grid_row(i), p, "aScore");
    }
    SHOWRESULT("Enter zero for any absentee or missing scores");
    SHOWTODO("Enter game scores and press PgDn");
    screen().show_cursor(true);
    form.read();  // Esc ends it as PgDn does
    screen().show_cursor(false);
    SHOWRESULT(" ");

    // Must run after the form and before the drawing below: the series, the totals and the
    // set_aside flag shown there are its results.
    compute_night(night, rules);
    if (night.set_aside)
      SHOWINFO("Prebowled scores are recorded for averages only",
               "Absentee scores are substituted for team scores");
    for (std::size_t i = 0; i < night.positions.size(); ++i)
      draw_computed_line(grid_row(i), night.positions[i]);
    draw_totals(night);

    SHOWTODO("Press ESC to correct any errors otherwise press PgDn");
    // Otherwise the loop goes round with the same night object rather than a new one, for the user
    // to correct.
    if (hold_accepted()) return;
  }
}

}  // namespace

// Runs one team per turn: form, team check, lineup, grid, confirmation, posting. The date and game
// type live outside the loop and carry over to the next team, while the team number starts again
// at 0. No score is written before post_team_night, so a Cancel just drops the night and returns
// to the form.
void BOWLSCFA() {
  ProcScope scope("BOWLSCFA");
  Date date = DFLTDATE();
  std::string game_type = std::string(1, kGameRegular);
  for (;;) {
    double team = 0;
    SHOWSCRN(kTitle);
    if (!read_night_form(team_night_form(), date, game_type, team)) break;
    if (!choose_team(team, date)) continue;

    const NightRules rules = current_night_rules();
    TeamNight night;
    night.date = date;
    // Taking the first character relies on the check in read_night_form, which accepts exactly one
    // letter out of the allowed ones.
    night.game_type = game_type[0];
    night.team = team;
    night.positions = load_lineup(work_areas().area("BOWLER"), team, rules);

    settle_lineup(night, rules);
    enter_scores(night, rules);
    if (!confirm_recording()) continue;
    // A false result means that no award was logged, not that the posting failed.
    if (post_team_night(night)) tell_awards();
  }
}

}  // namespace lr
