// BOWLMEMA: adding members.
#include <map>
#include <optional>

#include "db/tables.h"
#include "members/member_form.h"
#include "members/members.h"
#include "platform/core/proc_scope.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "platform/ui/picture.h"
#include "league/member_rules.h"
#include "kit/hold_screen.h"
#include "kit/notify.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// What the Add form holds, by BOWLER field name: blank texts of the fields'
// widths and zeros to start with.
using MemberEntry = std::map<std::string, Value>;

MemberEntry blank_entry(const WorkArea& bowler) {
  MemberEntry e;
  for (const MemberFormField& f : member_form_fields()) {
    const FieldDef& def = bowler.field(bowler.field_pos(f.field));
    e[f.field] = def.type == FieldType::Character ? Value(std::string(static_cast<std::size_t>(def.width), ' '))
                                                  : Value(0.0);
  }
  return e;
}

double number(const MemberEntry& e, const std::string& field) { return as_number(e.at(field)); }
const std::string& text(const MemberEntry& e, const std::string& field) { return as_text(e.at(field)); }

// The checks after the form is accepted, with the changes they make shown
// in the form; true when the member can be added. `filled` is the handicap
// an earlier attempt worked out from the average (nullopt: none): while it
// stands unchanged in the form it follows the average as now entered.
bool settle(MemberEntry& e, Form& form, std::optional<double>& filled) {
  bool ok = true;
  if (!valid_sex(text(e, "BSEX"))) {
    notify("The member's sex was not entered.");
    ok = false;
  }
  if (!valid_type(text(e, "BTYPE"))) {
    notify("The Type of Bowler must be entered.");
    ok = false;
  }
  // Only regular members are on a team.
  if (!may_have_team(text(e, "BTYPE")) && number(e, "BTEAMNO") != 0)
    e["BTEAMNO"] = 0.0;
  if (number(e, "BTEAMNO") != 0) {
    if (!check_member_team(number(e, "BTEAMNO"))) ok = false;
  } else {
    show_team_place("No Team Assigned");
  }
  MemberRecord m;
  m.BSTARTAVG = number(e, "BSTARTAVG");
// GCC 12 at -O2 takes the value of `filled` for one that may be read
// uninitialized, although it is read only when there is one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  m.BLYRHCAP = filled && number(e, "BLYRHCAP") == *filled ? 0 : number(e, "BLYRHCAP");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  const bool worked_out = m.BLYRHCAP == 0;
  start_new_member(m);
  e["BLYRHCAP"] = m.BLYRHCAP;
  filled.reset();
  if (worked_out && m.BLYRHCAP != 0) filled = m.BLYRHCAP;
  form.display();
  return ok;
}

void append_member(WorkArea& bowler, const MemberEntry& e) {
  Transaction t;
  bowler.append_blank();
  for (const auto& [field, value] : e) bowler.put(field, value);
  fill_new_bowler(bowler, work_areas().today());
  t.commit();
}

// One member: true when added, false when abandoned with Esc.
bool add_one(WorkArea& bowler) {
  if (!room_for_next_number(bowler, "BNO")) {
    notify("There is no room for another member.");
    return false;
  }
  MemberEntry entry = blank_entry(bowler);
  const double next = bowler.rec_count() + 1;

  SHOWSCRN("Add Member");
  draw_member_form(MemberForm::Add);
  screen().say(3, 35, number_text(next, 10, 0));

  FormBuilder builder;
  add_member_fields(builder, MemberForm::Add, [&entry](const MemberFormField& f) {
    Value& v = entry[f.field];
    return Binding{[&v] { return v; }, [&v](const Value& x) { v = x; }};
  });
  HOLDSCRN();

  std::optional<double> filled;
  for (;;) {
    SHOWTODO("Enter information and press PgDn to add or ESC to ignore");
    screen().show_cursor(true);
    const Key k = builder.read();
    screen().show_cursor(false);
    if (k == Key::Esc) return false;
    if (settle(entry, builder.form(), filled)) {
      append_member(bowler, entry);
      return true;
    }
    SHOWRESULT("Member has not been added");
  }
}

}  // namespace

void BOWLMEMA() {
  ProcScope scope("BOWLMEMA");
  WorkArea& bowler = work_areas().current();
  do {
    SHOWRESULT(add_one(bowler) ? "Member has been added" : "Member has not been added");
    SHOWTODO("Press Y to add another member or Esc to exit");
  } while (GETYORN());
}

}  // namespace lr
