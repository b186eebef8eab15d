// BOWLAWFC: correcting the text, average, handicap or games count of an
// award. Its date, game type, member and games stay as they were logged.
#include <string>

#include "awards/award_screen.h"
#include "awards/awards.h"
#include "platform/core/proc_scope.h"
#include "platform/table/transaction.h"
#include "platform/table/workarea.h"
#include "kit/hold_screen.h"
#include "kit/screen_lines.h"
#include "kit/yes_no.h"

namespace lr {
namespace {

// The form edits a copy of the record: a value typed in is written to its
// binding before the range check refuses it, and the record's own field
// could not even hold it (a games count of 1000). The record takes the
// copy only when the form is accepted, so Esc leaves it as it was.
Binding bind_copy(AwardRecord& a, const std::string& field) {
  if (field == "AAWARD") return bind(a.AAWARD);
  if (field == "AAVG") return bind(a.AAVG);
  if (field == "AHCAP") return bind(a.AHCAP);
  return bind(a.AGAMES);
}

// The award chosen already: true when changed.
bool change_one(WorkArea& awards, const WorkArea& bowler) {
  AwardRecord a = read_award(awards);
  SHOWSCRN("Award Change");
  show_award(a, bowler, AwardForm::Change);
  FormBuilder form;
  add_award_fields(form, AwardForm::Change, [&a](const std::string& f) { return bind_copy(a, f); });
  HOLDSCRN();
  SHOWTODO("Change information shown and press PgDn");
  const Key k = form.read();
  show_award_figures(a);
  if (k == Key::Esc) return false;
  Transaction t;
  awards.set_str("AAWARD", a.AAWARD);
  awards.set_num("AAVG", a.AAVG);
  awards.set_num("AHCAP", a.AHCAP);
  awards.set_num("AGAMES", a.AGAMES);
  awards.set_num("ASERIESH", awards.num("ASERIES") + 3 * a.AHCAP);
  t.commit();
  return true;
}

}  // namespace

void BOWLAWFC() {
  ProcScope scope("BOWLAWFC");
  WorkArea& awards = open_area("AWARDS");
  const WorkArea& bowler = open_area("BOWLER");
  for (;;) {
    if (!BOWLAWFF()) return;
    SHOWRESULT(change_one(awards, bowler) ? "Award Information has been changed"
                                          : "Award Information has not been changed");
    SHOWTODO("Press Y to change another award or press Esc to exit");
    if (!GETYORN()) return;
  }
}

}  // namespace lr
