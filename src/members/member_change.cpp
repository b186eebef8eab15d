// BOWLMEMC: changing a member's particulars.
#include <vector>

#include "db/ft_field.h"
#include "members/member_form.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
#include "platform/ui/table_binding.h"
#include "league/member_rules.h"
#include "db/member_table.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// Every field of the current record, to put back when the change is
// abandoned.
std::vector<Value> copy_record(const WorkArea& bowler) {
  std::vector<Value> copy;
  for (int i = 1; i <= bowler.field_count(); ++i) copy.push_back(FT_FVAL(i));
  return copy;
}

// The record as it was chosen, with nothing written: the edits not yet
// written are dropped, so a field the user never touched keeps its bytes
// (a damaged number is not rewritten as 0). Into BOWLER itself, not the
// current area: an exception out of the form may have left another area
// (help's) selected.
void put_back(WorkArea& bowler, const std::vector<Value>& copy) {
  bowler.revert();
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const int pos = static_cast<int>(i + 1);
    if (bowler.get(pos) != copy[i]) bowler.put(pos, copy[i]);  // written meanwhile
  }
}

// The checks after the form is accepted, with the changes they make shown
// in the form; false when the team does not pass.
bool settle(WorkArea& bowler, Form& form, double old_team) {
  if (!may_have_team(bowler.str("BTYPE")) && bowler.num("BTEAMNO") != 0) {
    bowler.set_num("BTEAMNO", 0);
    bowler.set_num("BPOSITION", 0);
  }
  bool ok = true;
  const double team = bowler.num("BTEAMNO");
  if (team != old_team) {
    if (team != 0)
      ok = check_member_team(team);
    else
      show_team_place("No Team Assigned");
  }
  MemberRecord m = read_member(bowler);
  settle_last_year_handicap(m);
  bowler.set_num("BLYRHCAP", m.BLYRHCAP);
  form.display();
  return ok;
}

// One member, chosen already: true when changed.
bool change_one(WorkArea& bowler) {
  const double old_team = bowler.num("BTEAMNO");
  const std::string old_name = GETTNAME(old_team);
  const std::vector<Value> copy = copy_record(bowler);

  SHOWSCRN("Member Change");
  draw_member_form(MemberForm::Change);
  screen().say(3, 35, number_text(bowler.num("BNO"), 4, 0));
  show_team_place(old_name);

  FormBuilder builder;
  add_member_fields(builder, MemberForm::Change,
                    [&bowler](const MemberFormField& f) { return bind(bowler, f.field); });
  HOLDSCRN();

  for (;;) {
    SHOWTODO("Change information shown and press PgDn");
    screen().show_cursor(true);
    Key k = Key::Esc;
    try {
      k = builder.read();
    } catch (...) {
      // The run ends inside the form (a stop signal, or Exit to DOS from
      // the terminal-too-small message): the edits the form wrote were
      // never accepted.
      put_back(bowler, copy);
      throw;
    }
    screen().show_cursor(false);
    if (k == Key::Esc) {
      put_back(bowler, copy);
      builder.form().display();  // the abandoned edits are no longer shown
      return false;
    }
    if (settle(bowler, builder.form(), old_team)) {
      Transaction t;  // the form's edits and the date, as one
      bowler.set_date("BLUDATE", work_areas().today());
      t.commit();
      return true;
    }
    bowler.set_num("BTEAMNO", old_team);
    show_team_place(old_name);
    builder.form().display();
  }
}

}  // namespace

void BOWLMEMC() {
  ProcScope scope("BOWLMEMC");
  WorkArea& bowler = work_areas().current();
  for (;;) {
    if (!BOWLMEMF()) return;
    SHOWRESULT(change_one(bowler) ? "Member Information has been changed"
                                  : "Member Information has not been changed");
    SHOWTODO("Press Y to change another member or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
